#pragma once

#include "program/CommandLineParser.h"

#include "settings/ProgramVersion.h"

#include "foundation/lube/Properties.h"
#include "foundation/lube/Values.h"
#include "foundation/vice/WindowOptions.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace control
{
class AliasTranslator;
class ControlCenter;
} // namespace control

namespace lube
{
class FocusNotifierRegistry;
} // namespace lube

namespace settings
{
class SettingsFile;
class SettingsProvider;
class SettingsUpgrader;
} // namespace settings

namespace vice
{
class KioskController;
class XEventQueueWaker;
} // namespace vice

namespace program
{

class DisplayLossExit;
class QuitSignals;
class SingleInstance;
class UpdateNotifier;

/** The program object: one per process, built on the entry point's stack, current from the start of its
    constructor to the end of its destructor. It owns the command line, the settings file and the JUCE
    application object for the whole run and drives it: it parses the command line, prints help or usage
    when asked, else runs the JUCE message loop with the atomic-operations table around it. What makes a
    product is in the virtual hooks; this class fixes when each is called and what it does by default.
    Everything here runs on the main thread unless a declaration says otherwise. */
class Program
{
public:
    class Application;
    class MainWindowApplication;
    class InvisibleApplication;

    /** Which application runApplication creates. */
    enum ApplicationKind
    {
        mainWindowApplication = 0,
        invisibleApplication = 1,
        storedApplication = 2
    };

    /** Copies the identity values and becomes the current program. */
    Program (const juce::String& name, const juce::String& companyName, const juce::String& applicationId,
             const juce::String& trackingId, const ProgramVersion& version, const juce::URL& firstWebAddress,
             const juce::URL& secondWebAddress);

    /** Stops being the current program. */
    virtual ~Program();

    Program (const Program&) = delete;
    Program& operator= (const Program&) = delete;

    // The run ----------------------------------------------------------------------------------------

    /** Creates the atomic-operations table unless one exists, reads the C arguments as UTF-8 and returns
        parseCommandLine of them (the process's exit code), then deletes the table it created. */
    int run (int argc, const char* const* argv);

    /** Keeps the arguments, parses them and prints the usage or help text when asked (0), the error and
        the usage line for a bad command line (1), else returns run (options, arguments). */
    int parseCommandLine (const juce::StringArray& arguments);

    /** With isSingleInstance, first claims the user's one instance: a start that finds another one
        running hands it its arguments and returns 0 (1 when that one did not take them) without starting.
        Then creates the application of that kind (storedApplication: keeps the stored one), makes the
        executable's folder the working directory and runs the message loop; returns its exit code. */
    int runApplication (int kind);

    /** From now on the arguments of a later start reach anotherInstanceStarted, as one command line
        (SingleInstance::joinCommandLine), on the message thread. Nothing unless runApplication claimed the
        instance. Called by the application's initialise. */
    void listenForOtherInstances();

    /** The instance claimed by runApplication, or null. */
    SingleInstance* getSingleInstance() const noexcept { return singleInstance.get(); }

    /** Runs JUCE's application main with the arguments (run has created the atomic-operations table);
        returns JUCE's result. */
    int runJuceMain (const juce::StringArray& arguments);

    /** The program's part of shut-down: saves the settings (after the upgrader saw them), calls the
        shutdown hook, then deletes the focus notifier registry, the settings and the control centre, in
        that order. */
    void shutdownProgram();

    /** What the start-up inside a host leaves to its caller. */
    struct HostedStart
    {
        /** The initialise hook's result: anything but 0 stopped the sequence there. */
        int result = 0;
        /** The menu-bar model the program returned, not installed anywhere (the caller owns it), or null. */
        std::unique_ptr<juce::MenuBarModel> menuBar;
        /** The running update check when the program names one (the caller stops and deletes it before
            the shut-down), or null. */
        std::unique_ptr<UpdateNotifier> updateNotifier;
    };

    /** The main-window application's start-up sequence for a program that runs inside a host, with no
        application object and no window; the blink clocks and the controller folder come before it and
        are the caller's. The same steps in the same order, except: no application commands reach the
        control centre, the launch count stays, no window is placed or made, and the menu-bar model is
        asked for right after the first settings load. Message thread. */
    HostedStart startInsideHost();

