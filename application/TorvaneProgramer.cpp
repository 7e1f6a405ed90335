#include "application/TorvaneProgramer.h"

#include "application/ComponentHolder.h"
#include "application/ControllerBindings.h"
#include "application/ControllerSettings.h"
#include "application/PreferencesWindow.h"
#include "application/SettingsPages.h"
#include "application/TorvaneMenuBar.h"

#include "program/MessageMemoryPoolFactory.h"
#include "program/ProgramAccessors.h"
#include "program/SingleInstance.h"

#include "audio/CachedMemoryPool.h"
#include "audio/Recorder.h"
#include "control/ControlCenter.h"
#include "control/ControllerInfo.h"
#include "dsp/Backend.h"
#include "engine/graph/TesselAudioIO.h"
#include "engine/session/Osc.h"
#include "engine/session/Session.h"
#include "engine/session/VstMidi.h"
#include "mapping/controllers/BuiltinDocuments.h"
#include "mapping/controllers/ControllerFactory.h"
#include "mapping/keyboard/KeyboardControllerList.h"
#include "mapping/keyboard/KeyboardPresetRegistry.h"
#include "audio/AnalysisTables.h"
#include "midi/MappingPresetRegistration.h"
#include "midi/MidiControllerList.h"
#include "midi/MidiPresetRegistry.h"
#include "midi/MidiSetup.h"
#include "midi/MidiSetupComponent.h"
#include "mididevices/MidiDeviceLayer.h"
#include "mididevices/MidiInputs.h"
#include "osc/Server.h"
#include "settings/Analytics.h"
#include "settings/CrashHandler.h"
#include "settings/Machine.h"
#include "settings/ProductFeatures.h"
#include "settings/Setting.h"
#include "settings/SettingsFile.h"
#include "sharing/ServiceManager.h"
#include "skin/layout/LayoutManager.h"
#include "skin/style/ColourIdProviders.h"
#include "skin/style/LookAndFeelCatalog.h"
#include "skin/style/TvnLookAndFeel.h"
#include "video/core/Core.h"

#include "foundation/sys/FileWatchService.h"
#include "foundation/vice/MessageMemoryFactory.h"

#include <algorithm>
#include <mutex>

namespace torvane_program
{

namespace programer_detail
{
    // Start-up and shut-down steps of services in other layers, each called at its place in the order.

    /** The BPM detector's analysis tables. */
    void initialiseBpmAnalysisTables()
    {
        brio::initialiseAnalysisTables();
    }
    void releaseBpmAnalysisTables()
    {
        brio::releaseAnalysisTables();
    }

    /** The MIDI and keyboard mapping presets, and the mapping singletons they leave. */
    void registerMappingPresets()
    {
        torvane_engine::registerMappingPresets();
        torvane_engine::MidiSettings::setSetupComponentFactory (
            &midi::MidiSetupComponent::createWithHelpLink);
    }
    void deleteMappingSingletons()
    {
        torvane_engine::MidiSettings::setSetupComponentFactory ({});
        torvane_engine::deleteMappingSingletons();
    }

    /** The MIDI set-up, one controller mapping per MIDI device; it goes before the MIDI inputs registry. */
    void deleteMidiSetup()
    {
        midi::MidiSetup::deleteInstance();
    }

    /** The bool value of a key as the settings file stores it, read before the settings are loaded; the
        fallback when the file does not have it. */
    bool storedBool (settings::SettingsFile* file, const juce::String& key, bool fallback)
    {
        if (file == nullptr || !file->getPropertiesFile().containsKey (key))
            return fallback;
        return file->getPropertiesFile().getBoolValue (key, fallback);
    }

    const char* const kSendAnonymousDataKey = "Send anonymous data";

    /** The fallback fonts asked for, by priority; JUCE 7 takes one name, the first of them installed. */
    struct FallbackFonts
    {
        std::mutex lock;
        std::vector<std::pair<int, juce::String>> names;
        juce::String frameworkDefault;
        bool defaultKept = false;
    };

