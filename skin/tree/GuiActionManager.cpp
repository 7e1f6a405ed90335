#include "skin/tree/GuiActionManager.h"

#include "skin/layout/DeveloperConsole.h"
#include "skin/layout/LayoutManager.h"
#include "skin/script/ChangedStateThread.h"
#include "skin/script/ScriptDebuggerServer.h"
#include "skin/tree/DesktopRecords.h"

#include "program/ProgramAccessors.h"
#include "settings/SettingsManager.h"
#include "datasources/DataSourceBase.h"
#include "datasources/DataSourceRegistry.h"

#include "control/ControlAction.h"
#include "control/ControlCommand.h"
#include "control/Modifiers.h"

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

    bool onMessageThread()
    {
        auto* manager = juce::MessageManager::getInstanceWithoutCreating();
        return manager != nullptr && manager->isThisTheMessageThread();
    }

    /** The two texts of a deferred command-handler (un)registration. */
    /** A deferred command-handler (un)registration; it owns its texts, so a withdrawn one frees them. */
    struct HandlerMessage : vice::MessageListener::Message
    {
        HandlerMessage (int32_t messageType, const juce::String& address, const juce::String& function)
            : addressText (address), functionName (function)
        {
            type = messageType;
        }

        juce::String addressText, functionName;
    };

    template <typename Table, typename Key> juce::StringArray valuesOf (const Table& table, const Key& key)
    {
        juce::StringArray names;
        const auto [first, last] = table.equal_range (key);

        for (auto entry = first; entry != last; ++entry)
            names.add (entry->second);

        return names;
    }

    template <typename Table, typename Key>
    void eraseEntries (Table& table, const Key& key, const juce::String& functionName)
    {
        auto [entry, last] = table.equal_range (key);

        while (entry != last)
            entry = entry->second == functionName ? table.erase (entry) : std::next (entry);
    }
} // namespace

/** One piece of work on the script thread. */
class GuiActionManager::ScriptJob : public juce::ThreadPoolJob
{
public:
    ScriptJob (GuiActionManager& m, std::function<void()> workToRun)
        : juce::ThreadPoolJob ("script"), owner (m), work (std::move (workToRun))
    {
    }

    JobStatus runJob() override
    {
        owner.scriptThread.store (juce::Thread::getCurrentThreadId());
        started.store (true);
        work();
        return jobHasFinished;
    }

    /** Whether the script thread has begun the work. Any thread. */
    bool hasStarted() const noexcept { return started.load(); }

private:
    GuiActionManager& owner;
    std::function<void()> work;
    std::atomic<bool> started{false};
};

GuiActionManager::GuiActionManager()
{
    instanceCount.fetch_add (1, std::memory_order_relaxed);

    if (auto* centre = control::ControlCenter::getInstance())
    {
        controlCentre = centre;
        centre->addStateChangeListener (this);
        centre->addTakeOverListener (this);
    }

    if (onMessageThread())
    {
        displayConfigurationChanged();
        displayWatcher = std::make_unique<vice::DisplayChangeWatcher> (*this);
    }
}

GuiActionManager::~GuiActionManager()
{
    displayWatcher.reset();

    auto* self = this;
    instance.compare_exchange_strong (self, nullptr);

    setSettingsManager (nullptr);

    if (controlCentre != nullptr && control::ControlCenter::getInstance() == controlCentre)
    {
        controlCentre->removeStateChangeListener (this);
        controlCentre->removeTakeOverListener (this);
    }

    // No state comes any more: those still queued go undelivered, with the thread that woke for them.
    dropQueuedStates();

    if (auto* registry = DataSourceRegistry::getInstanceWithoutCreating())
    {
        juce::StringArray uris;
        {
            const std::lock_guard lock (tableLock);

            for (auto& [uri, name] : selectionHandlers)
                uris.addIfNotAlreadyThere (uri);
        }

        for (auto& uri : uris)
            if (auto* source = registry->getDataSource (uri))
                source->removeListener (this);
    }

    stopDelayedScripts();
    ++generation;
    cancelPendingUpdate();
    {
        const std::lock_guard lock (debuggerLock);

        if (debugger != nullptr)
            debugger->requestLeavePause();
    }
    endRunningScript();
    closeScriptDialogs();
    queue (
        [this]
        {
            disposeEngine();
            closeDebugger();
        },
        true);
    pool.removeAllJobs (false, 10000);
    {
        const std::lock_guard lock (watchLock);
        watchdogQuits = true;
    }
    watchWake.notify_all();

    if (watchdog.joinable())
        watchdog.join();

    instanceCount.fetch_sub (1, std::memory_order_relaxed);
}

void GuiActionManager::setEngineFactory (EngineFactory factory)
{
    const juce::ScopedLock sl (factoryLock());
    engineFactory() = std::move (factory);
}

void GuiActionManager::setDefaultEngineFactory (EngineFactory factory)
{
    const juce::ScopedLock sl (factoryLock());
    defaultFactory = std::move (factory);
}

