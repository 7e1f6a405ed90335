/*
 * Takes a program from its C arguments to its exit code. run reads the arguments, parseCommandLine
 * answers help and usage itself or calls the product's own run hook, and that hook calls
 * runApplication, which settles the single-instance claim and the display before JUCE's message
 * loop starts. The loop drives one application object, whose initialise and shutdown call the
 * product's hooks in a fixed order around the shared settings file and control centre.
 * startInsideHost repeats the windowed start-up without a loop, so a change of order in one
 * belongs in the other too.
 */
#include "program/Program.h"

#include "program/DisplayCheck.h"
#include "program/DisplayLossExit.h"
#include "program/MainWindow.h"
#include "program/ProgramBuildYear.h"
#include "program/ProgramSettingsProvider.h"
#include "program/QuitSignals.h"
#include "program/SingleInstance.h"
#include "program/UpdateNotifier.h"

#include "control/ControlCenter.h"

#include "settings/CmdLineOptions.h"
#include "settings/ProductFeatures.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsLocation.h"
#include "settings/SettingsUpgrader.h"

#include "foundation/lube/FocusNotifierRegistry.h"
#include "foundation/sys/AtomicImpl.h"
#include "foundation/vice/FastBlinker.h"
#include "foundation/vice/SlowBlinker.h"
#include "foundation/vice/WindowUtilities.h"
#include "foundation/vice/XEventQueueWaker.h"

#include <atomic>
#include <iostream>
#include <vector>

namespace program
{

namespace program_detail
{
    // Atomic because getInstance may be called on other threads while the main thread's
    // constructor or destructor changes it.
    static std::atomic<Program*> currentProgram{nullptr};

    // The application object runApplication chose, handed to JUCE through its create-instance function.
    static Program::Application* applicationToCreate = nullptr;

    // Gives the application away once: the pointer is null afterwards, so runApplication can tell
    // an application JUCE took, and will delete, from one it never asked for.
    static juce::JUCEApplicationBase* createChosenApplication()
    {
        return std::exchange (applicationToCreate, nullptr);
    }

    // The year this program was built in, taken when the build was configured: the compiler's __DATE__
    // would survive in a cached object from an earlier year.
    static juce::String buildYear()
    {
        return juce::String (programBuildYear);
    }

