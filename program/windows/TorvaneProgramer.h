#pragma once

#include "program/AliasRegistry.h"
#include "program/Program.h"
#include "program/windows/SkinBinaryData.h"

#include "settings/SettingsListener.h"
#include "settings/SettingsUpgrader.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace torvane_program
{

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

    /** Deletes the alias registry; the program stops being the current one. */
    ~TorvaneProgramer() override;

    /** True in the application, false in the plug-in. Any thread. */
    bool isStandalone() const noexcept { return standalone; }

    /** The alias registry the program publishes as its alias translator. */
    AliasRegistry& getAliasRegistry() noexcept { return *aliasRegistry; }

    // program::Program's hooks --------------------------------------------------------------------------

    /** One instance only. */
    bool isSingleInstance() override { return true; }
    /** Runs the main-window application. */
    int run (const lube::Properties& options, const lube::Values& arguments) override;
    /** The settings version check: a new version is stored and the settings saved now. */
    void mainWindowShown() override;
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

private:
    void startAnalytics();
    void stopAnalytics();

    std::unique_ptr<AliasRegistry> aliasRegistry;
    std::unique_ptr<juce::LookAndFeel> lookAndFeel;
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