//==================================================================================================

void GuiActionManager::setLayoutManager (LayoutManager* layout,
                                         juce::ApplicationCommandManager* commands) noexcept
{
    layoutManager.store (layout);
    commandManager = commands;
}

void GuiActionManager::setSettingsManager (settings::SettingsManager* manager)
{
    if (manager == settingsManager)
        return;

    if (settingsManager != nullptr)
        settingsManager->removeListener (this);

    settingsManager = manager;

    if (settingsManager != nullptr)
        settingsManager->addListener (this);
}

void GuiActionManager::setAliasTranslator (const control::AliasTranslator* translator)
{
    if (translator == aliasTranslator.load())
        return;

    aliasTranslator.store (translator);

    if (translator == nullptr)
        return;

    resolvePendingCommandHandlers();
    replayPendingDispatches();
    broadcastState();
}

//==================================================================================================

bool GuiActionManager::isScriptThread() const noexcept
{
    return juce::Thread::getCurrentThreadId() == scriptThread.load();
}

void GuiActionManager::queue (std::function<void()> work, bool synchronous)
{
    if (synchronous)
    {
        queueAndWait (std::move (work), -1);
        return;
    }

    pool.addJob (new ScriptJob (*this, std::move (work)), true);
}

bool GuiActionManager::queueAndWait (std::function<void()> work, int timeoutMs)
{
    // A script thread asking for a wait on itself would never end: the work runs in place.
    if (isScriptThread())
    {
        work();
        return true;
    }

    ScriptJob job (*this, std::move (work));
    pool.addJob (&job, false);

    if (timeoutMs < 0)
        return pool.waitForJobToFinish (&job, -1);

    // Every run before the job ends within the limit, ended by the watchdog when it must: the wait gives
    // up only on a run that its ending did not stop (a script held in native code), and only while the
    // job is still queued, so that it never runs after its caller has left.
    constexpr int kWaitStepMs = 50;

    while (!pool.waitForJobToFinish (&job, kWaitStepMs))
        if (!job.hasStarted() && isHeldByUnstoppableRun (timeoutMs) && pool.removeJob (&job, false, 0))
            return false;

    return true;
}

bool GuiActionManager::isHeldByUnstoppableRun (int graceMs)
{
    const std::lock_guard lock (watchLock);
    return watchedRun.active && watchedRun.stopped &&
           WatchClock::now() - watchedRun.stoppedAt > std::chrono::milliseconds (graceMs);
}

void GuiActionManager::setSynchronousTimeout (int milliseconds)
{
    timeLimitMs.store (std::max (1, milliseconds));
    watchWake.notify_all();
}

bool GuiActionManager::executeWatched (const juce::String& script, const juce::String& sourceName,
                                       juce::String& result, ScriptError& error)
{
    {
        const std::lock_guard lock (watchLock);

        if (!watchdog.joinable())
            watchdog = std::thread ([this] { watchRuns(); });

        watchedRun = {true, false, WatchClock::now(), {}};
    }
    watchWake.notify_all();

    const auto ok = engine->execute (script, sourceName, result, error);
    bool stopped = false;
    {
        const std::lock_guard lock (watchLock);
        stopped = watchedRun.stopped;
        watchedRun.active = false;
    }

    // A run that ended on its own just as the watchdog came was not stopped.
    lastRunTimedOut = !ok && stopped && error.terminated && !error.outOfMemory;

    if (lastRunTimedOut)
        DeveloperConsole::logLine ("Script error: a script ran longer than " +
                                       juce::String (timeLimitMs.load() / 1000.0, 1) +
                                       " s and was stopped (" + sourceName + ")",
                                   4);

    return ok;
}

void GuiActionManager::watchRuns()
{
    std::unique_lock lock (watchLock);

    while (!watchdogQuits)
    {
        if (!watchedRun.active || watchedRun.stopped)
        {
            watchWake.wait (lock);
            continue;
        }

        const auto deadline = watchedRun.started + std::chrono::milliseconds (timeLimitMs.load());

        if (WatchClock::now() < deadline)
        {
            watchWake.wait_until (lock, deadline);
            continue;
        }

        // A script paused in the debugger is not ended: its time starts again.
        if (isDebuggerPaused())
        {
            watchedRun.started = WatchClock::now();
            continue;
        }

        watchedRun.stopped = true;
        watchedRun.stoppedAt = WatchClock::now();
        const juce::ScopedLock sl (engineLock);

        if (engine != nullptr)
            engine->terminateRunningScript();
    }
}

void GuiActionManager::endRunningScript()
{
    const juce::ScopedLock sl (engineLock);

    if (engine != nullptr)
        engine->terminateExecution();
}

void GuiActionManager::disposeEngine()
{
    std::unique_ptr<ScriptEngine> old;
    {
        const juce::ScopedLock sl (engineLock);
        old = std::move (engine);
    }

    if (old != nullptr)
        old->disposeContext();

    skinScripts.clear();
}

