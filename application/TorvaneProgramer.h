#pragma once

#include "program/AliasRegistry.h"
#include "program/Program.h"
#include "application/SkinBinaryData.h"

#include "application/ProgramEditor.h"

#include "settings/SettingsListener.h"
#include "settings/SettingsUpgrader.h"

#include "foundation/vice/MessageListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace torvane_engine
{
class SessionAudioProcessor;
} // namespace torvane_engine

namespace torvane_program
{

class ComponentHolder;
class TorvaneProgramer;

/** Hands the program's start messages to its started hook on the message thread. */
class AsyncProgramer : public vice::MessageListener
{
public:
    /** The program is not owned. */
    explicit AsyncProgramer (TorvaneProgramer& program) : programer (program) {}

    /** Calls programStarted with the message. Message thread. */
    void handleMessage (const Message& message) override;

private:
    TorvaneProgramer& programer;
};

/** The engine's program: its constructor starts what must exist before the message loop (alias registry,
    machine identity, file watching, message memory pools), initialise brings up the engine's process-wide
    services and shutdown removes them again in a fixed order. The product class above it gives the
    identity, the skin and the folders. Main thread unless a declaration says otherwise. */
class TorvaneProgramer : public program::Program,
                         public settings::SettingsListener,
                         public juce::ComponentListener
{
public:
    /** The id of "Send anonymous data" in the engine's settings block. */
    static constexpr int kSendAnonymousDataId = static_cast<int> (0xff020033u);

    /** The id of the persistent setting "oscRemoteEnabled" (off by default), which switches the OSC
        remote on. */
    static constexpr int kOscRemoteEnabledId = static_cast<int> (0xff250000u);

    /** The id of the shell's "programVersion" setting. */
    static constexpr int kProgramVersionId = 5;

    /** How long shut-down waits at most for the analytics session's end to be sent. */
    static constexpr int kAnalyticsFlushLimitMs = 60000;

    /** The analytics session time-out handed to the tracker. */
    static constexpr int kAnalyticsSessionTimeoutMs = 3600000;

    /** Builds the program and, in order: the alias registry, the machine identity thread, the file-watch
        service and the message memory pools; nothing is posted before the pools exist. */
    TorvaneProgramer (const juce::String& applicationName, const juce::String& applicationId,
                      const juce::String& trackingId, const ProgramVersion& version,
                      const juce::URL& firstWebAddress, const juce::URL& secondWebAddress,
                      const juce::String& companyName, bool standalone);

    /** Deletes the start-message listener and the alias registry; the program stops being the current
        one. */
    ~TorvaneProgramer() override;

    /** The type of the start message. */
    static constexpr int kStartMessage = 0;

    /** The fallback fonts the program registers, in priority order ("Arial", "Osaka", "LiHei Pro"). Any
        thread. */
    static juce::StringArray getFallbackFontNames();

    /** Adds the program's fallback fonts to the list (a name already there is not added again, an empty one
        never) and hands JUCE, which takes one fallback name, the first one installed, else its own default.
        Message thread. */
    static void registerFallbackFonts();

    /** The features the program runs with: the process's table. */
    virtual const ProductFeatures& getFeatures() const;

    /** True in the application, false in the plug-in. Any thread. */
    bool isStandalone() const noexcept { return standalone; }

    /** The alias registry the program publishes as its alias translator. */
    AliasRegistry& getAliasRegistry() noexcept { return *aliasRegistry; }

    // program::Program's hooks --------------------------------------------------------------------------

    /** One instance only. */
    bool isSingleInstance() override { return true; }
    /** Opens each argument of a later start that names an existing archive, after asking; nothing without
        an editor. */
    void anotherInstanceStarted (const juce::String& commandLine) override;
    /** The sample memory pool, the screen saver off, the fallback fonts and the program editor with its
        skin in the window; then, unless another instance holds the library (the application then shows
        the second-instance alert, the plug-in nothing), the controllers (application), the first-start
        step and one start message (application). Returns the skin's body, the alert or null. */
    juce::Component* createEditor (vice::KioskController* kiosk, juce::DocumentWindow* window) override;
    /** The menus, following the control centre's command manager: the main window's menu in the
        application; the plug-in keeps them for its skin and answers null. */
    juce::MenuBarModel* getMenuBarModel() override;
    /** Saves the skin's state and asks the editor whether the program may quit; true without an editor. */
    bool quitRequested (bool flag) override;
    /** Shows or hides the preferences window; nothing without an editor. */
    void toggleAuxiliaryWindow() override;
    /** Whether the editor's preferences window is showing. */
    bool isAuxiliaryWindowVisible() override;
    /** Runs the main-window application. */
    int run (const lube::Properties& options, const lube::Values& arguments) override;
    /** The settings version check: a new version is stored and the settings saved now. */
    void mainWindowShown() override;
    /** Waits for the video engine's frame cache file, which the display-loss exit would cut short. */
    void displayLost() override;
    /** The engine's settings and their pages (the sharing services' last), then the OSC remote's
        switch. */
    void registerSettingsPages() override;
    /** The OSC remote follows its switch from the first load on. */
    void settingsLoaded() override;
    /** The upgrader, which changes nothing. */
    settings::SettingsUpgrader* getSettingsUpgrader() override { return &settingsUpgrader; }
    /** Refuses an unusable user-data folder (1, quitting), else starts the engine's services; 0. */
    int initialise() override;
    /** Stops and deletes the engine's services, each tolerating one never made. */
    void shutdown() override;

    // The engine's hooks ----------------------------------------------------------------------------------

    /** The skin folder on disk; empty means the built-in skin. */
    virtual juce::String getBuiltInSkinPath() = 0;
    /** A new source over the skin compiled into the product. */
    virtual std::unique_ptr<SkinBinaryData> createBuiltInSkinSource() = 0;
    /** One controller document compiled into the product. */
    struct BuiltInControllerDocument
    {
        const char* data = nullptr;
        int size = 0;
        bool flag = false;
    };

    /** The product's controller documents, appended to the list; nothing here. */
    virtual void getBuiltInControllerDocuments (std::vector<BuiltInControllerDocument>& documents);
    /** The kind of the MIDI settings page; 0 here. */
    virtual int getMidiSettingsKind() { return 0; }
    /** The sharing services' configuration: keys compared ignoring case. Empty here. */
    virtual juce::StringPairArray getServiceConfiguration();
    /** A new about window (owned by the caller). */
    virtual juce::Component* createAboutWindow() = 0;
    /** The name the plug-in installer gives the plug-in; empty here. */
    virtual juce::String getPluginBundleName() { return {}; }
    /** The plug-in package inside the application; empty here. */
    virtual juce::String getPluginResourceName() { return {}; }
    /** Called when the settings version check stored a new version; nothing here. */
    virtual void settingsVersionChanged() {}

    /** Switches usage analytics on and off with "Send anonymous data"; other ids are ignored. */
    void settingChanged (const settings::SettingsManager* manager, int id) override;

    /** Posts a start message to the start-message listener, made on first use. Message thread. */
    void postStartMessage();

    /** The started hook, once per start message: the tracker learns the user, the application and its
        version, starts a session, sends "PROGRAM" / "Type" / "Standalone" (or "Plugin") and dispatches.
        Message thread. */
    virtual void programStarted (const vice::MessageListener::Message& message);

    /** Posts a start message each time the watched component (the plug-in's skin body) becomes visible. */
    void componentVisibilityChanged (juce::Component& component) override;

    /** Wires the controllers to the control centre: the application's createEditor runs it, the plug-in's
        processor when it is first prepared to play. The plug-in build adds the host's MIDI input "VST MIDI"
        and opens the Session's host MIDI link. Nothing without a Session. Message thread. */
    virtual void setUpControllers();

    // The plug-in's entry points -----------------------------------------------------------------------

    /** A new holder (the caller owns it) showing the skin's body, loaded without a window (each showing of
        the body posts a start message), or the second-instance alert when there is no editor. The program
        remembers the holder while it lives. Message thread. */
    ComponentHolder* createPluginEditor();

    /** The Session's audio processor, taken off the engine's own device for the host's audio callback (the
        Session keeps owning it); null without an editor. Message thread. */
    torvane_engine::SessionAudioProcessor* takeSessionProcessor();

    /** The program editor, or null. */
    ProgramEditor* getProgramEditor() const noexcept { return editor.get(); }

    /** The plug-in's holder while it lives, or null. */
    ComponentHolder* getPluginHolder() const noexcept;

    /** The alert shown instead of the program when another instance holds the library (owned by the
        caller), with the reason the library was left alone. */
    juce::Component* createSecondInstanceAlert() const;

    /** The locked-library alert for the product: the warning icon, no buttons; the title and message say
        another instance runs, or, when the library file cannot be written, that the library cannot be used,
        and the message ends with the reason when there is one. Owned by the caller. Message thread. */
    static juce::AlertWindow* createLockedLibraryAlert (const juce::String& product,
                                                        const juce::String& reason);

    /** Where the analytics tracker posts and how long shut-down waits for its last hits (tests point them
        at a local server). Before initialise. */
    void setAnalyticsEndpoint (const juce::String& endpoint) { analyticsEndpoint = endpoint; }
    void setAnalyticsFlushLimit (int milliseconds) noexcept { analyticsFlushLimitMs = milliseconds; }

    /** Whether the last user-data folder check refused the folder, and why. */
    const juce::String& getUserDataFolderProblem() const noexcept { return userDataFolderProblem; }

    /** Checks that the folder can hold the user's data: not empty, and made and writable; an empty
        message when it can. Any thread. */
    static juce::String checkUserDataFolder (const juce::File& folder);

    /** The main-window application of the engine: the shell's, and the controller factory gets the
        settings folder. Message thread. */
    class EngineApplication : public program::Program::MainWindowApplication
    {
    public:
        using MainWindowApplication::MainWindowApplication;

    protected:
        void setControllerFolder (const juce::File& folder) override;
    };

protected:
    /** The look-and-feel made the desktop's default: the program's. */
    virtual std::unique_ptr<juce::LookAndFeel> createLookAndFeel();

    /** What the editor gets of the program: the about and preferences windows, the built-in skin and the
        plug-in's names. */
    virtual ProgramEditor::ProgramParts createProgramParts();

private:
    void startAnalytics();
    void stopAnalytics();
    bool isPluginBuild() const;

    std::unique_ptr<AliasRegistry> aliasRegistry;
    std::unique_ptr<ProgramEditor> editor;
    juce::String libraryLockReason;
    std::unique_ptr<juce::LookAndFeel> lookAndFeel;
    std::unique_ptr<juce::MenuBarModel> pluginMenuBar; // the application's is the main window's
    juce::Component::SafePointer<juce::Component> pluginHolder;
    std::unique_ptr<AsyncProgramer> startListener;
    settings::SettingsUpgrader settingsUpgrader;
    const bool standalone;
    bool analyticsOptedIn = true;
    bool listening = false;
    juce::String analyticsEndpoint{"https://www.google-analytics.com"};
    int analyticsFlushLimitMs = kAnalyticsFlushLimitMs;
    juce::String userDataFolderProblem;

    JUCE_DECLARE_NON_COPYABLE (TorvaneProgramer)
};

} // namespace torvane_program
