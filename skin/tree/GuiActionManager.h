#pragma once

#include "skin/tree/LayoutComponent.h"
#include "skin/tree/ScriptEngine.h"
#include "skin/widgets/StylableImageButtonComponent.h"

#include "foundation/task/JoiningThreadPool.h"
#include "foundation/vice/DisplayChangeListener.h"
#include "foundation/vice/DisplayChangeWatcher.h"
#include "foundation/vice/MessageListener.h"
#include "settings/SettingsListener.h"
#include "datasources/DataSourceListener.h"

#include "control/AliasTranslator.h"
#include "control/ControlCenter.h"
#include "control/ControlState.h"
#include "control/StateChangeListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace settings
{
class PropertyValue;
class SettingsManager;
} // namespace settings

namespace maquillage
{

class ChangedStateThread;
class LayoutManager;
class ScriptDebuggerServer;

/** The skin's scripting and action layer: runs every skin script on its one script thread through a
    script engine, keeps delayed scripts on timers, holds the tables in which scripts register their
    handlers, performs the control commands that scripts issue and passes the layout services on to the
    layout manager. It turns the events of the skin's widgets and nodes into script calls and control
    commands, and brings every control state and setting back to the bound widgets and the scripts'
    handlers. One per process: the layout manager makes it on the message thread and publishes it;
    everyone else reads getInstance. Message thread, unless stated. */
class GuiActionManager : public juce::KeyListener,
                         private juce::MultiTimer,
                         public settings::SettingsListener,
                         public control::StateChangeListener,
                         public control::ControlCenter::TakeOverListener,
                         public juce::ComponentListener,
                         public juce::Button::Listener,
                         public juce::Slider::Listener,
                         public juce::TextEditor::Listener,
                         public StylableImageButtonComponent::Listener,
                         public LayoutComponent::Listener,
                         public DataSourceListener,
                         public vice::MessageListener,
                         public vice::DisplayChangeListener,
                         private juce::AsyncUpdater
{
public:
    /** Makes the engine of a new script context for the manager. */
    using EngineFactory = std::function<std::unique_ptr<ScriptEngine> (GuiActionManager&)>;

    /** Results of executeScript besides a timeout id. */
    enum ExecuteResult
    {
        noContext = -1,
        finished = 0,
        queued = 1
    };

    /** How long any script may run on the script thread, synchronous or not, before the watchdog ends
        it (unless it is paused in the debugger). */
    static constexpr int kScriptTimeLimitMs = 10000;

    /** Message codes of the command-handler (un)registrations deferred to the message thread. */
    enum MessageType
    {
        registerCommandHandlerMessage = 0,
        unregisterCommandHandlerMessage = 1
    };

    /** A manager with no context, listening to the control centre (when one exists) and the displays; it
        does not make itself the process's one. */
    GuiActionManager();

    /** Leaves every listener list, stops the timers, closes the scripts' dialogs with their cancel
        answers, ends a running script, disposes of the engine on the script thread and stops it; the
        global pointer is emptied when it points here. */
    ~GuiActionManager() override;

    /** The process's manager, or null. Any thread. */
    static GuiActionManager* getInstance() noexcept { return instance.load(); }

    /** Makes the manager the process's one (null: none). Message thread: the layout manager only. */
    static void setInstance (GuiActionManager* manager) noexcept { instance.store (manager); }

    /** Installs what makes script engines; without one the layout manager installs the program's own.
        Message thread. */
    static void setEngineFactory (EngineFactory factory);

    /** The factory this manager uses while no process-wide one is installed. Message thread. */
    void setDefaultEngineFactory (EngineFactory factory);

    //==============================================================================================
    // Wiring.

    /** Stores the layout manager and command manager (neither owned). */
    void setLayoutManager (LayoutManager* layout, juce::ApplicationCommandManager* commands) noexcept;

    /** Listens to the settings manager (not owned; null: none) in place of the one before. */
    void setSettingsManager (settings::SettingsManager* manager);

    /** Installs the translator when it is another one: resolves the pending command handlers, performs
        the script commands that waited for it, and has every state and setting announced again. */
    void setAliasTranslator (const control::AliasTranslator* translator);

    //==============================================================================================
    // Running scripts.

    /** Runs the script: -1 (nothing stored or queued) while no context exists; with a non-zero delay the
        new timeout id (the script runs when its timer fires, once); synchronous 0 with the result text
        once the script thread ran it, -1 when it had to be ended; asynchronous 1 once it is queued.
        Message thread; the script thread only asynchronously. */
    int executeScript (const juce::String& script, juce::String& result, const juce::String& sourceName,
                       int delayMilliseconds, bool synchronous);

    /** Makes the context first when none exists (starting the engine), then queues the script under its
        source name. Once it has run it is kept with the skin's other scripts, which run again, in order,
        in a context made again after a script used too much memory; a reset forgets them. Any thread. */
    void executeSkinScript (const juce::String& script, const juce::String& sourceName);

    /** Queues the script under the source name and returns at once. Any thread. */
    void executeScriptAsynchronously (const juce::String& script, const juce::String& sourceName);

    /** Queues the script, waits for it and every job before it and copies its result into result (left
        as it was for an undefined value). False, result untouched, when the script ran past the time limit
        and was ended, or when it was still queued behind a run that its ending did not stop within the
        limit (a script held in native code). Any thread but the script thread (there it runs in place). */
    bool executeScriptSynchronously (const juce::String& script, const juce::String& sourceName,
                                     juce::String& result);

    /** The body of every script job: runs the script in the context, watched for the time limit, and
        reports a failure on the console at level 4; false when there is no context or the script failed.
        A script past the limit is ended and reported as "Script error: a script ran longer than 10.0 s and
        was stopped (<source>)"; the queue goes on. A script that used too
        much memory is reported as such at level 4, with its source name; the context is then made again
        and the skin's scripts run in it (the handlers in the tables find their functions again). Script
        thread. */
    bool runScript (const juce::String& script, const juce::String& sourceName, juce::String& result);

    /** Queues the making of the context when none exists or is being made. Any thread. */
    void makeContext();

    /** Whether a context exists or its making is queued. Any thread. */
    bool hasContext() const noexcept { return contextRequested.load(); }

    /** Stops the timer of a delayed script; its entry stays until the table is emptied. Any thread. */
    void clearTimeout (int timeoutId);

    /** Stops every delayed script, empties the timeout and handler tables, closes the scripts' dialogs
        with their cancel answers, ends a running script and disposes of the engine, waiting for it. */
    void resetScripting();

    /** Keeps a dialog that a script opened until the script has its answer: cancel, run on the message
        thread, closes the dialog and gives the script the dialog's cancel answer. Answers the dialog's
        id, or -1, nothing kept, while the scripts' dialogs are being closed for a reset or the
        destruction: the script then takes the cancel answer without a dialog. Any thread. */
    int keepScriptDialog (std::function<void()> cancel);

    /** Forgets the dialog of the id (its script has its answer). Any thread. */
    void forgetScriptDialog (int id);

    /** Waits until every queued script job has run; false when the time ran out. Any thread but the
        script thread. */
    bool waitUntilIdle (int timeoutMilliseconds) const;

    /** Whether the message thread is waiting for a synchronous script run now: what a script asks of the
        message thread then must not wait for it. Any thread. */
    bool isMessageThreadWaiting() const noexcept { return messageThreadWaiting.load(); }

    /** Whether the caller runs on the script thread. Any thread. */
    bool isScriptThread() const noexcept;

    /** The call of a script function with one text argument: "('" + the text as the content of a string
        literal + "');". Backslashes, both quotes, control characters and the two line separators are
        escaped, so the text cannot end the literal; ordinary texts come out as written. Any thread. */
    static juce::String quotedCallArguments (const juce::String& text);

    /** The text as the content of a script string literal (the escaping of quotedCallArguments). Any
        thread. */
    static juce::String scriptStringContent (const juce::String& text);

    //==============================================================================================
    // The script debugger: V8's inspector protocol on 127.0.0.1 only.

    /** Switches the debugger on or off on the script thread and returns at once: on, it listens at the
        debugger port (9222 unless told otherwise) and logs "\"V8 Standalone VM\" debugger connection opened
        (port N)..." at level 2, or logs at level 4 and stays off when the port is taken; off, it lets a
        paused script go on, stops listening and logs the closing at level 2. Both install the dispatch
        handler. The engine of every later skin context is attached while it is on. */
    void enableDebugger (bool on);

    /** Whether the debugger listens now. Any thread. */
    bool isDebuggerEnabled() const;

    /** The port the debugger listens on; 0 while it is off. Any thread. */
    int getDebuggerListeningPort() const;

    /** The port the next switch-on listens on (0: a free one; tests). Message thread. */
    void setDebuggerPort (int port) noexcept { debuggerPort.store (port); }

    /** Whether a script is paused in the debugger: synchronous runs answer -1 at once meanwhile, and the
        synchronous time limit does not end it. Any thread. */
    bool isDebuggerPaused() const;

    /** Whether a switch of the debugger has installed the dispatch handler. Any thread. */
    bool isDebugDispatchInstalled() const noexcept { return dispatchInstalled.load(); }

    //==============================================================================================
    // Handler tables, filled by scripts. Any thread.

    /** Registers the function for the key press of the description; an invalid description is ignored. */
    void registerKeyPressHandler (const juce::String& keyDescription, const juce::String& functionName);

    /** Forgets every entry of the function under a key press equal to the description's. */
    void unregisterKeyPressHandler (const juce::String& keyDescription, const juce::String& functionName);

    /** Registers the function for the control of the address text; before a translator it waits in the
        pending table, and while command handlers are delivered it is posted to the message thread. */
    void registerCommandHandler (const juce::String& addressText, const juce::String& functionName);

    /** Forgets the function's entries for the control of the address text (nothing before a translator);
        while command handlers are delivered it is posted to the message thread. */
    void unregisterCommandHandler (const juce::String& addressText, const juce::String& functionName);

    /** Registers the function for the setting of the name. */
    void registerSettingHandler (const juce::String& settingName, const juce::String& functionName);

    /** Forgets every entry of the function for the setting of the name. */
    void unregisterSettingHandler (const juce::String& settingName, const juce::String& functionName);

    /** Registers the function for the selection of the data source of the URI and listens to the source
        (a placeholder until it is registered). */
    void registerDatasourceSelectionHandler (const juce::String& uri, const juce::String& functionName);

    /** Forgets the function's entries for the URI; with none left, stops listening to its source. */
    void unregisterDatasourceSelectionHandler (const juce::String& uri, const juce::String& functionName);

    /** The function names registered for key presses with the key code of the key, in table order. */
    juce::StringArray getKeyPressHandlers (const juce::KeyPress& key) const;

    /** The function names registered for the control at the address, in registration order. */
    juce::StringArray getCommandHandlers (const control::ControlAddress& address) const;

    /** The function names still waiting for a translator under the address text. */
    juce::StringArray getPendingCommandHandlers (const juce::String& addressText) const;

    /** The function names registered for the setting of the name. */
    juce::StringArray getSettingHandlers (const juce::String& settingName) const;

    /** The function names registered for the selection of the URI's source. */
    juce::StringArray getSelectionHandlers (const juce::String& uri) const;

    /** Marks the deliveries of command handlers: while set, (un)registrations are posted. */
    void setDeliveringCommandHandlers (bool delivering) noexcept { deliveringFlag.store (delivering); }

    //==============================================================================================
    // Script control commands and reads. Script thread (any thread).

    /** SetLogic with the flag; before a translator it waits in the pending Logic table. */
    void dispatchLogicControl (const juce::String& addressText, bool value);

    /** SetString with the text; before a translator it waits in the pending String table. */
    void dispatchStringControl (const juce::String& addressText, const juce::String& value);

    /** SetInteger with the number; before a translator it waits in the pending Integer table. */
    void dispatchIntegerControl (const juce::String& addressText, int value);

    /** SetReal with the number; before a translator it waits in the pending Real table. */
    void dispatchRealControl (const juce::String& addressText, double value);

    /** SetNormal with the number clamped to 0 … 1; before a translator it waits in the pending Normal
        table. */
    void dispatchNormalControl (const juce::String& addressText, double value);

    /** Trigger; before a translator it waits in the pending Trigger table. */
    void dispatchTriggerControl (const juce::String& addressText);

    /** Trigger on an application command (alias, then address text); before a translator it waits in
        the pending application commands. */
    void dispatchAppControl (const juce::String& addressText);

    /** ToggleLogic; lost before a translator. */
    void toggleLogicControl (const juce::String& addressText);

    /** Has every state and every setting announced again. */
    void broadcastState();

    /** The current Normal number of the control of the alias; the empty value's answer without one. */
    double getNormalControlState (const juce::String& addressText) const;

    /** The current Logic flag of the control of the alias; the empty value's answer without one. */
    bool getLogicControlState (const juce::String& addressText) const;

    /** The current Integer of the control of the alias; the empty value's answer without one. */
    int getIntegerControlState (const juce::String& addressText) const;

    /** The current text of the control of the alias; "" when the value holds no text. */
    juce::String getStringControlState (const juce::String& addressText) const;

    //==============================================================================================
    // Layout services: passed on to the layout manager; without one nothing happens and they answer
    // false. Any thread, as the layout manager's operations.

    /** Lays the node's children out again (the whole body for null). */
    bool updateComponentLayout (LayoutComponent* node, bool animate);

    /** Lays out again the node found under the id. */
    bool updateLayoutById (const juce::String& id, bool animate);

    /** Shows or hides the node and lays its parent out again. */
    bool setComponentVisible (LayoutComponent* node, bool visible, bool animate);

    /** Sets the prevent-layout flag. */
    bool preventLayoutUpdate (bool prevent);

    /** Sets the prevent-motion flag. */
    bool preventComponentMotion (bool prevent);

    /** Whether the node of the id has the class. */
    bool hasClass (const juce::String& id, const juce::String& className);

    /** Sets the template argument of the nodes of the id. */
    bool setTemplateArgument (const juce::String& id, const juce::String& key, const juce::String& value);

    /** Calls a method of the widget of the id. */
    bool invokeMethod (const juce::String& id, const juce::String& method, const juce::String& argument,
                       bool wait);

    /** Adds style classes to the node of the id. */
    bool addClass (const juce::String& id, const juce::String& classes, bool relayout, bool animate);

    /** Removes style classes from the node of the id. */
    bool removeClass (const juce::String& id, const juce::String& classes, bool relayout, bool animate);

    /** Removes, then adds style classes on the node of the id. */
    bool modifyClasses (const juce::String& id, const juce::String& toRemove, const juce::String& toAdd,
                        bool relayout, bool animate);

    /** Edits a property of a style class for all its users. */
    bool editStyleClass (const juce::String& className, const juce::String& property,
                         const juce::String& value);

    /** Builds children of the node of the id from layout text. */
    bool appendChild (const juce::String& parentId, const juce::String& layoutText);

    /** Deletes the node of the id. */
    bool removeChild (const juce::String& id, int fadeMilliseconds);

    /** Deletes the children of the node of the id. */
    bool removeAllChildren (const juce::String& id, int fadeMilliseconds);

    /** Moves the node of the id in the tree. */
    bool moveComponent (const juce::String& id, const juce::String& newParentId, const juce::String& afterId,
                        const juce::String& beforeId);

    /** Whether the mouse is over the node of the id. */
    bool isMouseOver (const juce::String& id);

    /** Shows the case of a switch (a script's call, and the default cases shown after a build). */
    bool switchCase (const juce::String& switchId, const juce::String& caseId);

    /** The answer of the request registered under the name. */
    bool getAnswerFromRequest (const juce::String& name, const juce::String& argument);

    //==============================================================================================
    // Widget and node events: each runs the node's script for it, then performs its control command.
    // Message thread.

    /** Every handler registered for the key code of the key (modifiers not compared) is called with the
        key's description; false, so that the key goes on to other listeners. A change of the modifier
        keys comes from a node as key code 43. */
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;

    /** A key going down counts as handled, one going up does not. */
    bool keyStateChanged (bool isKeyDown, juce::Component* origin) override;

    /** The "onResized" script of a resized node (a move alone runs nothing). */
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    /** The "onVisibilityChanged" script of a node. */
    void componentVisibilityChanged (juce::Component& component) override;

    /** The node's click script, then the click command chosen by the kind of the control at the click
        address (an address that does not resolve is reported on the console). */
    void buttonClicked (juce::Button* button) override;

    /** An image button's value changed: its value and submit scripts with its first selected id, then
        the selection to the click address and the button's values to the value-changed addresses. */
    void buttonValueChanged (StylableImageButtonComponent* button) override;

    /** sliderValueChanged with both flags set. */
    void sliderValueChanged (juce::Slider* slider) override;

    /** With sendControl, SetNormal of the slider's value to each value-changed address; then, with
        runScript, the node's value script. */
    void sliderValueChanged (juce::Slider* slider, bool runScript, bool sendControl);

    /** The value script with the editor's text, then SetReal or SetString to the value-changed
        addresses by the controls' kinds. */
    void textEditorTextChanged (juce::TextEditor& editor) override;

    /** The submit script, then the commands of textEditorTextChanged. */
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;

    /** The escape script; no command. */
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;

    /** The node's press and release scripts, then SetLogic or Trigger by the control's kind to the
        literal address (aliases are not looked up). */
    void leftMouseDown (LayoutComponent* node) override;
    void leftMouseUp (LayoutComponent* node) override;
    void rightMouseDown (LayoutComponent* node) override;
    void rightMouseUp (LayoutComponent* node) override;
    void mouseDoubleClick (LayoutComponent* node) override;

    /** The node's script, then SetLogic true to the literal address, whatever the control's kind. */
    void mouseEnter (LayoutComponent* node) override;
    void mouseExit (LayoutComponent* node) override;
    void itemDragEnter (LayoutComponent* node) override;
    void itemDragExit (LayoutComponent* node) override;

    /** The drag script with x = mouse x / width and y = 1 - mouse y / height, then SetNormal of x to the
        first drag address and of y to the others. A node without width or height has no position: it
        runs and sends nothing. */
    void mouseDrag (LayoutComponent* node) override;

    /** mouseDrag at a position relative to the node, in whole pixels. */
    void dragNodeAt (LayoutComponent& node, juce::Point<int> position);

    //==============================================================================================
    // Control states and settings back to the skin.

    /** A state from the control centre: dropped when it is a refresh's or no translator is installed;
        on the message thread it is delivered at once, from any other thread it is queued for the state
        thread (dropped once the message loop was told to quit). Any thread. */
    void stateChanged (const control::ControlState& state) override;

    /** Delivers the queued states in the order they came. Message thread: the state thread's update. */
    virtual void processPendingStateChanges();

    /** A pending soft take-over: the incoming value on the image sliders bound to the address. */
    void takeOverChanged (const control::ControlAddress& address, const control::ControlValue& incoming,
                          const control::ControlValue& current) override;

    /** Calls the handlers of the setting's name with its current value. The message thread, or the
        script thread for a broadcast. */
    void settingChanged (const settings::SettingsManager* manager, int id) override;

    /** The script call of a handler for a state of the control; empty for kinds that call nothing. The
        alias and a String value are spliced in as script string content. Any thread. */
    static juce::String stateHandlerCall (const juce::String& functionName, const juce::String& alias,
                                          const control::ControlValue& value);

    /** The script call of a handler for a setting's value; a string setting is passed as a string
        literal, a custom one calls nothing. Any thread. */
    static juce::String settingHandlerCall (const juce::String& functionName, const juce::String& name,
                                            const settings::PropertyValue& value);

    /** The thread that wakes the message thread for queued states, or null before the first one came.
        Any thread. */
    const juce::Thread* getStateThread() const;

    /** Calls every selection handler of the source's URI with the URI and the first selected index
        (-1 for none), asynchronously under "datasourceSelectionChanged". */
    void selectionChanged (const DataSourceBase* source) override;

    /** The deferred command-handler (un)registrations; other codes are ignored. */
    void handleMessage (const Message& message) override;

    /** Counts the displays again. */
    void displayConfigurationChanged();

    /** The display watcher's notice: counts the displays again. */
    void displayChanged() override { displayConfigurationChanged(); }

    /** The displays with an area, as last counted. Any thread. */
    int getMonitorCount() const noexcept { return monitorCount.load(); }

    //==============================================================================================

    /** The layout manager, or null. */
    LayoutManager* getLayoutManager() const noexcept { return layoutManager.load(); }

    /** The settings manager listened to, or null. */
    settings::SettingsManager* getSettingsManager() const noexcept { return settingsManager; }

    /** The alias translator, or null. Any thread. */
    const control::AliasTranslator* getAliasTranslator() const noexcept { return aliasTranslator.load(); }

    /** How many times every state was asked for. Any thread. */
    int getStateRequestCount() const noexcept { return stateRequests.load(); }

    /** How many managers exist (leak reporting). Any thread. */
    static int getInstanceCount() noexcept { return instanceCount.load (std::memory_order_relaxed); }

    /** Sets the time limit of every script run, synchronous or not (tests shorten it). Any thread. */
    void setSynchronousTimeout (int milliseconds);

private:
    class ScriptJob;
    struct KeyCodeOrder
    {
        bool operator() (const juce::KeyPress& a, const juce::KeyPress& b) const noexcept
        {
            return a.getKeyCode() < b.getKeyCode();
        }
    };

    void timerCallback (int timerId) override;
    void handleAsyncUpdate() override;
    void switchDebugger (bool on);
    void closeDebugger();
    void stopDelayedScripts();
    void endRunningScript();
    void disposeEngine();
    void remakeContext (bool withSkinScripts);
    void closeScriptDialogs();
    bool executeWatched (const juce::String& script, const juce::String& sourceName, juce::String& result,
                         ScriptError& error);
    void watchRuns();
    bool isHeldByUnstoppableRun (int graceMs);
    static void reportOutOfMemory (const juce::String& sourceName);
    void queue (std::function<void()> work, bool synchronous);
    bool queueAndWait (std::function<void()> work, int timeoutMs);
    void reportError (const ScriptError& error);
    void resolvePendingCommandHandlers();
    void replayPendingDispatches();
    bool perform (const control::ControlAddress& address, const control::ControlAction& action) const;

    /** Performs the action on the control of the alias, or, before a translator, files the value under
        the text in the pending table. */
    template <typename Table, typename Value>
    void performOrQueue (const juce::String& addressText, const control::ControlAction& action,
                         Table& pending, const Value& value);
    bool resolveScriptAddress (const juce::String& text, control::ControlAddress& address) const;
    control::ControlValue readControl (const juce::String& addressText) const;
    void postHandlerMessage (int type, const juce::String& addressText, const juce::String& functionName);
    void deliverState (const control::ControlState& state);
    void dropQueuedStates();
    void runEventScript (const juce::String& script, const char* sourceName);
    bool resolveWidgetAddress (const juce::String& text, control::ControlAddress& address) const;
    void performValue (const control::ControlAddress& address, int type, const control::ControlValue& value);
    void sendClickCommand (juce::Button& button, const control::ControlAddress& address);
    void sendValueChangedTexts (LayoutComponent& node);
    void sendSelectionIndex (int index, const control::ControlAddress& address);
    void sendButtonCommand (const juce::String& addressText, bool pressed);
    void sendEnterCommand (const juce::String& addressText);
    void buttonNotice (const juce::String& script, const char* sourceName, const juce::String& addressText,
                       bool pressed);
    void crossingNotice (const juce::String& script, const char* sourceName, const juce::String& addressText);

    /** Runs the call on the layout manager; false, nothing run, without one. */
    template <typename Call> bool passToLayout (Call&& call)
    {
        auto* layout = layoutManager.load();

        if (layout == nullptr)
            return false;

        call (*layout);
        return true;
    }

    task::JoiningThreadPool pool{1};
    mutable juce::CriticalSection engineLock; // guards the engine pointer for terminateExecution
    std::unique_ptr<ScriptEngine> engine;     // used on the script thread only
    EngineFactory defaultFactory;             // under factoryLock
    std::atomic<juce::Thread::ThreadID> scriptThread{nullptr};
    std::atomic<bool> contextRequested{false};
    std::atomic<int> generation{0}; // raised by a reset and the destruction
    std::atomic<bool> messageThreadWaiting{false};
    std::atomic<bool> deliveringFlag{false};
    // The dialogs the scripts opened, by id, each with what cancels it.
    std::mutex dialogLock;
    std::map<int, std::function<void()>> scriptDialogs; // under dialogLock
    int nextDialogId = 0;                               // under dialogLock
    bool refusingDialogs = false;                       // under dialogLock

    // The watchdog of the time limit: the script thread marks each run's start and end; the watchdog
    // thread (started with the first run) ends a run past the limit.
    using WatchClock = std::chrono::steady_clock;
    struct WatchedRun
    {
        bool active = false, stopped = false;
        WatchClock::time_point started, stoppedAt;
    };
    std::atomic<int> timeLimitMs{kScriptTimeLimitMs};
    std::mutex watchLock; // never held while a script runs
    std::condition_variable watchWake;
    WatchedRun watchedRun;      // under watchLock
    bool watchdogQuits = false; // under watchLock
    std::thread watchdog;       // under watchLock

    // The skin's own scripts (text, source name) in the order they ran, and whether the last run used
    // too much memory: script thread only.
    std::vector<std::pair<juce::String, juce::String>> skinScripts;
    bool lastRunOutOfMemory = false;
    bool lastRunTimedOut = false;

    // The debugger's server: made and deleted on the script thread, read elsewhere under the lock.
    mutable std::mutex debuggerLock;
    std::unique_ptr<ScriptDebuggerServer> debugger;
    std::atomic<int> debuggerPort{9222};
    std::atomic<bool> dispatchInstalled{false};

    // The timeout and handler tables, under one lock never held while a script runs or a call goes out.
    mutable std::mutex tableLock;
    juce::int64 nextTimeoutId = 0;
    std::map<juce::int64, juce::String> timeouts;
    std::multimap<juce::KeyPress, juce::String, KeyCodeOrder> keyPressHandlers;
    std::multimap<juce::String, juce::String> settingHandlers;
    std::multimap<control::ControlAddress, juce::String> commandHandlers;
    std::multimap<juce::String, juce::String> pendingCommandHandlers;
    std::multimap<juce::String, juce::String> selectionHandlers;
    std::multimap<juce::String, double> pendingNormal;
    std::multimap<juce::String, bool> pendingLogic;
    std::multimap<juce::String, juce::String> pendingString;
    std::multimap<juce::String, int> pendingInteger;
    std::multimap<juce::String, double> pendingReal;
    std::multimap<juce::String, bool> pendingTrigger;
    juce::StringArray pendingApplication;

    std::atomic<LayoutManager*> layoutManager{nullptr};
    juce::ApplicationCommandManager* commandManager = nullptr;
    settings::SettingsManager* settingsManager = nullptr;
    control::ControlCenter* controlCentre = nullptr; // the centre listened to
    std::atomic<const control::AliasTranslator*> aliasTranslator{nullptr};
    std::atomic<int> stateRequests{0};
    std::atomic<int> monitorCount{0};
    std::unique_ptr<vice::DisplayChangeWatcher> displayWatcher;

    // States that came off the message thread: producers append to the incoming queue, the message
    // thread swaps the two and drains the outgoing one; the lock is never held while a state is shown.
    using StateQueue = std::deque<std::unique_ptr<control::ControlState>>;
    StateQueue stateQueueA, stateQueueB;
    StateQueue* incomingStates = &stateQueueB;
    StateQueue* outgoingStates = &stateQueueA;
    mutable std::mutex queueLock;
    std::unique_ptr<ChangedStateThread> stateThread; // under queueLock

    static inline std::atomic<GuiActionManager*> instance{nullptr};
    static inline std::atomic<int> instanceCount{0};

    JUCE_DECLARE_NON_COPYABLE (GuiActionManager)
};

} // namespace maquillage