void GuiActionManager::reportOutOfMemory (const juce::String& sourceName)
{
    DeveloperConsole::logLine (
        "Script error: a script used too much memory and was stopped (" + sourceName + ")", 4);
}

void GuiActionManager::remakeContext (bool withSkinScripts)
{
    engine->disposeContext();

    if (!engine->createContext())
    {
        disposeEngine();
        return;
    }

    if (debugger != nullptr)
        engine->attachDebugger (debugger.get());

    if (!withSkinScripts)
        return;

    // As at load, without the onLoad scripts: the functions the handler tables name are defined again.
    for (auto& [text, sourceName] : skinScripts)
    {
        ScriptError error;
        juce::String ignored;

        if (executeWatched (text, sourceName, ignored, error))
            continue;

        if (!error.outOfMemory)
        {
            reportError (error);
            continue;
        }

        reportOutOfMemory (sourceName);
        remakeContext (false);
        return;
    }
}

void GuiActionManager::reportError (const ScriptError& error)
{
    if (error.terminated)
        return;

    const auto detail = "Filename: " + error.fileName + "\n Line: " + juce::String (error.line) +
                        "\n Exception: " + error.exception + "\n Source:" + error.sourceLine + "\n ";
    DeveloperConsole::logLine (
        error.compileError ? "Script error:" + error.exception + "\n" : error.exception, 4);
    DeveloperConsole::logLine (detail, 4);
}

bool GuiActionManager::runScript (const juce::String& script, const juce::String& sourceName,
                                  juce::String& result)
{
    lastRunOutOfMemory = false;
    lastRunTimedOut = false;

    if (engine == nullptr)
    {
        // No engine was made (no factory): the script runs nowhere and gives no result.
        result.clear();
        return false;
    }

    ScriptError error;

    if (executeWatched (script, sourceName, result, error))
        return true;

    result.clear();

    if (!error.outOfMemory)
    {
        reportError (error);
        return false;
    }

    lastRunOutOfMemory = true;
    reportOutOfMemory (sourceName);
    remakeContext (true);
    return false;
}

void GuiActionManager::executeScriptAsynchronously (const juce::String& script,
                                                    const juce::String& sourceName)
{
    queue (
        [this, script, sourceName, queuedIn = generation.load()]
        {
            juce::String ignored;

            // Scripts queued before a reset or the destruction are dropped with the engine.
            if (queuedIn == generation.load())
                runScript (script, sourceName, ignored);
        },
        false);
}

bool GuiActionManager::executeScriptSynchronously (const juce::String& script, const juce::String& sourceName,
                                                   juce::String& result)
{
    // While a script is paused in the debugger the script thread serves only the debugger.
    if (isDebuggerPaused() && !isScriptThread())
        return false;

    struct Outcome
    {
        juce::String answer;
        bool stopped = false;
    };

    auto outcome = std::make_shared<Outcome>();
    outcome->answer = result;
    const auto fromMessageThread = onMessageThread();
    auto* layout = layoutManager.load();
    std::optional<LayoutManager::ScopedSynchronousScriptCall> blocked;

    if (fromMessageThread)
    {
        messageThreadWaiting.store (true);

        if (layout != nullptr)
            blocked.emplace (*layout);
    }

    const auto ran = queueAndWait (
        [this, script, sourceName, outcome, fromMessageThread, queuedIn = generation.load()]
        {
            if (queuedIn == generation.load())
            {
                runScript (script, sourceName, outcome->answer);
                outcome->stopped = lastRunTimedOut;
            }

            // The message thread waits for nothing more: the next job may open a dialog even before
            // the waiter has woken.
            if (fromMessageThread)
                messageThreadWaiting.store (false);
        },
        timeLimitMs.load());

    blocked.reset();

    if (fromMessageThread)
        messageThreadWaiting.store (false);

    if (!ran)
    {
        DeveloperConsole::logLine ("Script error: the script thread is held by a script that could not be "
                                   "stopped, and " +
                                       sourceName + " was not run",
                                   4);
        return false;
    }

    if (outcome->stopped)
        return false;

    result = outcome->answer;
    return true;
}

int GuiActionManager::executeScript (const juce::String& script, juce::String& result,
                                     const juce::String& sourceName, int delayMilliseconds, bool synchronous)
{
    if (!contextRequested.load())
        return noContext;

    const auto text = script + "\n";

    if (delayMilliseconds != 0)
    {
        int id = 0;
        {
            const std::lock_guard lock (tableLock);
            id = static_cast<int> (nextTimeoutId++);
            timeouts.emplace (id, text);
        }

        startTimer (id, std::max (1, delayMilliseconds));
        return id;
    }

    const auto name = sourceName.isEmpty() ? juce::String ("native") : "native:" + sourceName;

    if (!synchronous)
    {
        executeScriptAsynchronously (text, name);
        return queued;
    }

    return executeScriptSynchronously (text, name, result) ? finished : noContext;
}