    /** A new application of the kind (mainWindowApplication or invisibleApplication), or null. */
    std::unique_ptr<Application> createApplication (int kind);

    /** Stores the application that runApplication (storedApplication) runs; JUCE deletes it after the
        loop. */
    void setApplication (Application* stored) noexcept { application = stored; }

    /** The application while the message loop runs, else null. */
    Application* getApplication() const noexcept { return application; }

    /** The current program, null before the first construction and after destruction. Any thread. */
    static Program* getInstance() noexcept;

    // Accessors (any thread for the identity values) --------------------------------------------------

    /** The application name given at construction. Any thread. */
    const juce::String& getName() const noexcept { return name; }

    /** The company name given at construction. Any thread. */
    const juce::String& getCompany() const noexcept { return companyName; }

    /** The application identifier (reverse-domain form). Any thread. */
    const juce::String& getApplicationId() const noexcept { return applicationId; }

    /** The analytics tracking identifier. Any thread. */
    const juce::String& getTrackingId() const noexcept { return trackingId; }

    /** The version record (not a copy). Any thread. */
    const ProgramVersion& getVersion() const noexcept { return version; }

    /** The name, and a blank and the version's stage name when that is not empty. Any thread. */
    juce::String getNameWithStage() const;

    /** "Copyright", the years and the company name. Any thread. */
    juce::String getCopyrightNotice() const;

    /** The second web address when asked, else the first, passed through the interface translation. */
    juce::URL getWebAddress (bool second) const;

    /** The arguments the process was given; element 0 is the executable as given. */
    const juce::StringArray& getArguments() const noexcept { return arguments; }

    /** Argument 0 as a file: unchanged when absolute, else relative to the working directory. */
    juce::File getExecutableFile() const;

    /** The executable's folder. */
    juce::File getExecutableFolder() const;

    /** The child "Resources" of the parent of the executable's folder. */
    juce::File getResourcesFolder() const;

    /** The usage line: the executable's file name, a blank and the declared options' usage. */
    juce::String getUsageLine();

    /** The main window's defaults; the product's constructor changes them. */
    vice::WindowOptions& getWindowOptions() noexcept { return windowOptions; }

    /** The settings file, null before initialise created it and after shut-down deleted it. */
    settings::SettingsFile* getSettingsFile() const noexcept { return settingsFile.get(); }

    /** The control centre (owned), null before initialise created it and after shut-down deleted it.
        Any thread. */
    control::ControlCenter* getControlCenter() const noexcept { return controlCenter.get(); }

    /** The focus notifier registry, null outside initialise and shut-down. */
    lube::FocusNotifierRegistry* getFocusNotifierRegistry() const noexcept { return focusNotifiers.get(); }

    /** The alias translator the product set, or null. */
    control::AliasTranslator* getAliasTranslator() const noexcept { return aliasTranslator; }

    /** Sets the alias translator (not owned). */
    void setAliasTranslator (control::AliasTranslator* translator) noexcept { aliasTranslator = translator; }

    /** Saves the settings file now when it has unsaved changes; false without a settings file or when
        the write failed. */
    bool saveSettings();

    // Hooks ------------------------------------------------------------------------------------------

