#pragma once

#include "program/AliasRegistry.h"
#include "application/SkinLearning.h"

#include "control/Controlled.h"
#include "settings/ProductFeatures.h"
#include "settings/SettingsListener.h"

#include "foundation/vice/MessageListener.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include <functional>
#include <memory>

namespace maquillage
{
class LayoutManager;
class SkinSource;
} // namespace maquillage

namespace settings
{
class SettingsManager;
} // namespace settings

namespace torvane_engine
{
class Session;
class SessionAudioProcessor;
class SessionStorePreviewPad;
} // namespace torvane_engine

namespace torvane_program
{

class ContentInstaller;

/** The application's controller object, not a visible component: it joins the engine's parts at start-up,
    builds the Session (and with it the whole engine), loads the built-in skin into its parent, declares
    the application commands as controls and performs them, owns the about and the preferences window,
    decides whether the program may quit, keeps an OpenGL context for the main window and follows "Show
    Tooltips". It tears everything down again in order. Message thread, except perform. */
class ProgramEditor : public vice::MessageListener,
                      private juce::ChangeListener,
                      public control::Controlled,
                      private settings::SettingsListener
{
public:
    /** The application commands, declared as Application-space controls of the editor. */
    enum CommandIds
    {
        commandPreferences = 0x20001,
        commandVideoPreferences = 0x20002,
        commandRecordingPreferences = 0x20003,
        commandAbout = 0x20004,
        commandFaq = 0x20005,
        commandInstallPlugins = 0x20006,
        commandLocateVstPlugin = 0x20007,
        commandInstallDefaultPacks = 0x20008,
        commandImport = 0x20009,
        commandWatchTutorials = 0x2000a
    };

    /** The messages the editor posts to itself: a command to perform on the message thread (the id in the
        second argument), and the request to attach the OpenGL context to the main window. */
    static constexpr int kPerformCommandMessage = 0, kAttachGraphicsMessage = 1;

    /** The flag every command carries: it triggers no alert sound (JUCE 7 has no bit of its own for it). */
    static constexpr int kSilentCommandFlag = 64;

    /** The settings the editor reads and writes. */
    static constexpr int kSecurityModeId = static_cast<int> (0xff020002u);
    static constexpr int kShowTooltipsId = static_cast<int> (0xff02000fu);
    static constexpr int kPreferencesAreOpenedId = static_cast<int> (0xff020011u);
    static constexpr int kInternalSkinSettingsId = static_cast<int> (0xff020012u);
    static constexpr int kSkinDataSourcesSettingsId = static_cast<int> (0xff020013u);

    /** The tooltip window's delay. */
    static constexpr int kTooltipDelayMs = 700;

    /** The FAQ pages on the resources server, and the tutorials playlist. */
    static constexpr const char* kSelkirtFaqPath = "/quellon/faq/faq_selkirt_mac.php";
    static constexpr const char* kTorvaneFaqPath = "/quellon/faq/faq_torvane_mac.php";
    static constexpr const char* kTutorialsAddress =
        "https://www.youtube.com/playlist?list=PLselkirtpro-tutorials";

    /** What the program gives the editor: its windows and its skin. Every part may be empty. */
    struct ProgramParts
    {
        /** The about window, not yet on the desktop; without one About shows nothing. */
        std::function<std::unique_ptr<juce::TopLevelWindow>()> createAboutWindow;

        /** A new preferences window (a juce::ChangeBroadcaster that tells its listeners, then deletes
            itself, when the user closes it); without one the preferences commands show nothing. */
        std::function<juce::DocumentWindow*()> createPreferencesWindow;

        /** Shows the named page ("Video", "Recording") of a window createPreferencesWindow made. */
        std::function<void (juce::DocumentWindow&, const juce::String& page)> showPreferencesPage;

        /** The default skin; the built-in one when empty. */
        std::function<std::unique_ptr<maquillage::SkinSource>()> createSkinSource;

        /** The plug-in's installed name and the bundles' base name in "Resources". */
        juce::String pluginBundleName, pluginResourceName;
    };

    /** Builds the Session and, when a parent is given, the skin inside it, then the commands (see the
        source for the order); runFirstStartTasks follows once the window exists. Settings default to the
       program's settings file. Message thread. */
    ProgramEditor (juce::Component* parent, ProgramParts parts = {},
                   const ProductFeatures& features = getProductFeatures(),
                   settings::SettingsManager* settings = nullptr);

    /** Deletes the preferences window, the Session, the store, the layout manager, the collection, the
        tooltip window and the about window, in that order (the skin is unloaded first when
        prepareForShutdown was not called). Message thread. */
    ~ProgramEditor() override;

    /** Whether another running instance holds the sample library: the editor then set up nothing but the
        Session. */
    bool isAnotherInstanceRunning() const noexcept { return anotherInstanceRunning; }

    /** Why the library was left alone when isAnotherInstanceRunning (the Session's lock reason), empty
        otherwise. Message thread. */
    juce::String getLibraryLockReason() const;

    /** The skin's body, or null. */
    juce::Component* getBodyComponent() const noexcept { return bodyComponent; }

    /** The Session, or null. */
    torvane_engine::Session* getSession() const noexcept { return session.get(); }

    /** The about window, or null. */
    juce::TopLevelWindow* getAboutWindow() const noexcept { return aboutWindow.get(); }

    /** The preferences window while it exists, or null. */
    juce::DocumentWindow* getPreferencesWindow() const noexcept { return preferencesWindow; }

    /** The tooltip window while "Show Tooltips" is on, or null. */
    juce::TooltipWindow* getTooltipWindow() const noexcept { return tooltipWindow.get(); }

    /** The OpenGL context the main window may be given. */
    juce::OpenGLContext& getOpenGLContext() noexcept { return openGLContext; }

    /** Initialises the layout manager with the parent as host (null: the plug-in's editor shows the body
        instead) and loads the default skin through the skin manager. A skin that fails to load is logged.
        Message thread. */
    void loadSkin (juce::Component* parent);

    /** Opens the preferences window, hides it when it is visible, shows it again when hidden. */
    void togglePreferencesWindow();

    /** Whether the preferences window exists and is visible. */
    bool isPreferencesWindowVisible() const;

    /** Whether the program may quit now; asks while import or export jobs run (whatever force says) and,
        unforced, in "Security Mode"; inside a plug-in it asks nothing (the host decides). A second call
        while a question is open answers false. Message thread. */
    bool confirmQuit (bool force);

    /** The step after the main window exists: records where the application is and installs the default
        sample packs on a first start (nothing in the plug-in). Message thread. */
    void runFirstStartTasks();

    /** Imports a pack or session archive the program was asked to open, after asking (existing
        ".tvnl", ".tvnv" and ".zip" files only). Message thread. */
    void openFile (const juce::String& path);

    /** Saves the skin's state when a skin is shown, then unloads the whole skin and clears the published
        body. Message thread, before deletion. */
    void prepareForShutdown();

    /** The Session's audio processor, taken off the audio device; null without a Session. */
    torvane_engine::SessionAudioProcessor* takeAudioProcessor();

    /** Detaches the OpenGL context. */
    void detachGraphics();

    /** Performs an application command: posted when met off the message thread; false for another id.
        Any thread. */
    bool perform (const InvocationInfo& info) override;

    /** The id's command description (short name, description, category, flags); a short name left empty
        means the product does not have the command. */
    static juce::ApplicationCommandInfo makeCommandInfo (juce::CommandID id, const ProductFeatures& features);

    /** The FAQ page's address on the server. */
    static juce::String makeFaqAddress (const juce::String& server, const ProductFeatures& features);

    /** Kind 0 performs the command of the second argument, kind 1 attaches the OpenGL context to the main
        window's peer (kept only when a native context came into being); other kinds are ignored. Message
        thread. */
    void handleMessage (const Message& message) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void settingChanged (const settings::SettingsManager* manager, int id) override;

    void installStartUpHooks();
    void removeStartUpHooks();
    void declareCommands();
    void registerCommands();
    void fillAliases();
    bool performOnMessageThread (int commandId);
    void showAboutWindow();
    void placeAboutWindowOnDesktop();
    void showPreferencesPage (const juce::String& page);
    void setPreferencesOpened (bool opened);
    bool askQuitQuestion (const juce::String& message);
    void readyToQuit();
    void restoreMasterVolume();
    void keepMasterVolume();
    void attachGraphics();
    bool hasRunningJobs() const;

    ProgramParts parts;
    ProductFeatures features;
    settings::SettingsManager* settingsManager = nullptr;
    juce::OpenGLContext openGLContext;
    bool quitting = false;
    bool anotherInstanceRunning = false;
    bool listeningToSettings = false;
    bool hooksInstalled = false;
    bool ownAliases = false; // the skin names controls through the editor's registry
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    maquillage::LayoutManager* layoutManager = nullptr;
    juce::Component* bodyComponent = nullptr;
    juce::Component::SafePointer<juce::Component> skinHost;
    bool skinHostGiven = false;
    juce::DocumentWindow* preferencesWindow = nullptr;
    std::unique_ptr<juce::TopLevelWindow> aboutWindow;
    SkinLearning skinLearning;
    AliasRegistry aliases; // used when the program has no alias translator of its own
    std::unique_ptr<torvane_engine::Session> session;
    std::unique_ptr<ContentInstaller> content; // opened files, imports, default packs, plug-in bundles
    std::unique_ptr<torvane_engine::SessionStorePreviewPad> storePreview; // the store rows' preview pad

    JUCE_DECLARE_NON_COPYABLE (ProgramEditor)
};

} // namespace torvane_program