void GuiActionManager::executeSkinScript (const juce::String& script, const juce::String& sourceName)
{
    makeContext();
    queue (
        [this, script, sourceName, queuedIn = generation.load()]
        {
            if (queuedIn != generation.load())
                return;

            juce::String ignored;
            runScript (script, sourceName, ignored);

            // A skin script that used too much memory would use it again at every remaking.
            if (!lastRunOutOfMemory)
                skinScripts.emplace_back (script, sourceName);
        },
        false);
}

void GuiActionManager::makeContext()
{
    if (contextRequested.exchange (true))
        return;

    queue (
        [this]
        {
            EngineFactory factory;
            {
                const juce::ScopedLock sl (factoryLock());
                factory = engineFactory() != nullptr ? engineFactory() : defaultFactory;
            }

            auto made = factory != nullptr ? factory (*this) : nullptr;

            if (made != nullptr && !made->createContext())
            {
                made->disposeContext();
                made.reset();
            }

            // A new skin context is debugged as the one before it was.
            if (made != nullptr && debugger != nullptr)
                made->attachDebugger (debugger.get());

            const juce::ScopedLock sl (engineLock);
            engine = std::move (made);
        },
        false);
}

void GuiActionManager::timerCallback (int timerId)
{
    juce::String text;
    {
        const std::lock_guard lock (tableLock);
        auto& entry = timeouts[timerId];

        if (entry.isEmpty())
            return;

        text = entry;
        timeouts.erase (timerId);
    }

    stopTimer (timerId);
    juce::String ignored;
    executeScript (text, ignored, "timerCallback", 0, false);
}

void GuiActionManager::clearTimeout (int timeoutId)
{
    stopTimer (timeoutId);
}

void GuiActionManager::stopDelayedScripts()
{
    std::map<juce::int64, juce::String> stopped;
    {
        const std::lock_guard lock (tableLock);
        stopped.swap (timeouts);
    }

    for (auto& [id, script] : stopped)
        stopTimer (static_cast<int> (id));
}

void GuiActionManager::resetScripting()
{
    stopDelayedScripts();
    {
        const std::lock_guard lock (tableLock);
        keyPressHandlers.clear();
        commandHandlers.clear();
        pendingCommandHandlers.clear();
        settingHandlers.clear();
        selectionHandlers.clear();
    }

    // The context goes now: requests answer -1 until the next one is made. A script paused in the
    // debugger goes on first, so that the engine can go.
    contextRequested.store (false);
    ++generation;
    {
        const std::lock_guard lock (debuggerLock);

        if (debugger != nullptr)
            debugger->requestLeavePause();
    }
    endRunningScript();
    closeScriptDialogs();
    queue ([this] { disposeEngine(); }, true);

    const std::lock_guard lock (dialogLock);
    refusingDialogs = false;
}

int GuiActionManager::keepScriptDialog (std::function<void()> cancel)
{
    const std::lock_guard lock (dialogLock);

    if (refusingDialogs)
        return -1;

    scriptDialogs.emplace (nextDialogId, std::move (cancel));
    return nextDialogId++;
}

void GuiActionManager::forgetScriptDialog (int id)
{
    const std::lock_guard lock (dialogLock);
    scriptDialogs.erase (id);
}

void GuiActionManager::closeScriptDialogs()
{
    // Until the engine is gone no new dialog opens: a script answered here may ask again at once.
    std::map<int, std::function<void()>> open;
    {
        const std::lock_guard lock (dialogLock);
        refusingDialogs = true;
        open.swap (scriptDialogs);
    }

    for (auto& [id, cancel] : open)
        cancel();
}

void GuiActionManager::enableDebugger (bool on)
{
    if (!on)
    {
        const std::lock_guard lock (debuggerLock);

        if (debugger != nullptr)
            debugger->requestLeavePause(); // the switch-off waits behind the paused script otherwise
    }

    queue ([this, on] { switchDebugger (on); }, false);
}

void GuiActionManager::switchDebugger (bool on)
{
    dispatchInstalled = true;
    const auto port = on ? debuggerPort.load() : getDebuggerListeningPort();
    const juce::String name ("\"V8 Standalone VM\"");

    if (!on)
    {
        closeDebugger();
        DeveloperConsole::logLine (name + " debugger connection closed.", 2);
        return;
    }

    if (debugger != nullptr)
        return;

    // The dispatch handler: the server's thread only wakes the message thread, which queues the work.
    auto server = std::make_unique<ScriptDebuggerServer> (torvane_program::getFullApplicationName(),
                                                          [this] { triggerAsyncUpdate(); });

    if (!server->start (port))
    {
        DeveloperConsole::logLine (name + " debugger could not listen on port " + juce::String (port) +
                                       ": the port is taken. The debugger stays off.",
                                   4);
        return;
    }

    DeveloperConsole::logLine (
        name + " debugger connection opened (port " + juce::String (server->getPort()) + ")...", 2);
    {
        const std::lock_guard lock (debuggerLock);
        debugger = std::move (server);
    }

    const juce::ScopedLock sl (engineLock);

    if (engine != nullptr)
        engine->attachDebugger (debugger.get());
}