    constexpr int kLaunchCountSettingId = 6;
} // namespace program_detail

Program::Program (const juce::String& programName, const juce::String& company, const juce::String& appId,
                  const juce::String& tracking, const ProgramVersion& programVersion, const juce::URL& first,
                  const juce::URL& second)
    : name (programName), companyName (company), applicationId (appId), trackingId (tracking),
      firstWebAddress (first), secondWebAddress (second), version (programVersion)
{
    // The last program constructed wins. This is the base constructor, so a getInstance at this
    // moment finds a program whose derived part is not built yet.
    program_detail::currentProgram = this;
}

Program::~Program()
{
    // Clears the pointer only if it still names this program: with A built and then B, destroying
    // A finds B there and leaves it. The local copy is needed because a failed exchange writes the
    // value it found into it.
    auto* expected = this;
    program_detail::currentProgram.compare_exchange_strong (expected, nullptr);
}

Program* Program::getInstance() noexcept
{
    return program_detail::currentProgram.load();
}

//==============================================================================
int Program::run (int argc, const char* const* argv)
{
    // Reference counts change from the first parsed argument on (an input list's streams), so the table
    // of atomic operations exists for the whole run; a caller that made one keeps it.
    const bool ownsAtomics = sys::getAtomicImpl() == nullptr;
    if (ownsAtomics)
        sys::createAtomicImpl();

    juce::StringArray args;

    for (int i = 0; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    const int result = parseCommandLine (args);

    if (ownsAtomics)
        sys::deleteAtomicImpl();
    return result;
}

int Program::parseCommandLine (const juce::StringArray& args)
{
    // Stored before parsing because the usage line and the help text take the executable's name
    // from argument 0, even for a command line that is rejected.
    arguments = args;

    lube::Properties options;
    lube::Values values;
    CommandLineParser parser;
    // declareOptions is virtual, so the product's own options are known before parsing starts.
    declareOptions (parser);

    // A bad command line is a failure: the exit code says so (0 would report success to the caller).
    if (!parser.parse (arguments, options, values))
    {
        std::cout << "Error: Bad command line.\n" << std::endl << getUsageLine() << std::endl;
        return 1;
    }

    lube::Value given;

    // Tested before help, so when both flags are set the usage line alone is printed.
    if (options.getProperty ("usage", given) && given.getBool())
    {
        std::cout << getUsageLine() << std::endl;
        return 0;
    }

    if (options.getProperty ("help", given) && given.getBool())
    {
        std::cout << getHelpText() << std::endl;
        return 0;
    }

    // This overload is the product's hook, not run (argc, argv); its result becomes the exit code.
    return run (options, values);
}

std::unique_ptr<Program::Application> Program::createApplication (int kind)
{
    if (kind == mainWindowApplication)
        return std::make_unique<MainWindowApplication> (*this);
    if (kind == invisibleApplication)
        return std::make_unique<InvisibleApplication> (*this);
    // storedApplication has no class of its own and ends here like an unknown kind; for it
    // runApplication uses the pointer from setApplication.
    return {};
}

int Program::runApplication (int kind)
{
    // The claim comes before the display check, so a start that only hands over its arguments
    // needs no display. It also comes before the working directory changes, because
    // claimSingleInstance resolves relative names against the caller's folder.
    if (isSingleInstance())
    {
        if (const int handedOver = claimSingleInstance(); handedOver >= 0)
        {
            // JUCE never saw a stored application on this path, so it is deleted here; exchanging
            // the pointer for null keeps getApplication from returning a dead object.
            delete std::exchange (application, nullptr);
            return handedOver;
        }
    }

    // Every application but the invisible one shows windows.
    if (kind != invisibleApplication && !canOpenDisplay())
    {
        const auto display = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});
        std::cerr << name << " cannot show its window: the display "
                  << (display.isEmpty() ? juce::String ("(DISPLAY is not set)") : display.quoted())
                  << " could not be opened." << std::endl;
        delete std::exchange (application, nullptr);
        singleInstance.reset();
        return 1;
    }

    // release passes ownership to the raw pointer, because JUCE will delete the object. Other
    // kinds keep what setApplication stored, and a null pointer ends the run with 1 below.
    if (kind == mainWindowApplication || kind == invisibleApplication)
        application = createApplication (kind).release();

    if (application == nullptr)
        return 1;

    // createInstance is a plain function pointer and can carry no object, so the choice travels
    // through applicationToCreate. Both must be set before runJuceMain.
    juce::JUCEApplicationBase::createInstance = &program_detail::createChosenApplication;
    program_detail::applicationToCreate = application;

    getExecutableFolder().setAsCurrentWorkingDirectory();
    const int result = runJuceMain (arguments);

    // JUCE deleted the application after its shutdown; one it never created is ours to delete.
    delete std::exchange (program_detail::applicationToCreate, nullptr);
    // By now the object is deleted on either path, so the plain pointer is cleared too.
    application = nullptr;
    singleInstance.reset();
    return result;
}