    /** The name with stage, a blank and the version text. */
    virtual juce::String getFullName();
    /** The identifier of the update check; empty (no check) here. */
    virtual juce::String getUpdateApplicationId();
    /** The address of the update service the check asks; empty (no check) here. */
    virtual juce::String getUpdateEndpoint();
    /** The company name. */
    virtual juce::String getCompanyName();
    /** The user application-data folder with a child named after the company. */
    virtual juce::File getSettingsFolder();
    /** The settings folder's child named after the application in lower case, extension "settings". */
    virtual juce::File getSettingsFilePath();
    /** Empty here. */
    virtual juce::String getTitleSuffix();
    /** The full name (and the suffix) with the CordelRequirements feature, else the short title. */
    virtual juce::String getWindowTitle();
    /** Empty here. */
    virtual juce::String getHelpDetails();
    /** The full name, the copyright notice, an empty line, the usage line and the details when any. */
    virtual juce::String getHelpText();
    /** Empty here. */
    virtual juce::String getShortTitle();
    /** False here; true makes runApplication allow one instance per user. */
    virtual bool isSingleInstance();
    /** Nothing here; the command line of a later start (its arguments joined, those with blanks or quotes
        quoted). */
    virtual void anotherInstanceStarted (const juce::String& commandLine);
    /** False here. */
    virtual bool skipsContentInstalledHook();
    /** A file that names nothing here. */
    virtual juce::File getUserDataFolder();
    /** Declares the terminal flags "help" (-h) and "usage" (-u) and the list "arguments" of any length. */
    virtual void declareOptions (CommandLineParser& parser);
    /** Runs the program once the command line is parsed; the product calls runApplication. */
    virtual int run (const lube::Properties& options, const lube::Values& arguments) = 0;
    /** The main window's content; null here. */
    virtual juce::Component* createEditor (vice::KioskController* kiosk, juce::DocumentWindow* window);
    /** A settings file on an empty command-line option set at getSettingsFilePath. */
    virtual settings::SettingsFile* createSettings();
    /** Nothing here. */
    virtual void beforeSettings();
    /** Nothing here. */
    virtual void displayScaleChanged (double scale);
    /** Null here. */
    virtual juce::MenuBarModel* getMenuBarModel();
    /** Null here. */
    virtual juce::Component* getWindowBar();
    /** Null here. */
    virtual juce::Component* getSplashComponent();
    /** Nothing here. */
    virtual void contentInstalled();
    /** Nothing here; called when the settings file did not exist at start. */
    virtual void firstLaunch();
    /** Nothing here. */
    virtual void mainWindowShown();
    /** Nothing here; called after the shell's settings provider was added. */
    virtual void registerSettingsPages();
    /** Nothing here; called after the first settings load. */
    virtual void settingsLoaded();
    /** Nothing here. */
    virtual void editorCreated();
    /** False here; true means save the settings now. */
    virtual bool settingChanged (int id);
    /** Null here. */
    virtual settings::SettingsUpgrader* getSettingsUpgrader();
    /** True here. */
    virtual bool quitRequested (bool flag);
    /** Nothing here; called after the quit was passed to JUCE. */
    virtual void quitting();
    /** Nothing here; called when the display went away, after the settings were saved and before the
        immediate exit (no destructor runs): finishes what must not be cut short and needs no X. The thread
        that met the broken connection. */
    virtual void displayLost();
    /** Null here. */
    virtual juce::KeyListener* getMainWindowKeyListener();
    /** Nothing here. */
    virtual void userIdentified (const juce::String& userName, const juce::String& email);
    /** Nothing here. */
    virtual void toggleAuxiliaryWindow();
    /** False here. */
    virtual bool isAuxiliaryWindowVisible();
    /** 0 here; anything else stops the main-window initialise. */
    virtual int initialise();
    /** Nothing here. */
    virtual void shutdown();

private:
    friend class MainWindowApplication;
    friend class InvisibleApplication;

    /** -1 to go on (first, or no check possible), else the exit code of a start that ends here. */
    int claimSingleInstance();

    vice::WindowOptions windowOptions;
    Application* application = nullptr;
    juce::String name;
    juce::String companyName;
    juce::String applicationId;
    juce::String trackingId;
    juce::URL firstWebAddress;
    juce::URL secondWebAddress;
    ProgramVersion version;
    juce::StringArray arguments;
    std::unique_ptr<control::ControlCenter> controlCenter;
    control::AliasTranslator* aliasTranslator = nullptr;
    std::unique_ptr<settings::SettingsFile> settingsFile;
    std::unique_ptr<SingleInstance> singleInstance;
    // Declared last so that a program destroyed without shut-down deletes in shut-down's order too.
    std::unique_ptr<lube::FocusNotifierRegistry> focusNotifiers;