void GuiActionManager::closeDebugger()
{
    {
        const juce::ScopedLock sl (engineLock);

        if (engine != nullptr)
            engine->attachDebugger (nullptr);
    }

    std::unique_ptr<ScriptDebuggerServer> old;
    {
        const std::lock_guard lock (debuggerLock);
        old = std::move (debugger);
    }

    if (old != nullptr)
        old->stop();
}

void GuiActionManager::handleAsyncUpdate()
{
    queue (
        [this]
        {
            if (engine != nullptr)
                engine->processDebuggerMessages();
        },
        false);
}

bool GuiActionManager::isDebuggerEnabled() const
{
    const std::lock_guard lock (debuggerLock);
    return debugger != nullptr;
}

int GuiActionManager::getDebuggerListeningPort() const
{
    const std::lock_guard lock (debuggerLock);
    return debugger != nullptr ? debugger->getPort() : 0;
}

bool GuiActionManager::isDebuggerPaused() const
{
    const std::lock_guard lock (debuggerLock);
    return debugger != nullptr && debugger->isPaused();
}

bool GuiActionManager::waitUntilIdle (int timeoutMilliseconds) const
{
    auto done = std::make_shared<juce::WaitableEvent>();
    auto& self = const_cast<GuiActionManager&> (*this);
    self.pool.addJob (new ScriptJob (self, [done] { done->signal(); }), true);
    return done->wait (timeoutMilliseconds);
}

juce::String GuiActionManager::quotedCallArguments (const juce::String& text)
{
    return "('" + scriptStringContent (text) + "');";
}

juce::String GuiActionManager::scriptStringContent (const juce::String& text)
{
    juce::String escaped;
    escaped.preallocateBytes (text.getNumBytesAsUTF8() + 8);

    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        switch (c)
        {
        case '\\':
            escaped << "\\\\";
            break;
        case '\'':
            escaped << "\\'";
            break;
        case '"':
            escaped << "\\\"";
            break;
        case '\n':
            escaped << "\\n";
            break;
        case '\r':
            escaped << "\\r";
            break;
        case '\t':
            escaped << "\\t";
            break;
        case '\b':
            escaped << "\\b";
            break;
        case '\f':
            escaped << "\\f";
            break;
        default:
            if (c < 0x20 || c == 0x2028 || c == 0x2029 || c == 0x7f)
                escaped << "\\u" << juce::String::toHexString (static_cast<int> (c)).paddedLeft ('0', 4);
            else
                escaped << juce::String::charToString (c);
        }
    }

    return escaped;
}

//==================================================================================================

void GuiActionManager::registerKeyPressHandler (const juce::String& keyDescription,
                                                const juce::String& functionName)
{
    const auto key = juce::KeyPress::createFromDescription (keyDescription);

    if (!key.isValid())
        return;

    const std::lock_guard lock (tableLock);
    keyPressHandlers.emplace (key, functionName);
}

void GuiActionManager::unregisterKeyPressHandler (const juce::String& keyDescription,
                                                  const juce::String& functionName)
{
    const auto key = juce::KeyPress::createFromDescription (keyDescription);

    if (!key.isValid())
        return;

    const std::lock_guard lock (tableLock);
    auto [entry, last] = keyPressHandlers.equal_range (key);

    while (entry != last)
        entry = entry->first == key && entry->second == functionName ? keyPressHandlers.erase (entry)
                                                                     : std::next (entry);
}

void GuiActionManager::postHandlerMessage (int type, const juce::String& addressText,
                                           const juce::String& functionName)
{
    postMessage (MessagePtr (new HandlerMessage (type, addressText, functionName)));
}

void GuiActionManager::registerCommandHandler (const juce::String& addressText,
                                               const juce::String& functionName)
{
    if (deliveringFlag.load())
    {
        postHandlerMessage (registerCommandHandlerMessage, addressText, functionName);
        return;
    }

    if (auto* translator = aliasTranslator.load())
    {
        control::ControlAddress address;
        translator->findAddress (addressText, address);
        const std::lock_guard lock (tableLock);
        commandHandlers.emplace (address, functionName);
        return;
    }

    const std::lock_guard lock (tableLock);
    pendingCommandHandlers.emplace (addressText, functionName);
}

void GuiActionManager::unregisterCommandHandler (const juce::String& addressText,
                                                 const juce::String& functionName)
{
    if (deliveringFlag.load())
    {
        postHandlerMessage (unregisterCommandHandlerMessage, addressText, functionName);
        return;
    }

    auto* translator = aliasTranslator.load();

    if (translator == nullptr)
        return;

    control::ControlAddress address;
    translator->findAddress (addressText, address);
    const std::lock_guard lock (tableLock);
    eraseEntries (commandHandlers, address, functionName);
}