int Program::claimSingleInstance()
{
    // The application identifier names the instance; the program's name takes its place when the
    // identifier is empty.
    singleInstance = std::make_unique<SingleInstance> (applicationId.isNotEmpty() ? applicationId : name);

    // The running instance has another working folder: names relative to ours reach it whole.
    juce::StringArray handed;
    const auto here = juce::File::getCurrentWorkingDirectory();
    // Starts at 1 because argument 0 is the executable itself.
    for (int i = 1; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        // Only an argument that names something existing here is rewritten: started in /home/me
        // with "song.mid" and "-x", the list becomes "/home/me/song.mid" and "-x". Options,
        // absolute paths and words that match no file pass unchanged.
        const bool relativeName = argument.isNotEmpty() && !juce::File::isAbsolutePath (argument) &&
                                  !argument.startsWithChar ('-') && here.getChildFile (argument).exists();
        handed.add (relativeName ? here.getChildFile (argument).getFullPathName() : argument);
    }

    switch (singleInstance->claim (handed))
    {
    // singleInstance stays alive for the run: listenForOtherInstances uses it, and runApplication
    // resets it after the loop.
    case SingleInstance::Claim::first:
        return -1;
    case SingleInstance::Claim::handedOver:
        singleInstance.reset();
        return 0;
    case SingleInstance::Claim::failed:
        singleInstance.reset();
        std::cerr << name << " is already running, but it did not take the arguments." << std::endl;
        return 1;
    case SingleInstance::Claim::unavailable:
        break;
    }

    // Without a safe place for the lock the program runs unchecked; the library's lock still stops a
    // second engine.
    singleInstance.reset();
    return -1;
}

void Program::listenForOtherInstances()
{
    // Null when the product allows several instances or when the claim was unavailable; there is
    // then nothing to listen to.
    if (singleInstance != nullptr)
        singleInstance->listen ([this] (const juce::StringArray& others)
                                { anotherInstanceStarted (SingleInstance::joinCommandLine (others)); });
}

int Program::runJuceMain (const juce::StringArray& args)
{
    // The texts must stay in storage until JUCE's main returns, since argv only points into them.
    std::vector<std::string> storage;
    storage.reserve (static_cast<size_t> (args.size()));

    for (const auto& argument : args)
        storage.emplace_back (argument.toStdString());

    // Filled once storage is complete: if storage grew afterwards, its strings could move and
    // leave these pointers dangling.
    std::vector<const char*> argv;
    for (const auto& text : storage)
        argv.push_back (text.c_str());
    // By C convention a null ends the array and is left out of the count: three arguments give
    // four entries and a count of 3.
    argv.push_back (nullptr);

    return juce::JUCEApplicationBase::main (static_cast<int> (storage.size()), argv.data());
}

void Program::shutdownProgram()
{
    if (settingsFile != nullptr)
    {
        // The upgrader gets the properties before the write, so what it changes there can still go
        // into this save.
        if (auto* upgrader = getSettingsUpgrader())
            upgrader->beforeSave (settingsFile->getPropertiesFile());

        // A failure is only logged, because the shut-down must go on to release the rest.
        if (const auto saved = settingsFile->saveIfNeeded(); saved.failed())
            juce::Logger::writeToLog ("The settings could not be saved: " + saved.getErrorMessage());
    }

    // The hook still finds the settings, the control centre and the focus notifiers. The save
    // above has already run, so it does not cover a setting that the hook changes.
    shutdown();

    focusNotifiers.reset();
    settingsFile.reset();
    controlCenter.reset();
}

//==============================================================================
juce::String Program::getNameWithStage() const
{
    const auto stage = version.stageName (false);
    return stage.isEmpty() ? name : name + " " + stage;
}

juce::String Program::getCopyrightNotice() const
{
    return "Copyright " + program_detail::buildYear() + " " + companyName;
}

juce::URL Program::getWebAddress (bool second) const
{
    // The address itself is the key for the translation, so a language file can lead to another
    // page; without an entry the address comes back as it was.
    const auto& address = second ? secondWebAddress : firstWebAddress;
    return juce::URL (juce::translate (address.toString (true)));
}

juce::File Program::getExecutableFile() const
{
    // StringArray gives an empty string for an index out of range, so a program without arguments
    // reaches the fallback below.
    const auto path = arguments[0];

    if (path.isEmpty())
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile);

    // A name without a folder was found on the PATH, not in the working folder: the kernel knows where.
    if (!path.containsChar ('/'))
    {
        const juce::File running ("/proc/self/exe");
        return running.isSymbolicLink() ? running.getLinkedTarget()
                                        : juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    }

    // A relative path with a slash counts from the working directory: "bin/tool" in /opt/app gives
    // /opt/app/bin/tool.
    return juce::File::isAbsolutePath (path) ? juce::File (path)
                                             : juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