    FallbackFonts& fallbackFonts()
    {
        static FallbackFonts fonts;
        return fonts;
    }
} // namespace programer_detail

void AsyncProgramer::handleMessage (const Message& message)
{
    programer.programStarted (message);
}

void TorvaneProgramer::EngineApplication::setControllerFolder (const juce::File& folder)
{
    control::ControllerFactory::getInstance().setUserDataFolder (folder);
}

TorvaneProgramer::TorvaneProgramer (const juce::String& applicationName, const juce::String& appId,
                                    const juce::String& tracking, const ProgramVersion& programVersion,
                                    const juce::URL& firstAddress, const juce::URL& secondAddress,
                                    const juce::String& company, bool isStandaloneProgram)
    : Program (applicationName, company, appId, tracking, programVersion, firstAddress, secondAddress),
      aliasRegistry (std::make_unique<AliasRegistry>()), standalone (isStandaloneProgram)
{
    machine::initialise (true);
    sys::FileWatchService::start();
    setAliasTranslator (aliasRegistry.get());

    // From here on every message posted to the main thread takes its memory from the pools. The factory
    // lives until the process ends, so a later program of the same process keeps the first one's.
    if (juce::MessageMemoryFactory::getInstalled() == nullptr)
        juce::MessageMemoryFactory::install (std::make_unique<MessageMemoryPoolFactory>());
}

TorvaneProgramer::~TorvaneProgramer()
{
    startListener.reset();
    pluginMenuBar.reset();
    editor.reset();
    setAliasTranslator (nullptr);

    // The identity's thread the constructor started ends with the program also when it never ran or shut
    // down (the command line's help, a bad command line): it reads statics that the process's end, which
    // comes right after, destroys.
    machine::shutdown();
}

juce::StringArray TorvaneProgramer::getFallbackFontNames()
{
    auto& fonts = programer_detail::fallbackFonts();
    const std::scoped_lock hold (fonts.lock);
    juce::StringArray names;
    for (const auto& entry : fonts.names)
        names.add (entry.second);
    return names;
}

const ProductFeatures& TorvaneProgramer::getFeatures() const
{
    return getProductFeatures();
}

void TorvaneProgramer::registerFallbackFonts()
{
    auto& fonts = programer_detail::fallbackFonts();
    juce::String chosen;
    {
        const std::scoped_lock hold (fonts.lock);

        if (!fonts.defaultKept)
        {
            fonts.frameworkDefault = juce::Font::getFallbackFontName();
            fonts.defaultKept = true;
        }

        const std::pair<int, const char*> wanted[] = {{0, "Arial"}, {1, "Osaka"}, {2, "LiHei Pro"}};
        for (const auto& [priority, name] : wanted)
        {
            const juce::String text (name);
            const bool known = std::any_of (fonts.names.begin(), fonts.names.end(),
                                            [&text] (const auto& entry) { return entry.second == text; });
            if (text.isNotEmpty() && !known)
                fonts.names.emplace_back (priority, text);
        }

        std::stable_sort (fonts.names.begin(), fonts.names.end(),
                          [] (const auto& a, const auto& b) { return a.first < b.first; });

        const auto installed = juce::Font::findAllTypefaceNames();
        for (const auto& entry : fonts.names)
        {
            if (installed.contains (entry.second, true))
            {
                chosen = entry.second;
                break;
            }
        }

        if (chosen.isEmpty())
            chosen = fonts.frameworkDefault;
    }

    if (chosen.isNotEmpty())
        juce::Font::setFallbackFontName (chosen);
}

bool TorvaneProgramer::isPluginBuild() const
{
    return getFeatures().audioPluginSpec;
}

ProgramEditor::ProgramParts TorvaneProgramer::createProgramParts()
{
    ProgramEditor::ProgramParts parts;
    parts.createAboutWindow = [this] {
        return std::unique_ptr<juce::TopLevelWindow> (
            dynamic_cast<juce::TopLevelWindow*> (createAboutWindow()));
    };
    parts.createPreferencesWindow = [this]() -> juce::DocumentWindow*
    {
        auto* file = getSettingsFile();
        if (file == nullptr)
            return nullptr;
        auto* window = new PreferencesWindow (*file);
        if (auto* centre = getControlCenter())
            window->hearKeysOf (
                centre->getControllerMapping (control::ControllerMapping::Kinds::keyboard, 0));
        return window;
    };
    parts.showPreferencesPage = [] (juce::DocumentWindow& window, const juce::String& page)
    {
        if (auto* preferences = dynamic_cast<PreferencesWindow*> (&window))
            preferences->showPage (page);
    };
    parts.createSkinSource = [this]() -> std::unique_ptr<maquillage::SkinSource>
    { return createBuiltInSkinSource(); };
    parts.pluginBundleName = getPluginBundleName();
    parts.pluginResourceName = getPluginResourceName();
    return parts;
}

juce::Component* TorvaneProgramer::createSecondInstanceAlert() const
{
    return createLockedLibraryAlert (getName(), libraryLockReason);
}

juce::AlertWindow* TorvaneProgramer::createLockedLibraryAlert (const juce::String& product,
                                                               const juce::String& reason)
{
    // A file that cannot be written is not another instance: saying one runs would send the user looking
    // for a process that is not there.
    const bool notWritable = reason == "the library file cannot be written";
    const auto title = notWritable ? product + " cannot use its library" : product + " already running";
    auto message = notWritable ? product + " cannot use its library"
                               : "Another instance of " + product + " is already running";
    if (reason.isNotEmpty())
        message << ": " << reason;

    auto* alert = new juce::AlertWindow (title, message, juce::MessageBoxIconType::WarningIcon);
    alert->setDescription (message); // what screen readers, and the tests, read
    return alert;
}

juce::Component* TorvaneProgramer::createEditor (vice::KioskController*, juce::DocumentWindow* window)
{
    brio::CachedMemoryPool::getInstance();
    // The screen saver is the host's inside a plug-in, and this is an X call, which the plug-in makes none of
    // before the host asks for its editor (without any display JUCE's call would crash the host).
    if (!isPluginBuild())
        juce::Desktop::setScreenSaverEnabled (false);
    registerFallbackFonts();

    editor = std::make_unique<ProgramEditor> (window, createProgramParts(), getFeatures(), getSettingsFile());

    // The library is the user's one: another process holds it, so this one builds nothing more.
    if (editor->isAnotherInstanceRunning())
    {
        libraryLockReason = editor->getLibraryLockReason();
        editor.reset();
        return isPluginBuild() ? nullptr : createSecondInstanceAlert();
    }

    if (isPluginBuild())
        return nullptr;

    setUpControllers();

    if (window != nullptr)
        editor->runFirstStartTasks();

    auto* body = editor->getBodyComponent();
    postStartMessage();
    return body;
}

void TorvaneProgramer::setUpControllers()
{
    auto* centre = control::ControlCenter::getInstance();
    auto* session = torvane_engine::Session::getInstance();

    if (session == nullptr || centre == nullptr)
        return;

    // The plug-in takes its MIDI from the host: the system's devices stay closed until the Midi page's
    // device selector asks for them.
    if (isPluginBuild())
        midi::MidiDeviceLayer::setDevicesEnabled (false);

    auto& aliases = getAliasRegistry();
    centre->setAliasTranslator (&aliases);
    aliases.registerControllable (*centre);
    aliases.registrationFinished();

    // The list holds the two built-in keyboard layouts after the user's own.
    control::KeyboardControllerList::getInstance();
    torvane_engine::restoreKeyboardMapping (aliases);

    // A controller document without a picture of its own shows the delivered one.
    if (const auto* icon = control::findBuiltinDocument ("DefaultIcon.png"))
        control::ControllerInfo::registerDefaultIcon (icon->data, static_cast<size_t> (icon->size));

    auto& midiSetup = midi::MidiSetup::getInstance();
    midiSetup.setAliasTranslator (&aliases);
    if (auto* layout = maquillage::LayoutManager::getInstanceWithoutCreating())
        layout->setAliasTranslator (&aliases);

    std::vector<BuiltInControllerDocument> documents;
    getBuiltInControllerDocuments (documents);
    std::vector<midi::MidiControllerList::Record> records;
    for (const auto& document : documents)
        records.push_back ({document.data, document.size, document.flag});
    midi::MidiControllerList::createInstance (records, true);

    if (midiSetup.getControlCenter() != centre)
        midiSetup.setControlCenter (centre);
    torvane_engine::installControllerLearningHooks();
    if (auto* file = getSettingsFile())
        if (auto* midiGroup = dynamic_cast<torvane_engine::MidiSettings*> (file->getGroup ("Midi")))
            midiGroup->connectToSetup();
    torvane_engine::restoreMidiMappings();

    // The plug-in's host MIDI arrives through its own input; only the application scans the devices.
    auto& inputs = midi::MidiInputs::getInstance();
    if (isPluginBuild())
        inputs.addFixedInput (torvane_engine::VstMidi::kName);
    inputs.startPolling (!isPluginBuild());

    osc::Server::getInstance().setAliasRegistry (&aliases);
    torvane_engine::Osc::getInstance();

    // Inside a host the host's MIDI of each block enters through "VST MIDI" and the feedback leaves with it.
    if (isPluginBuild())
        session->openPluginMidi();
}

void TorvaneProgramer::postStartMessage()
{
    if (startListener == nullptr)
        startListener = std::make_unique<AsyncProgramer> (*this);

    auto* message = new vice::MessageListener::Message();
    message->type = kStartMessage;
    startListener->postMessage (vice::MessageListener::MessagePtr (message));
}

void TorvaneProgramer::programStarted (const vice::MessageListener::Message&)
{
    auto* tracker = google_analytics::getTracker();

    if (tracker == nullptr)
        return;

    tracker->setUserId (juce::String (machine::getComputerId (false)));
    tracker->setAppId (torvane_program::getApplicationId());
    tracker->setAppName (getFullName());
    tracker->setAppVersion (getVersion().toString (true, false, true));
    tracker->startSession();
    tracker->sendEvent ("PROGRAM", "Type", isPluginBuild() ? "Plugin" : "Standalone", 0, true);
    tracker->dispatch();
}

void TorvaneProgramer::componentVisibilityChanged (juce::Component& component)
{
    if (component.isVisible())
        postStartMessage();
}

juce::MenuBarModel* TorvaneProgramer::getMenuBarModel()
{
    auto menus = std::make_unique<TorvaneMenuBar> (getFeatures());

    if (auto* centre = getControlCenter())
        menus->setApplicationCommandManagerToWatch (&centre->getCommandManager());

    // The host owns the plug-in's main menu: the skin shows the menus in a bar of its own.
    if (isPluginBuild())
    {
        pluginMenuBar = std::move (menus);
        return nullptr;
    }

    return menus.release();
}

bool TorvaneProgramer::quitRequested (bool flag)
{
    if (editor == nullptr)
        return true;

    if (auto* layout = maquillage::LayoutManager::getInstanceWithoutCreating())
        layout->saveState();

    return editor->confirmQuit (flag);
}

void TorvaneProgramer::anotherInstanceStarted (const juce::String& commandLine)
{
    if (editor == nullptr)
        return;

    // One file per argument: JUCE's joined text quotes names with blanks, so the text itself is no path.
    for (const auto& argument : program::SingleInstance::splitCommandLine (commandLine))
        editor->openFile (argument);
}

void TorvaneProgramer::toggleAuxiliaryWindow()
{
    if (editor != nullptr)
        editor->togglePreferencesWindow();
}

bool TorvaneProgramer::isAuxiliaryWindowVisible()
{
    return editor != nullptr && editor->isPreferencesWindowVisible();
}

ComponentHolder* TorvaneProgramer::createPluginEditor()
{
    auto holder = std::make_unique<ComponentHolder>();

    if (editor != nullptr)
    {
        editor->loadSkin (nullptr);
        editor->runFirstStartTasks();

        if (auto* body = editor->getBodyComponent())
        {
            // Shown by the holder: each opening of the plug-in's editor is one start.
            body->setVisible (false);
            body->addComponentListener (this);
            holder->setContent (body, false);
        }
    }
    else
    {
        holder->setContent (createSecondInstanceAlert(), true);
    }

    pluginHolder = holder.get();
    return holder.release();
}

ComponentHolder* TorvaneProgramer::getPluginHolder() const noexcept
{
    return dynamic_cast<ComponentHolder*> (pluginHolder.getComponent());
}

torvane_engine::SessionAudioProcessor* TorvaneProgramer::takeSessionProcessor()
{
    return editor != nullptr ? editor->takeAudioProcessor() : nullptr;
}

int TorvaneProgramer::run (const lube::Properties&, const lube::Values&)
{
    setApplication (new EngineApplication (*this));
    return runApplication (storedApplication);
}

void TorvaneProgramer::getBuiltInControllerDocuments (std::vector<BuiltInControllerDocument>&) {}

juce::StringPairArray TorvaneProgramer::getServiceConfiguration()
{
    return juce::StringPairArray (true);
}

std::unique_ptr<juce::LookAndFeel> TorvaneProgramer::createLookAndFeel()
{
    return std::make_unique<TvnLookAndFeel>();
}

juce::String TorvaneProgramer::checkUserDataFolder (const juce::File& folder)
{
    if (folder == juce::File())
        return "There is no folder for the program's library and recordings: the system names no videos "
               "folder for this user.";

    if (!folder.isDirectory() && !folder.createDirectory().wasOk())
        return "The folder " + folder.getFullPathName().quoted() +
               " for the program's library and recordings could not be made.";

    if (!folder.hasWriteAccess())
        return "The folder " + folder.getFullPathName().quoted() +
               " for the program's library and recordings cannot be written.";

    return {};
}

int TorvaneProgramer::initialise()
{
    // The library, the samples and the recordings live in the user-data folder: without a usable one the
    // program does not start rather than write them somewhere else.
    userDataFolderProblem = checkUserDataFolder (getUserDataFolder());
    if (userDataFolderProblem.isNotEmpty())
    {
        juce::Logger::writeToLog (userDataFolderProblem);
        if (auto* app = juce::JUCEApplicationBase::getInstance())
        {
            app->setApplicationReturnValue (1);
            app->quit();
        }
        return 1;
    }

    brx::initialiseBackend();
    programer_detail::initialiseBpmAnalysisTables();

    lookAndFeel = createLookAndFeel();
    maquillage::LookAndFeelCatalog::getInstance().apply (lookAndFeel.get(), "lookAndFeel", false);
    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
    registerColourIdProviders();

    if (standalone)
        torvane_engine::TesselAudioIO::getInstance();

    remote_media::ServiceManager::create (getServiceConfiguration());
    startAnalytics();
    crash::installSignalHandlers();
    programer_detail::registerMappingPresets();

    if (auto* file = getSettingsFile())
    {
        file->addListener (this);
        listening = true;
    }
    return 0;
}

void TorvaneProgramer::startAnalytics()
{
    const auto clientId = juce::String (machine::getComputerId (false));
    const juce::String versionPrefix; // "AppStore " in the store's edition, which Linux does not have

    // The tracker starts with the user's stored choice: a user who switched it off sends nothing, not
    // even an opt-out notice, before the settings are loaded.
    analyticsOptedIn =
        programer_detail::storedBool (getSettingsFile(), programer_detail::kSendAnonymousDataKey, true);
    google_analytics::initialise (getTrackingId(), clientId, kAnalyticsSessionTimeoutMs, versionPrefix,
                                  analyticsOptedIn, analyticsEndpoint);
}

void TorvaneProgramer::settingChanged (const settings::SettingsManager* manager, int id)
{
    if (id != kSendAnonymousDataId || manager == nullptr || !manager->hasSetting (id))
        return;

    auto* tracker = google_analytics::getTracker();
    const bool wanted = manager->getValueCopy (id).getBool();

    if (tracker == nullptr || wanted == analyticsOptedIn)
        return;

    analyticsOptedIn = wanted;
    if (wanted)
        tracker->optIn();
    else
        tracker->optOut();
}

void TorvaneProgramer::registerSettingsPages()
{
    auto* file = getSettingsFile();

    if (file == nullptr)
        return;

    torvane_program::registerSettingsPages (*file, getMidiSettingsKind(), getFeatures(), getUserDataFolder());

    settings::Setting oscRemoteEnabled (kOscRemoteEnabledId);
    oscRemoteEnabled.declare (osc::Server::enabledSettingName, settings::PropertyValue (false));
    file->addSetting (oscRemoteEnabled);
}

void TorvaneProgramer::settingsLoaded()
{
    if (auto* file = getSettingsFile())
        osc::Server::getInstance().followSetting (file);
}

void TorvaneProgramer::displayLost()
{
    if (auto* core = video::Core::getCurrent())
        core->finishCacheFile();
}

void TorvaneProgramer::mainWindowShown()
{
    auto* file = getSettingsFile();

    if (file == nullptr || !file->hasSetting (kProgramVersionId))
        return;

    const auto running = getVersion().toString (false, false, false);

    if (file->getValue (kProgramVersionId).getString() == running)
        return;

    file->setValue (kProgramVersionId, settings::PropertyValue (running));
    settingsVersionChanged();
    saveSettings();
}

void TorvaneProgramer::shutdown()
{
    // What the process makes next (the application, another plug-in program) starts with devices on.
    if (isPluginBuild())
        midi::MidiDeviceLayer::setDevicesEnabled (true);

    if (auto* file = getSettingsFile(); file != nullptr && listening)
        file->removeListener (this);
    listening = false;

    if (auto* session = torvane_engine::Session::getInstance())
        session->stopRecording();

    // The window went first; the editor keeps the skin's state, which is saved with the settings.
    if (editor != nullptr)
    {
        editor->prepareForShutdown();
        editor.reset();
        saveSettings();
    }

    pluginMenuBar.reset();
    control::ControllerFactory::deleteInstance();
    torvane_engine::TesselAudioIO::deleteInstance();
    brio::Recorder::deleteInstance();
    midi::MidiControllerList::deleteInstance();
    programer_detail::deleteMidiSetup();
    midi::MidiInputs::deleteInstance();
    torvane_engine::deleteOscInstances();

    if (auto* centre = getControlCenter())
        centre->clearControllerMappings();

    midi::MidiPresetRegistry::deleteInstance();
    control::KeyboardPresetRegistry::deleteInstance();

    // The desktop lets go of the look-and-feel before it is deleted.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    lookAndFeel.reset();
    maquillage::LookAndFeelCatalog::deleteInstance();
    deleteColourIdMap();

    brio::CachedMemoryPool::deleteInstance();
    programer_detail::deleteMappingSingletons();
    remote_media::ServiceManager::shutdown();
    machine::shutdown();
    programer_detail::releaseBpmAnalysisTables();
    brx::shutdownBackend();
    sys::FileWatchService::deleteInstance();
    stopAnalytics();
}

void TorvaneProgramer::stopAnalytics()
{
    auto* file = getSettingsFile();
    auto* tracker = google_analytics::getTracker();

    const bool sending = file != nullptr && file->hasSetting (kSendAnonymousDataId) &&
                         file->getValue (kSendAnonymousDataId).getBool();

    if (tracker != nullptr && sending)
    {
        tracker->endSession();
        tracker->dispatch();
    }

    // A dispatch under way (the session's end, or the notice of a user who just declined) gets its time:
    // deleting the tracker stops its thread between hits and drops what it had not sent.
    if (tracker != nullptr)
        tracker->waitForDispatch (analyticsFlushLimitMs);

    google_analytics::shutdown();
}

} // namespace torvane_program