void GuiActionManager::registerSettingHandler (const juce::String& settingName,
                                               const juce::String& functionName)
{
    const std::lock_guard lock (tableLock);
    settingHandlers.emplace (settingName, functionName);
}

void GuiActionManager::unregisterSettingHandler (const juce::String& settingName,
                                                 const juce::String& functionName)
{
    const std::lock_guard lock (tableLock);
    eraseEntries (settingHandlers, settingName, functionName);
}

void GuiActionManager::registerDatasourceSelectionHandler (const juce::String& uri,
                                                           const juce::String& functionName)
{
    {
        const std::lock_guard lock (tableLock);
        selectionHandlers.emplace (uri, functionName);
    }

    if (auto* source = DataSourceRegistry::getInstance().getDataSource (uri))
        source->addListener (this, true);
}

void GuiActionManager::unregisterDatasourceSelectionHandler (const juce::String& uri,
                                                             const juce::String& functionName)
{
    bool noneLeft = false;
    {
        const std::lock_guard lock (tableLock);
        eraseEntries (selectionHandlers, uri, functionName);
        noneLeft = selectionHandlers.count (uri) == 0;
    }

    if (noneLeft)
        if (auto* source = DataSourceRegistry::getInstance().getDataSource (uri))
            source->removeListener (this);
}

void GuiActionManager::selectionChanged (const DataSourceBase* source)
{
    if (source == nullptr)
        return;

    const auto uri = source->getUri();
    const auto handlers = getSelectionHandlers (uri);
    const auto arguments =
        "('" + scriptStringContent (uri) + "', " + juce::String (source->getFirstSelected()) + ");";

    for (auto& handler : handlers)
    {
        juce::String ignored;
        executeScript (handler + arguments, ignored, "datasourceSelectionChanged", 0, false);
    }
}

juce::StringArray GuiActionManager::getKeyPressHandlers (const juce::KeyPress& key) const
{
    const std::lock_guard lock (tableLock);
    return valuesOf (keyPressHandlers, key);
}

juce::StringArray GuiActionManager::getCommandHandlers (const control::ControlAddress& address) const
{
    const std::lock_guard lock (tableLock);
    return valuesOf (commandHandlers, address);
}

juce::StringArray GuiActionManager::getPendingCommandHandlers (const juce::String& addressText) const
{
    const std::lock_guard lock (tableLock);
    return valuesOf (pendingCommandHandlers, addressText);
}

juce::StringArray GuiActionManager::getSettingHandlers (const juce::String& settingName) const
{
    const std::lock_guard lock (tableLock);
    return valuesOf (settingHandlers, settingName);
}

juce::StringArray GuiActionManager::getSelectionHandlers (const juce::String& uri) const
{
    const std::lock_guard lock (tableLock);
    return valuesOf (selectionHandlers, uri);
}

void GuiActionManager::handleMessage (const Message& message)
{
    auto* deferred = dynamic_cast<const HandlerMessage*> (&message);

    if (deferred == nullptr)
        return;

    if (message.type == registerCommandHandlerMessage)
        registerCommandHandler (deferred->addressText, deferred->functionName);
    else if (message.type == unregisterCommandHandlerMessage)
        unregisterCommandHandler (deferred->addressText, deferred->functionName);
}

void GuiActionManager::resolvePendingCommandHandlers()
{
    auto* translator = aliasTranslator.load();
    const std::lock_guard lock (tableLock);

    for (auto entry = pendingCommandHandlers.begin(); entry != pendingCommandHandlers.end();)
    {
        control::ControlAddress address;
        translator->findAddress (entry->first, address);

        if (!address.isValid())
        {
            ++entry;
            continue;
        }

        commandHandlers.emplace (address, entry->second);
        entry = pendingCommandHandlers.erase (entry);
    }
}

void GuiActionManager::replayPendingDispatches()
{
    decltype (pendingLogic) logic;
    decltype (pendingString) strings;
    decltype (pendingInteger) integers;
    decltype (pendingReal) reals;
    decltype (pendingTrigger) triggers;
    decltype (pendingNormal) normals;
    juce::StringArray application;
    {
        const std::lock_guard lock (tableLock);
        logic.swap (pendingLogic);
        strings.swap (pendingString);
        integers.swap (pendingInteger);
        reals.swap (pendingReal);
        triggers.swap (pendingTrigger);
        normals.swap (pendingNormal);
        application.swapWith (pendingApplication);
    }

    for (auto& [text, value] : logic)
        dispatchLogicControl (text, value);

    for (auto& [text, value] : strings)
        dispatchStringControl (text, value);

    for (auto& [text, value] : integers)
        dispatchIntegerControl (text, value);

    for (auto& [text, value] : reals)
        dispatchRealControl (text, value);

    for (auto& entry : triggers)
        dispatchTriggerControl (entry.first);

    for (auto& [text, value] : normals)
        dispatchNormalControl (text, value);

    for (auto& text : application)
        dispatchAppControl (text);
}