juce::File Program::getExecutableFolder() const
{
    return getExecutableFile().getParentDirectory();
}

juce::File Program::getResourcesFolder() const
{
    // An executable /opt/app/bin/tool gives /opt/app/Resources, a sibling of the folder it lies
    // in.
    return getExecutableFolder().getParentDirectory().getChildFile ("Resources");
}

juce::String Program::getUsageLine()
{
    // A fresh parser makes this independent of any earlier parse, so it also serves after a
    // command line was rejected.
    CommandLineParser parser;
    declareOptions (parser);

    juce::String line = getExecutableFile().getFileName() + " ";
    parser.appendUsage (line);
    return line;
}

bool Program::saveSettings()
{
    // Also called when the display is lost; the null test covers a loss that comes after
    // shutdownProgram deleted the settings.
    return settingsFile != nullptr && settingsFile->saveIfNeeded().wasOk();
}

//==============================================================================
juce::String Program::getFullName()
{
    return getNameWithStage() + " " + version.toString (false, false, true);
}

// An update check starts only when both this and getUpdateEndpoint return something, so a product
// must override the two together.
juce::String Program::getUpdateApplicationId()
{
    return {};
}
juce::String Program::getUpdateEndpoint()
{
    return {};
}

juce::String Program::getCompanyName()
{
    return companyName;
}

juce::File Program::getSettingsFolder()
{
    return settings::SettingsLocation::getSettingsFolder (getCompanyName());
}

juce::File Program::getSettingsFilePath()
{
    return settings::SettingsLocation::getSettingsFilePath (getSettingsFolder(), name);
}

juce::String Program::getTitleSuffix()
{
    return {};
}

juce::String Program::getWindowTitle()
{
    // With the feature, a full name "Tool 1.2" and a suffix "Demo" give "Tool 1.2 (Demo)". Without
    // it the suffix is not asked for.
    if (!getProductFeatures().cordelRequirements)
        return getShortTitle();

    auto title = getFullName();
    const auto suffix = getTitleSuffix();

    if (suffix.isNotEmpty())
        title << " (" << suffix << ")";

    return title;
}

juce::String Program::getHelpDetails()
{
    return {};
}

juce::String Program::getHelpText()
{
    juce::String text;
    text << getFullName() << "\n" << getCopyrightNotice() << "\n";
    text << "\n";
    text << getUsageLine() << "\n";

    const auto details = getHelpDetails();

    if (details.isNotEmpty())
        text << "\n" << details << "\n";

    return text;
}

juce::String Program::getShortTitle()
{
    return {};
}
bool Program::isSingleInstance()
{
    return false;
}
void Program::anotherInstanceStarted (const juce::String&) {}
bool Program::skipsContentInstalledHook()
{
    return false;
}
juce::File Program::getUserDataFolder()
{
    return {};
}

// An override that adds options should call this one as well: parseCommandLine looks for "help"
// and "usage" by name, and the usage line is made from the same declarations.
void Program::declareOptions (CommandLineParser& parser)
{
    parser.addTerminalFlag ("help", "help", 'h');
    parser.addTerminalFlag ("usage", "usage", 'u');
    parser.addArgumentList ("arguments", 0, 0);
}

juce::Component* Program::createEditor (vice::KioskController*, juce::DocumentWindow*)
{
    return nullptr;
}

// The caller takes ownership and uses the object at once, so an override must return a new object
// and never null.
settings::SettingsFile* Program::createSettings()
{
    return new settings::SettingsFile (settings::CmdLineOptions(), getSettingsFilePath());
}