    JUCE_LEAK_DETECTOR (Program)
};

/** The JUCE application object of a program: answers JUCE's questions from the program and defers an
    accepted quit request to a later turn of the message loop. Message thread. */
class Program::Application : public juce::JUCEApplication, private juce::AsyncUpdater
{
public:
    explicit Application (Program& program);
    ~Application() override;

    /** The program's name. */
    const juce::String getApplicationName() override;
    /** The version text with the architecture. */
    const juce::String getApplicationVersion() override;
    /** True: JUCE does not look for another instance; the program's own single-instance layer does. */
    bool moreThanOneInstanceAllowed() override;
    /** Tells the program. */
    void anotherInstanceStarted (const juce::String& commandLine) override;
    /** Asks the program's quitRequested (false); an accepted quit completes later, never inside. */
    void systemRequestedQuit() override;
    /** Sets the main window's title, when there is a window. */
    virtual void setMainWindowTitle (const juce::String& title);
    /** Passes the pending quit to JUCE (ending the loop), then calls the program's quitting. */
    virtual void performDeferredQuit();

    /** The program. */
    Program& getProgram() const noexcept { return program; }

protected:
    /** From now on SIGTERM and SIGHUP quit the application as a keyboard break does, through the whole
        shut-down. Called first by initialise. */
    void listenForQuitSignals();

    Program& program;
    bool pendingQuitFlag = false;

private:
    std::unique_ptr<QuitSignals> quitSignals;

    void handleAsyncUpdate() override;
};

/** The normal application: settings, control centre, main window and update check. Each step is a
    virtual operation; those of the controller factory, the update notifier and the second worker do
    nothing yet. Message thread. */
class Program::MainWindowApplication : public Program::Application
{
public:
    class Window;

    explicit MainWindowApplication (Program& program);
    ~MainWindowApplication() override;

    /** The start-up sequence (the JUCE command-line text is not used). */
    void initialise (const juce::String& commandLine) override;
    /** Deletes the window, stops the workers and shuts the program down; nothing while initialising. */
    void shutdown() override;
    /** Sets the main window's title, when there is a window. */
    void setMainWindowTitle (const juce::String& title) override;

    /** The main window, or null. */
    Window* getMainWindow() const noexcept { return window.get(); }

protected:
    /** Creates the slow and the fast blink clock (JUCE deletes them at shut-down). */
    virtual void createBlinkClocks();
    /** Gives the controller factory the settings folder. Nothing here. */
    virtual void setControllerFolder (const juce::File& folder) { juce::ignoreUnused (folder); }
    /** Creates the program's control centre and registers this application's commands with it (the
        application is their target). */
    virtual void createControlCenter();
    /** Adds the shell's settings provider (ids 0 to 7) to the settings. */
    virtual void addSettingsProvider();
    /** Destroys the shell's settings provider once initialise is done. */
    virtual void removeSettingsProvider();
    /** Limits a resizable window's maximum size to the largest display size. */
    virtual void limitWindowToDisplays();
    /** Creates the main window with the editor. */
    virtual void createMainWindow();
    /** Hides the splash component, when one is still there, and shows the main window. */
    virtual void showMainWindow();
    /** Clears the window's content and deletes the window. */
    virtual void deleteMainWindow();
    /** Creates and starts the update notifier for the identifier, when the program names an update
        service. */
    virtual void startUpdateNotifier (const juce::String& updateId);
    /** Stops and deletes the update notifier (a question under way ends at once). */
    virtual void stopWorkers();

    juce::Component::SafePointer<juce::Component> splash;

private:
    std::unique_ptr<Window> window;
    std::unique_ptr<settings::SettingsProvider> settingsProvider;
    std::unique_ptr<UpdateNotifier> updateNotifier;
    std::unique_ptr<DisplayLossExit> displayLoss;
    std::unique_ptr<vice::XEventQueueWaker> eventQueueWaker;
};

/** Settings and the program's own hooks, without a window. Message thread. */
class Program::InvisibleApplication : public Program::Application
{
public:
    explicit InvisibleApplication (Program& program);

    /** Creates the settings file, then calls the program's initialise (its result is not examined). */
    void initialise (const juce::String& commandLine) override;
    /** Calls the program's shutdown, then deletes the settings. */
    void shutdown() override;
};

} // namespace program
