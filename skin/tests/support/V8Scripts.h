#pragma once

#include "skin/layout/DeveloperConsole.h"
#include "skin/script/V8ScriptEngine.h"
#include "skin/tree/GuiActionManager.h"

#include "control/AliasTranslator.h"
#include "foundation/tests/support/TestSupport.h"

#include <map>

namespace skin_testing
{

/** A manager over the V8 engine (its context made when asked), with a cleared console that does not pop
    up. Message thread. */
struct V8Scripts
{
    explicit V8Scripts (bool withContext = false)
    {
        console->setAutoShow (false);
        console->clear();
        actions.setDefaultEngineFactory ([] (maquillage::GuiActionManager& manager)
                                         { return std::make_unique<maquillage::V8ScriptEngine> (manager); });

        if (withContext)
            actions.makeContext();
    }

    /** Runs the script synchronously under the source name "t"; the answer code goes to code. */
    juce::String run (const juce::String& script, int* code = nullptr, juce::String result = {})
    {
        const auto answer = actions.executeScript (script, result, "t", 0, true);

        if (code != nullptr)
            *code = answer;

        return result;
    }

    /** Whether the console shows the text before the deadline. */
    bool consoleShows (const juce::String& text)
    {
        return testing_support::waitUntil ([&] { return console->getText().contains (text); });
    }

    /** The console's entries of the script alone, once they have arrived from the script thread. */
    juce::String consoleAfter (const juce::String& script)
    {
        actions.waitUntilIdle (5000);
        testing_support::drainMessages();
        console->clear();
        run (script + "; log('--end--');");
        testing_support::waitUntil ([this] { return console->getText().contains ("--end--"); });
        return console->getText().upToFirstOccurrenceOf ("--end--", false, false);
    }

    maquillage::DeveloperConsole* console = maquillage::DeveloperConsole::getInstance();
    maquillage::GuiActionManager actions;
};

/** Aliases from a table, and nothing else. Any thread once filled. */
struct TableAliases : control::AliasTranslator
{
    bool findAddress (const juce::String& alias, control::ControlAddress& address) const override
    {
        auto found = aliases.find (alias);

        if (found == aliases.end())
            return false;

        address = found->second;
        return true;
    }

    juce::String getAlias (const control::ControlAddress& address) const override
    {
        for (auto& [alias, known] : aliases)
            if (known == address)
                return alias;

        return {};
    }

    void registerControllable (const control::Controllable&) override {}
    void addAlias (const juce::String& alias, const control::ControlAddress& address) override
    {
        aliases.emplace (alias, address);
    }
    void addSynonym (const juce::String&, const juce::String&) override {}
    void registrationFinished() override {}
    void clear() override { aliases.clear(); }
    void getRandomAddress (control::ControlAddress&) const override {}

    std::map<juce::String, control::ControlAddress> aliases;
};

} // namespace skin_testing