// Runs before createSettings, so an override cannot use the settings file yet.
void Program::beforeSettings() {}
void Program::displayScaleChanged (double) {}
// startInsideHost puts the result into a unique_ptr, so for that path an override must return an
// object it gives up.
juce::MenuBarModel* Program::getMenuBarModel()
{
    return nullptr;
}
juce::Component* Program::getWindowBar()
{
    return nullptr;
}
// The application keeps only a weak pointer to the component and hides it when the main window
// appears; deleting it stays with the product.
juce::Component* Program::getSplashComponent()
{
    return nullptr;
}
void Program::contentInstalled() {}
void Program::firstLaunch() {}
void Program::mainWindowShown() {}
void Program::displayLost() {}
void Program::registerSettingsPages() {}
void Program::settingsLoaded() {}
void Program::editorCreated() {}
bool Program::settingChanged (int)
{
    return false;
}
settings::SettingsUpgrader* Program::getSettingsUpgrader()
{
    return nullptr;
}
// False drops the request before anything is deferred; a later request asks again.
bool Program::quitRequested (bool)
{
    return true;
}
void Program::quitting() {}
juce::KeyListener* Program::getMainWindowKeyListener()
{
    return nullptr;
}
void Program::userIdentified (const juce::String&, const juce::String&) {}
void Program::toggleAuxiliaryWindow() {}
bool Program::isAuxiliaryWindowVisible()
{
    return false;
}
// Called when the settings file object exists, but before the windowed and hosted start-ups load
// it or create the focus notifiers and the control centre, so an override cannot count on these.
int Program::initialise()
{
    return 0;
}
void Program::shutdown() {}

//==============================================================================
Program::Application::Application (Program& owner) : program (owner) {}

Program::Application::~Application()
{
    // A quit still pending would otherwise call handleAsyncUpdate on an object that is being
    // destroyed.
    cancelPendingUpdate();
}

void Program::Application::listenForQuitSignals()
{
    quitSignals = std::make_unique<QuitSignals>();
}

const juce::String Program::Application::getApplicationName()
{
    return program.getName();
}

const juce::String Program::Application::getApplicationVersion()
{
    return program.getVersion().toString (false, false, true);
}

bool Program::Application::moreThanOneInstanceAllowed()
{
    // JUCE's own check on Linux finds the other instance but cannot hand it the arguments.
    return true;
}

void Program::Application::anotherInstanceStarted (const juce::String& commandLine)
{
    program.anotherInstanceStarted (commandLine);
}

void Program::Application::systemRequestedQuit()
{
    // This JUCE's quit request carries no flag: the operating system's request, the quit command and the
    // window's close button all pass false.
    constexpr bool flag = false;

    if (!program.quitRequested (flag))
        return;

    pendingQuitFlag = flag;
    // Requests repeated before the update arrives merge into one, so quit and quitting run once,
    // though quitRequested was asked each time.
    triggerAsyncUpdate();
}

void Program::Application::setMainWindowTitle (const juce::String&) {}

void Program::Application::performDeferredQuit()
{
    // quit only asks the loop to end, so quitting still runs inside the loop, before shutdown
    // takes anything down.
    quit();
    program.quitting();
}

void Program::Application::handleAsyncUpdate()
{
    performDeferredQuit();
}

//==============================================================================
Program::MainWindowApplication::MainWindowApplication (Program& owner) : Application (owner) {}

// Defined here because the unique_ptr members need the complete types, which the header only
// declares.
Program::MainWindowApplication::~MainWindowApplication() = default;

void Program::MainWindowApplication::setMainWindowTitle (const juce::String& title)
{
    if (window != nullptr)
        window->setName (title);
}

void Program::MainWindowApplication::createBlinkClocks()
{
    vice::SlowBlinker::getInstance();
    vice::FastBlinker::getInstance();
}

void Program::MainWindowApplication::createControlCenter()
{
    program.controlCenter = std::make_unique<control::ControlCenter>();
    program.controlCenter->registerApplicationCommands (*this);
}

void Program::MainWindowApplication::addSettingsProvider()
{
    // The settings file is given a reference, so the object is held in a member that lives through
    // both loads in initialise.
    settingsProvider = std::make_unique<ProgramSettingsProvider> (program.windowOptions, program.version);
    program.settingsFile->addProvider (*settingsProvider);
}