//==================================================================================================

bool GuiActionManager::resolveScriptAddress (const juce::String& text, control::ControlAddress& address) const
{
    auto* translator = aliasTranslator.load();

    if (translator == nullptr)
        return false;

    translator->findAddress (text, address);
    return true;
}

bool GuiActionManager::perform (const control::ControlAddress& address,
                                const control::ControlAction& action) const
{
    auto* centre = control::ControlCenter::getInstance();

    if (centre == nullptr)
        return false;

    centre->performCommand (control::ControlCommand (address, action), control::Modifiers());
    return true;
}

template <typename Table, typename Value>
void GuiActionManager::performOrQueue (const juce::String& addressText, const control::ControlAction& action,
                                       Table& pending, const Value& value)
{
    control::ControlAddress address;

    if (resolveScriptAddress (addressText, address))
    {
        perform (address, action);
        return;
    }

    const std::lock_guard lock (tableLock);
    pending.emplace (addressText, value);
}

void GuiActionManager::dispatchLogicControl (const juce::String& addressText, bool value)
{
    using control::ControlValue;
    performOrQueue (addressText,
                    control::ControlAction (control::ControlAction::Types::setLogic,
                                            ControlValue (ControlValue::logicTag, value)),
                    pendingLogic, value);
}

void GuiActionManager::dispatchStringControl (const juce::String& addressText, const juce::String& value)
{
    using control::ControlValue;
    performOrQueue (addressText,
                    control::ControlAction (control::ControlAction::Types::setString,
                                            ControlValue (ControlValue::stringTag, value)),
                    pendingString, value);
}

void GuiActionManager::dispatchIntegerControl (const juce::String& addressText, int value)
{
    using control::ControlValue;
    performOrQueue (addressText,
                    control::ControlAction (control::ControlAction::Types::setInteger,
                                            ControlValue (ControlValue::integerTag, value)),
                    pendingInteger, value);
}

void GuiActionManager::dispatchRealControl (const juce::String& addressText, double value)
{
    using control::ControlValue;
    performOrQueue (addressText,
                    control::ControlAction (control::ControlAction::Types::setReal,
                                            ControlValue (ControlValue::realTag, value)),
                    pendingReal, value);
}

void GuiActionManager::dispatchNormalControl (const juce::String& addressText, double value)
{
    using control::ControlValue;
    performOrQueue (addressText,
                    control::ControlAction (control::ControlAction::Types::setNormal,
                                            ControlValue (ControlValue::normalTag, value)),
                    pendingNormal, value);
}

void GuiActionManager::dispatchTriggerControl (const juce::String& addressText)
{
    performOrQueue (addressText, control::ControlAction (control::ControlAction::Types::trigger),
                    pendingTrigger, true);
}

void GuiActionManager::dispatchAppControl (const juce::String& addressText)
{
    auto* translator = aliasTranslator.load();

    if (translator == nullptr)
    {
        const std::lock_guard lock (tableLock);
        pendingApplication.add (addressText);
        return;
    }

    // An address text replaces what the translator gave.
    control::ControlAddress address, parsed;
    translator->findAddress (addressText, address);

    if (parsed.parse (addressText) && parsed.isValid())
        address = parsed;

    perform (address, control::ControlAction (control::ControlAction::Types::trigger));
}

void GuiActionManager::toggleLogicControl (const juce::String& addressText)
{
    control::ControlAddress address;

    if (resolveScriptAddress (addressText, address))
        perform (address, control::ControlAction (control::ControlAction::Types::toggleLogic));
}

void GuiActionManager::broadcastState()
{
    ++stateRequests;

    if (auto* centre = control::ControlCenter::getInstance())
        centre->sendAllStates();

    if (settingsManager != nullptr)
        settingsManager->sendAllSettingsTo (this);
}

control::ControlValue GuiActionManager::readControl (const juce::String& addressText) const
{
    control::ControlValue value;
    control::ControlAddress address;
    auto* centre = control::ControlCenter::getInstance();

    if (centre != nullptr && resolveScriptAddress (addressText, address))
        centre->getValue (address, value);

    return value;
}

double GuiActionManager::getNormalControlState (const juce::String& addressText) const
{
    return readControl (addressText).getNormal();
}

bool GuiActionManager::getLogicControlState (const juce::String& addressText) const
{
    return readControl (addressText).getLogic();
}

int GuiActionManager::getIntegerControlState (const juce::String& addressText) const
{
    return readControl (addressText).getInteger();
}

juce::String GuiActionManager::getStringControlState (const juce::String& addressText) const
{
    const auto value = readControl (addressText);
    auto* text = value.getString();
    return text != nullptr ? *text : juce::String();
}

