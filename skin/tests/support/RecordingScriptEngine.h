#pragma once

#include "skin/tree/GuiActionManager.h"

#include <map>
#include <memory>

namespace skin_testing
{

/** What the recording engines of a test saw: each script (without its trailing line feed) with its source
    name, in order, and the contexts made and disposed of. Answers come from a table; a script starting with
    "throw" fails with its text. Any thread. */
struct ScriptLog
{
    juce::StringArray scripts() const
    {
        const juce::ScopedLock sl (lock);
        return scriptTexts;
    }

    juce::StringArray sources() const
    {
        const juce::ScopedLock sl (lock);
        return sourceNames;
    }

    /** "source|script" for each script run, in order. */
    juce::StringArray entries() const
    {
        const juce::ScopedLock sl (lock);
        juce::StringArray joined;

        for (int i = 0; i < scriptTexts.size(); ++i)
            joined.add (sourceNames[i] + "|" + scriptTexts[i]);

        return joined;
    }

    void clear()
    {
        const juce::ScopedLock sl (lock);
        scriptTexts.clear();
        sourceNames.clear();
    }

    juce::CriticalSection lock;
    juce::StringArray scriptTexts, sourceNames;
    std::map<juce::String, juce::String> answers;
    int contextsMade = 0, contextsDisposed = 0;
};

class RecordingScriptEngine : public maquillage::ScriptEngine
{
public:
    explicit RecordingScriptEngine (std::shared_ptr<ScriptLog> sharedLog) : log (std::move (sharedLog)) {}

    bool createContext() override
    {
        const juce::ScopedLock sl (log->lock);
        ++log->contextsMade;
        return true;
    }

    bool execute (const juce::String& script, const juce::String& sourceName, juce::String& result,
                  maquillage::ScriptError& error) override
    {
        const auto text = script.trimCharactersAtEnd ("\n");
        const juce::ScopedLock sl (log->lock);
        log->scriptTexts.add (text);
        log->sourceNames.add (sourceName);

        if (text.startsWith ("throw"))
        {
            error.exception = text.fromFirstOccurrenceOf ("throw", false, false).trim();
            error.fileName = sourceName;
            error.line = 1;
            error.sourceLine = text;
            return false;
        }

        auto found = log->answers.find (text);
        result = found != log->answers.end() ? found->second : juce::String ("undefined");
        return true;
    }

    void disposeContext() override
    {
        const juce::ScopedLock sl (log->lock);
        ++log->contextsDisposed;
    }

private:
    std::shared_ptr<ScriptLog> log;
};

/** Makes every new script context of the action manager a recording one while it lives. */
struct ScopedRecordingEngine
{
    ScopedRecordingEngine()
    {
        maquillage::GuiActionManager::setEngineFactory (
            [shared = log] (maquillage::GuiActionManager&)
            { return std::make_unique<RecordingScriptEngine> (shared); });
    }

    ~ScopedRecordingEngine() { maquillage::GuiActionManager::setEngineFactory (nullptr); }

    std::shared_ptr<ScriptLog> log = std::make_shared<ScriptLog>();
};

} // namespace skin_testing