void Program::MainWindowApplication::removeSettingsProvider()
{
    settingsProvider.reset();
}

void Program::MainWindowApplication::limitWindowToDisplays()
{
    auto& options = program.windowOptions;

    if (!options.resizable)
        return;

    // Zero at first, so a size that the call leaves unset fails the test below.
    int32_t width = 0, height = 0;
    vice::getLargestDisplaySize (width, height);

    // Without a display keep the described maximum rather than a zero one.
    if (width > 0 && height > 0)
    {
        options.maximumSize.width = width;
        options.maximumSize.height = height;
    }
}

void Program::MainWindowApplication::createMainWindow()
{
    window = std::make_unique<Window> (program);
}

void Program::MainWindowApplication::showMainWindow()
{
    // Null when there was no splash or when it has been deleted since, as a SafePointer follows
    // the component's life.
    if (splash != nullptr)
        splash->setVisible (false);

    if (window != nullptr)
        window->setVisible (true);
}

void Program::MainWindowApplication::deleteMainWindow()
{
    if (window == nullptr)
        return;

    // The content goes while the window still exists. shutdown calls this before the settings and
    // the control centre are deleted, so the editor can still reach both while it closes.
    window->clearContentComponent();
    window.reset();
}

void Program::MainWindowApplication::initialise (const juce::String&)
{
    listenForQuitSignals();
    program.listenForOtherInstances();
    createBlinkClocks();
    splash = program.getSplashComponent();
    setControllerFolder (program.getSettingsFolder());
    program.beforeSettings();

    program.settingsFile.reset (program.createSettings());
    auto& settingsFile = *program.settingsFile;

    bool upgraded = false;

    // The upgrade comes before the first load, so the load works on upgraded properties.
    if (auto* upgrader = program.getSettingsUpgrader())
        upgraded = upgrader->upgrade (settingsFile.getPropertiesFile());

    // Asked before the saves below can create the file; after them a first start would look like a
    // later one.
    const bool fileExisted = settingsFile.settingsFileExists();

    // Saved before the initialise hook, so the upgrade is kept even if that hook stops the start.
    // A first start writes nothing here.
    if (upgraded && fileExisted)
        settingsFile.saveIfNeeded();

    if (program.initialise() != 0)
    {
        // No window, control centre or provider has been made on this path, so getMainWindow stays
        // null and deleteMainWindow has nothing to do.
        splash = nullptr;
        return;
    }

    program.focusNotifiers = std::make_unique<lube::FocusNotifierRegistry>();
    createControlCenter();

    addSettingsProvider();
    program.registerSettingsPages();

    // The first of two loads comes before the window, so settingsLoaded, the launch count and the
    // size limit follow a completed load.
    settingsFile.load (false, false);
    program.settingsLoaded();

    if (settingsFile.hasSetting (program_detail::kLaunchCountSettingId))
    {
        // Counts this start: a stored 4 becomes 5.
        const int launches = settingsFile.getValue (program_detail::kLaunchCountSettingId).getInt();
        settingsFile.setValue (program_detail::kLaunchCountSettingId, settings::PropertyValue (launches + 1));
    }

    limitWindowToDisplays();
    createMainWindow();
    // The second load and the notice of all settings come once the window exists but before it is
    // shown, so their effects are in place when it appears.
    settingsFile.load (true, true);
    settingsFile.sendAllSettingChanged();
    showMainWindow();
    // From now on a display that goes away ends the run with the settings saved, not with Xlib's exit.
    displayLoss = std::make_unique<DisplayLossExit> (
        [this]
        {
            program.saveSettings();
            program.displayLost();
        });
    // The editor's OpenGL swaps may leave input events in Xlib's queue, unseen by the message loop.
    eventQueueWaker = std::make_unique<vice::XEventQueueWaker>();

    if (!fileExisted)
        program.firstLaunch();

    program.mainWindowShown();

    // A first start without the feature skips this save, so the step does not create the file.
    if (fileExisted || getProductFeatures().cordelRequirements)
        settingsFile.saveIfNeeded();

    if (const auto updateId = program.getUpdateApplicationId(); updateId.isNotEmpty())
        startUpdateNotifier (updateId);

    removeSettingsProvider();
}

