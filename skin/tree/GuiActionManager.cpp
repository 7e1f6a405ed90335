#include "skin/tree/GuiActionManager.h"

#include "skin/layout/DeveloperConsole.h"
#include "skin/layout/LayoutManager.h"

#include "settings/SettingsManager.h"

#include "control/ControlCenter.h"

namespace maquillage
{
namespace
{
    juce::CriticalSection& factoryLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    GuiActionManager::EngineFactory& engineFactory()
    {
        static GuiActionManager::EngineFactory factory;
        return factory;
    }

    std::atomic<juce::Thread::ThreadID> scriptThread{nullptr};
} // namespace

/** One piece of work on the script thread; a synchronous caller waits on its event. */
class GuiActionManager::ScriptJob : public juce::ThreadPoolJob
{
public:
    ScriptJob (std::function<void()> workToRun, std::shared_ptr<juce::WaitableEvent> doneEvent)
        : juce::ThreadPoolJob ("script"), work (std::move (workToRun)), done (std::move (doneEvent))
    {
    }

    JobStatus runJob() override
    {
        scriptThread.store (juce::Thread::getCurrentThreadId());
        work();

        if (done != nullptr)
            done->signal();

        return jobHasFinished;
    }

private:
    std::function<void()> work;
    std::shared_ptr<juce::WaitableEvent> done;
};

GuiActionManager::GuiActionManager() = default;

GuiActionManager::~GuiActionManager()
{
    stopDelayedScripts();
    queue ([this] { engine.reset(); }, true);
    pool.removeAllJobs (false, 10000);

    auto* self = this;
    instance.compare_exchange_strong (self, nullptr);
}

void GuiActionManager::setEngineFactory (EngineFactory factory)
{
    const juce::ScopedLock sl (factoryLock());
    engineFactory() = std::move (factory);
}

void GuiActionManager::setLayoutManager (LayoutManager* layout,
                                         juce::ApplicationCommandManager* commands) noexcept
{
    layoutManager = layout;
    commandManager = commands;
}

void GuiActionManager::setAliasTranslator (const control::AliasTranslator* translator)
{
    if (translator == aliasTranslator)
        return;

    aliasTranslator = translator;
    requestAllStates();
}

void GuiActionManager::queue (std::function<void()> work, bool synchronous)
{
    // A script that asks for a script from the script thread itself runs it in place: waiting for the
    // one thread from that thread would never end.
    if (juce::Thread::getCurrentThreadId() == scriptThread.load() && synchronous)
    {
        work();
        return;
    }

    // The pool deletes every job itself: it still touches a job after running it.
    auto done = synchronous ? std::make_shared<juce::WaitableEvent>() : nullptr;
    pool.addJob (new ScriptJob (std::move (work), done), true);

    if (done != nullptr)
        done->wait (-1);
}

void GuiActionManager::runOnScriptThread (const juce::String& script, const juce::String& sourceName,
                                          juce::String* result)
{
    if (engine == nullptr)
        return;

    juce::String answer, error;

    if (engine->execute (script, sourceName, answer, error))
    {
        if (result != nullptr)
            *result = answer;
    }
    else
    {
        DeveloperConsole::logLine ("Script error:" + error, 4);
    }
}

int GuiActionManager::executeScript (const juce::String& script, juce::String& result,
                                     const juce::String& sourceName, int delayMilliseconds, bool synchronous)
{
    if (!contextRequested.load())
        return noContext;

    if (delayMilliseconds > 0)
    {
        const juce::ScopedLock sl (timerLock);
        const auto id = nextTimerId++;
        delayedScripts[id] = {script, sourceName};
        startTimer (id, delayMilliseconds);
        return id;
    }

    const auto text = script + "\n";
    const auto name = sourceName.isEmpty() ? juce::String ("native") : "native:" + sourceName;

    if (!synchronous)
    {
        queue ([this, text, name] { runOnScriptThread (text, name, nullptr); }, false);
        return queued;
    }

    juce::String answer;
    queue ([this, text, name, &answer] { runOnScriptThread (text, name, &answer); }, true);
    result = answer;
    return finished;
}

void GuiActionManager::runScript (const juce::String& script, const juce::String& sourceName)
{
    makeContext();
    queue ([this, script, sourceName] { runOnScriptThread (script, sourceName, nullptr); }, false);
}

void GuiActionManager::makeContext()
{
    if (!contextRequested.exchange (true))
    {
        queue (
            [this]
            {
                EngineFactory factory;
                {
                    const juce::ScopedLock sl (factoryLock());
                    factory = engineFactory();
                }

                engine = factory != nullptr ? factory() : nullptr;

                if (engine != nullptr && !engine->createContext())
                    engine.reset();
            },
            false);
    }
}

void GuiActionManager::timerCallback (int timerId)
{
    stopTimer (timerId);
    std::pair<juce::String, juce::String> delayed;
    {
        const juce::ScopedLock sl (timerLock);
        auto found = delayedScripts.find (timerId);

        if (found == delayedScripts.end())
            return;

        delayed = found->second;
        delayedScripts.erase (found);
    }

    juce::String ignored;
    executeScript (delayed.first, ignored, delayed.second, 0, false);
}

void GuiActionManager::stopDelayedScripts()
{
    const juce::ScopedLock sl (timerLock);

    for (auto& [id, script] : delayedScripts)
        stopTimer (id);

    delayedScripts.clear();
}

void GuiActionManager::reset()
{
    stopDelayedScripts();

    if (contextRequested.exchange (false))
        queue (
            [this]
            {
                if (engine != nullptr)
                    engine->disposeContext();

                engine.reset();
            },
            false);
}

void GuiActionManager::requestAllStates()
{
    ++stateRequests;

    if (auto* centre = control::ControlCenter::getInstance())
        centre->sendAllStates();

    if (settingsManager != nullptr)
        settingsManager->sendAllSettingsTo (this);
}

bool GuiActionManager::waitUntilIdle (int timeoutMilliseconds) const
{
    auto done = std::make_shared<juce::WaitableEvent>();
    const_cast<juce::ThreadPool&> (pool).addJob (new ScriptJob ([] {}, done), true);
    return done->wait (timeoutMilliseconds);
}

void GuiActionManager::updateComponentLayout (LayoutComponent* node, bool animate)
{
    if (layoutManager != nullptr)
        layoutManager->updateLayoutOf (node, animate, false, false,
                                       static_cast<int> (juce::Time::getMillisecondCounter()));
}

void GuiActionManager::switchCase (const juce::String& switchId, const juce::String& caseId)
{
    if (layoutManager != nullptr)
        layoutManager->switchCase (switchId, caseId);
}

juce::String GuiActionManager::quotedCallArguments (const juce::String& text)
{
    return "('" + text.replace ("\\", "\\\\").replace ("'", "\\'") + "');";
}

bool GuiActionManager::keyPressed (const juce::KeyPress&, juce::Component*)
{
    return false;
}

} // namespace maquillage
