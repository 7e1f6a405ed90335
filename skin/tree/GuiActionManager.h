#pragma once

#include "skin/tree/ScriptEngine.h"

#include "settings/SettingsListener.h"

#include "control/AliasTranslator.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>

namespace settings
{
class SettingsManager;
}

namespace maquillage
{

class LayoutComponent;
class LayoutManager;

/** The skin's scripting and action layer: runs scripts on its one script thread through a script engine,
    keeps delayed scripts on timers and asks for every state again. One per process behind a global
    pointer. Message thread, unless stated. */
class GuiActionManager : private juce::MultiTimer, public settings::SettingsListener
{
public:
    /** Makes the engine of a new script context. */
    using EngineFactory = std::function<std::unique_ptr<ScriptEngine>()>;

    /** Results of executeScript besides a timer identifier. */
    enum ExecuteResult
    {
        noContext = -1,
        finished = 0,
        queued = 1
    };

    /** A manager with no context; it does not make itself the process's one. */
    GuiActionManager();

    /** Stops the timers, disposes of the context on the script thread and stops it; the global pointer
        is emptied when it points here. */
    ~GuiActionManager() override;

    /** The process's manager, or null. Any thread. */
    static GuiActionManager* getInstance() noexcept { return instance.load(); }

    /** Makes the manager the process's one (null: none). */
    static void setInstance (GuiActionManager* manager) noexcept { instance.store (manager); }

    /** Installs what makes script engines; without one no context can be made. */
    static void setEngineFactory (EngineFactory factory);

    /** Stores the layout manager and command manager (neither owned). */
    void setLayoutManager (LayoutManager* layout, juce::ApplicationCommandManager* commands) noexcept;

    /** Stores the settings manager whose settings requestAllStates asks for (not owned). */
    void setSettingsManager (settings::SettingsManager* manager) noexcept { settingsManager = manager; }

    /** Stores the translator when it changed and asks for every state again. */
    void setAliasTranslator (const control::AliasTranslator* translator);

    /** Runs the script: -1 (result untouched) while no context exists or is being made; with a delay above
        0 a new timer identifier (the script runs when the timer fires); synchronous 0 with the result text
        once the script thread ran it; asynchronous 1 once it is queued. Script errors are logged
        "Script error:" at level 4. Any thread. */
    int executeScript (const juce::String& script, juce::String& result, const juce::String& sourceName,
                       int delayMilliseconds, bool synchronous);

    /** "('" + the text + "');": a script call with the text as its one argument, backslashes and
        apostrophes escaped. Any thread. */
    static juce::String quotedCallArguments (const juce::String& text);

    /** A key press from a skin node (a change of the modifier keys comes as key code 43); false, so that
        the key goes on to other listeners. Message thread. */
    virtual bool keyPressed (const juce::KeyPress& key, juce::Component* origin);

    /** Queues the making of the context when none exists or is being made, then queues the script. Any
        thread. */
    void runScript (const juce::String& script, const juce::String& sourceName);

    /** Shows the case of a switch through the layout manager (a script's call, and the default cases
        shown after a build). Message thread. */
    void switchCase (const juce::String& switchId, const juce::String& caseId);

    /** Queues the making of the context when none exists or is being made. Any thread. */
    void makeContext();

    /** Whether a context exists or its making is queued. Any thread. */
    bool hasContext() const noexcept { return contextRequested.load(); }

    /** Stops the script timers, forgets the handlers and disposes of the context. */
    void reset();

    /** Asks the control centre to send every state again and the settings manager every setting. */
    void requestAllStates();

    /** Waits until every queued script job has run; false when the time ran out. Any thread but the
        script thread. */
    bool waitUntilIdle (int timeoutMilliseconds) const;

    /** Settings reach the scripts through their own bindings; nothing here. Message thread. */
    void settingChanged (const settings::SettingsManager*, int) override {}

    /** The layout manager, or null. */
    LayoutManager* getLayoutManager() const noexcept { return layoutManager; }

    /** Lays the node's children out again through the layout manager (the whole body for null); nothing
        without a layout manager. Any thread, as the layout manager's updateLayoutOf. */
    void updateComponentLayout (LayoutComponent* node, bool animate);

    /** The alias translator, or null. */
    const control::AliasTranslator* getAliasTranslator() const noexcept { return aliasTranslator; }

    /** How many times every state was asked for. */
    int getStateRequestCount() const noexcept { return stateRequests; }

private:
    class ScriptJob;

    void timerCallback (int timerId) override;
    void stopDelayedScripts();
    void queue (std::function<void()> work, bool synchronous);
    void runOnScriptThread (const juce::String& script, const juce::String& sourceName, juce::String* result);

    juce::ThreadPool pool{1};
    std::unique_ptr<ScriptEngine> engine; // script thread only
    std::atomic<bool> contextRequested{false};
    juce::CriticalSection timerLock;
    std::map<int, std::pair<juce::String, juce::String>> delayedScripts;
    int nextTimerId = 1;
    LayoutManager* layoutManager = nullptr;
    juce::ApplicationCommandManager* commandManager = nullptr;
    settings::SettingsManager* settingsManager = nullptr;
    const control::AliasTranslator* aliasTranslator = nullptr;
    int stateRequests = 0;

    static inline std::atomic<GuiActionManager*> instance{nullptr};

    JUCE_DECLARE_NON_COPYABLE (GuiActionManager)
};

} // namespace maquillage