Program::HostedStart Program::startInsideHost()
{
    HostedStart started;
    beforeSettings();

    settingsFile.reset (createSettings());
    auto& file = *settingsFile;

    bool upgraded = false;
    if (auto* upgrader = getSettingsUpgrader())
        upgraded = upgrader->upgrade (file.getPropertiesFile());

    const bool fileExisted = file.settingsFileExists();
    if (upgraded && fileExisted)
        file.saveIfNeeded();

    started.result = initialise();
    // The settings file stays in place, but menuBar and updateNotifier are null and there is no
    // control centre, so the caller must test result first.
    if (started.result != 0)
        return started;

    focusNotifiers = std::make_unique<lube::FocusNotifierRegistry>();
    controlCenter = std::make_unique<control::ControlCenter>();

    // A local here, where the windowed start uses a member: it lives until this function returns,
    // past both loads.
    auto settingsProvider = std::make_unique<ProgramSettingsProvider> (windowOptions, version);
    file.addProvider (*settingsProvider);
    registerSettingsPages();

    file.load (false, false);
    settingsLoaded();
    started.menuBar.reset (getMenuBarModel());

    file.load (true, true);
    file.sendAllSettingChanged();

    // firstLaunch and mainWindowShown are called although no window was made, so overrides must
    // not take one for granted.
    if (!fileExisted)
        firstLaunch();
    mainWindowShown();

    if (fileExisted || getProductFeatures().cordelRequirements)
        file.saveIfNeeded();

    if (const auto updateId = getUpdateApplicationId(); updateId.isNotEmpty())
        if (const auto endpoint = getUpdateEndpoint(); endpoint.isNotEmpty())
        {
            started.updateNotifier = std::make_unique<UpdateNotifier> (file, endpoint);
            started.updateNotifier->start (updateId, version.toString (true, false, false));
        }
    return started;
}

void Program::MainWindowApplication::startUpdateNotifier (const juce::String& updateId)
{
    const auto endpoint = program.getUpdateEndpoint();
    auto* settingsFile = program.getSettingsFile();
    if (endpoint.isEmpty() || settingsFile == nullptr)
        return;

    updateNotifier = std::make_unique<UpdateNotifier> (*settingsFile, endpoint);
    // Set before start, so the notifier knows the window from the beginning; the hosted start has
    // none to give.
    updateNotifier->setMainWindow (window.get());
    updateNotifier->start (updateId, program.getVersion().toString (true, false, false));
}

void Program::MainWindowApplication::stopWorkers()
{
    updateNotifier.reset();
}

void Program::MainWindowApplication::shutdown()
{
    if (isInitialising())
        return;

    deleteMainWindow();
    // The notifier was given a reference to the settings file, so it must be gone before
    // shutdownProgram deletes that file.
    stopWorkers();
    program.shutdownProgram();
    eventQueueWaker.reset();
    // Goes last, so a display that breaks during the steps above is still met by the callback set
    // in initialise.
    displayLoss.reset();
}

//==============================================================================
Program::InvisibleApplication::InvisibleApplication (Program& owner) : Application (owner) {}

void Program::InvisibleApplication::initialise (const juce::String&)
{
    listenForQuitSignals();
    program.listenForOtherInstances();
    // Built directly, so an override of createSettings has no effect here, and this path neither
    // upgrades nor loads the settings itself.
    program.settingsFile =
        std::make_unique<settings::SettingsFile> (settings::CmdLineOptions(), program.getSettingsFilePath());
    program.initialise();
}

void Program::InvisibleApplication::shutdown()
{
    // The hook runs while the settings file still exists. No save is called here, so an override
    // that changes settings should save them itself.
    program.shutdown();
    program.settingsFile.reset();
}

} // namespace program