//==================================================================================================

bool GuiActionManager::updateComponentLayout (LayoutComponent* node, bool animate)
{
    auto* layout = layoutManager.load();

    if (layout == nullptr)
        return false;

    layout->updateLayoutOf (node, animate, false, false,
                            static_cast<int> (juce::Time::getMillisecondCounter()));
    return true;
}

bool GuiActionManager::updateLayoutById (const juce::String& id, bool animate)
{
    auto* layout = layoutManager.load();

    if (layout == nullptr)
        return false;

    layout->updateLayoutOf (layout->getComponent (id, false), animate, false, false,
                            static_cast<int> (juce::Time::getMillisecondCounter()));
    return true;
}

bool GuiActionManager::setComponentVisible (LayoutComponent* node, bool visible, bool animate)
{
    return passToLayout ([&] (LayoutManager& layout)
                         { layout.setComponentVisible (node, visible, animate); });
}

bool GuiActionManager::preventLayoutUpdate (bool prevent)
{
    return passToLayout ([&] (LayoutManager& layout) { layout.setPreventLayoutUpdates (prevent); });
}

bool GuiActionManager::preventComponentMotion (bool prevent)
{
    return passToLayout ([&] (LayoutManager& layout) { layout.setPreventComponentMotion (prevent); });
}

bool GuiActionManager::invokeMethod (const juce::String& id, const juce::String& method,
                                     const juce::String& argument, bool wait)
{
    return passToLayout ([&] (LayoutManager& layout) { layout.invokeMethod (id, method, argument, !wait); });
}

bool GuiActionManager::addClass (const juce::String& id, const juce::String& classes, bool relayout,
                                 bool animate)
{
    return passToLayout ([&] (LayoutManager& layout) { layout.addClass (id, classes, relayout, animate); });
}

bool GuiActionManager::removeClass (const juce::String& id, const juce::String& classes, bool relayout,
                                    bool animate)
{
    return passToLayout ([&] (LayoutManager& layout)
                         { layout.removeClass (id, classes, relayout, animate); });
}

bool GuiActionManager::modifyClasses (const juce::String& id, const juce::String& toRemove,
                                      const juce::String& toAdd, bool relayout, bool animate)
{
    return passToLayout ([&] (LayoutManager& layout)
                         { layout.modifyClasses (id, toRemove, toAdd, relayout, animate); });
}

bool GuiActionManager::editStyleClass (const juce::String& className, const juce::String& property,
                                       const juce::String& value)
{
    return passToLayout ([&] (LayoutManager& layout) { layout.editStyleClass (className, property, value); });
}

bool GuiActionManager::appendChild (const juce::String& parentId, const juce::String& layoutText)
{
    return passToLayout ([&] (LayoutManager& layout) { layout.appendChild (parentId, layoutText); });
}

bool GuiActionManager::removeChild (const juce::String& id, int fadeMilliseconds)
{
    return passToLayout ([&] (LayoutManager& layout) { layout.removeChild (id, fadeMilliseconds); });
}

bool GuiActionManager::removeAllChildren (const juce::String& id, int fadeMilliseconds)
{
    return passToLayout ([&] (LayoutManager& layout) { layout.removeAllChildren (id, fadeMilliseconds); });
}

bool GuiActionManager::moveComponent (const juce::String& id, const juce::String& newParentId,
                                      const juce::String& afterId, const juce::String& beforeId)
{
    return passToLayout ([&] (LayoutManager& layout)
                         { layout.moveComponent (id, newParentId, afterId, beforeId); });
}

bool GuiActionManager::switchCase (const juce::String& switchId, const juce::String& caseId)
{
    return passToLayout ([&] (LayoutManager& layout) { layout.switchCase (switchId, caseId); });
}

bool GuiActionManager::hasClass (const juce::String& id, const juce::String& className)
{
    auto* layout = layoutManager.load();
    return layout != nullptr && layout->hasClass (id, className);
}

bool GuiActionManager::setTemplateArgument (const juce::String& id, const juce::String& key,
                                            const juce::String& value)
{
    auto* layout = layoutManager.load();
    return layout != nullptr && layout->setTemplateArgument (id, key, value);
}

bool GuiActionManager::isMouseOver (const juce::String& id)
{
    auto* layout = layoutManager.load();
    return layout != nullptr && layout->isMouseOver (id);
}

bool GuiActionManager::getAnswerFromRequest (const juce::String& name, const juce::String& argument)
{
    auto* layout = layoutManager.load();
    return layout != nullptr && layout->answerRequest (name, argument);
}

//==================================================================================================

void GuiActionManager::displayConfigurationChanged()
{
    int count = 0;

    for (auto& area : currentDisplayAreas())
        if (area.getWidth() > 0 && area.getHeight() > 0)
            ++count;

    monitorCount.store (count);
}

} // namespace maquillage
