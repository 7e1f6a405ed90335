#include "application/ProgramEditor.h"

#include "application/BuiltInSkin.h"
#include "application/ContentInstaller.h"

#include "engine/core/EngineServices.h"
#include "engine/graph/SessionAudioProcessor.h"
#include "engine/pads/PadTimelineView.h"
#include "engine/session/Session.h"
#include "engine/session/StoreWindowHook.h"
#include "engine/settings/TorvaneSettingsProvider.h"
#include "library/Collection.h"
#include "packs/Collection.h"
#include "packs/PackArchives.h"
#include "packs/PackReaders.h"
#include "packs/Store.h"
#include "librarywindows/ComponentTypes.h"
#include "librarywindows/PackDialogs.h"
#include "librarywindows/RecordDialogs.h"
#include "librarywindows/RecordMovieComponent.h"
#include "librarywindows/StoreMovieComponent.h"
#include "librarywindows/SessionStorePreviewPad.h"
#include "librarywindows/StoreRegistration.h"
#include "sharing/RecordSharingService.h"
#include "sharing/ServiceManager.h"
#include "skin/layout/DeveloperConsole.h"
#include "skin/layout/LayoutManager.h"
#include "skin/layout/SkinManager.h"
#include "skin/tree/DesktopRecords.h"
#include "videobridge/CameraPreviewBackend.h"
#include "videobridge/VideoFactory.h"
#include "movieview/MovieComponent.h"

#include "control/ControlCenter.h"
#include "program/LinkOpener.h"
#include "program/Program.h"
#include "program/ProgramAccessors.h"
#include "settings/PropertyValue.h"
#include "settings/SettingsFile.h"

#include "foundation/vice/Window.h"

namespace torvane_program
{
namespace
{
    struct CommandRow
    {
        juce::CommandID id;
        const char* shortName;
        const char* description; // null: the short name followed by "..."
        const char* category;
    };

    constexpr CommandRow commandRows[] = {
        {ProgramEditor::commandPreferences, "Preferences", nullptr, "General"},
        {ProgramEditor::commandVideoPreferences, "Video preferences", nullptr, "General"},
        {ProgramEditor::commandRecordingPreferences, "Recording preferences", nullptr, "General"},
        {ProgramEditor::commandAbout, "About", "About", "General"},
        {ProgramEditor::commandFaq, "FAQ", "FAQ", "General"},
        {ProgramEditor::commandInstallPlugins, "Install as plugins (AU and VST) plugin",
         "Install as plugins (LV2 and VST3)", "General"},
        {ProgramEditor::commandLocateVstPlugin, "Locate VST plugin", "Locate VST plugin", "General"},
        {ProgramEditor::commandInstallDefaultPacks, "Install default sample packs",
         "Install default sample packs", "General"},
        {ProgramEditor::commandImport, "Import Pack/Sample", "Import Pack/Sample", "File"},
        {ProgramEditor::commandWatchTutorials, "Watch tutorials", "Watch tutorials", "General"},
    };

    bool isOnMessageThread()
    {
        auto* messages = juce::MessageManager::getInstanceWithoutCreating();
        return messages == nullptr || messages->isThisTheMessageThread();
    }

    /** Whether the process runs as a JUCE application: the standalone program, not the plug-in. */
    bool runsAsApplication()
    {
        return juce::JUCEApplication::getInstance() != nullptr;
    }

    void bringToFront (juce::Component& window)
    {
        if (auto* peer = window.getPeer())
            peer->setVisible (true);

        window.setVisible (true);
        window.toFront (true);
    }
} // namespace

//==================================================================================================
juce::String ProgramEditor::getLibraryLockReason() const
{
    return session != nullptr ? session->getDatabaseLockReason() : juce::String();
}

ProgramEditor::ProgramEditor (juce::Component* parent, ProgramParts programParts,
                              const ProductFeatures& productFeatures, settings::SettingsManager* settings)
    : control::Controlled (nullptr), parts (std::move (programParts)), features (productFeatures),
      settingsManager (settings != nullptr ? settings : getSettingsFile())
{
    // The about window goes on the desktop when shown: a window there, shown or not, keeps the framework's
    // repaint clock ticking for it (a hundred times a second where the display names no rate), and a
    // plug-in's host may set the plug-in up, play it and delete it without a display.
    if (parts.createAboutWindow)
        aboutWindow = parts.createAboutWindow();

    installStartUpHooks();

    // The engine reaches the program's control centre, library and tracker through these services only.
    session = std::make_unique<torvane_engine::Session> (this, features, settingsManager,
                                                         torvane_engine::EngineServices::program());
    if (auto* preview = session->getPreviewPad())
        storePreview = std::make_unique<torvane_engine::SessionStorePreviewPad> (*preview);

    if (session->isDatabaseLocked())
    {
        anotherInstanceRunning = true;
        return;
    }

    samples::registerComponentTypes();
    samples::Collection::getInstance();

    // The commands exist before the skin, so that its nodes find them by alias as it loads; the control
    // centre hears of them after it.
    declareCommands();
    fillAliases();

    if (parent != nullptr)
        loadSkin (parent);

    registerCommands();
    restoreMasterVolume();

    if (settingsManager != nullptr)
    {
        settingsManager->addListener (this);
        listeningToSettings = true;
    }

    if (runsAsApplication())
        session->connectAudioDevice();

    // Opened files, the import dialog, the default packs and the plug-in bundles; a first start installs the
    // default sample packs, so there is something to play.
    ContentInstaller::Places places;
    places.pluginBundleName = parts.pluginBundleName;
    places.pluginResourceName = parts.pluginResourceName;
    places.plugIn = features.audioPluginSpec;
    content = std::make_unique<ContentInstaller> (places);
}

ProgramEditor::~ProgramEditor()
{
    // A take's or a pack's details read the session, the library and the skin: they go first.
    torvane_engine::Collection::closeWindows();

    if (preferencesWindow != nullptr)
    {
        if (auto* broadcaster = dynamic_cast<juce::ChangeBroadcaster*> (preferencesWindow))
            broadcaster->removeChangeListener (this);

        delete preferencesWindow;
        preferencesWindow = nullptr;
    }

    // The skin's widgets follow the engine's controls and borrow the pad editor's timelines: the skin goes
    // before the engine, also when the program did not prepare the shut-down.
    prepareForShutdown();

    // The store window's rows hold the preview adapter: the window goes first, the adapter before its pad.
    content.reset();
    torvane_engine::StoreWindowHook::hide();
    storePreview.reset();
    if (session != nullptr)
        session->disconnectAudioDevice();
    session.reset();
    removeStartUpHooks();

    if (torvane_engine::Store::getInstanceWithoutCreating() != nullptr)
    {
        torvane_engine::Store::getInstanceWithoutCreating()->cancelAllDownloads();
        torvane_engine::Store::deleteInstance();
    }

    skinLearning.attach (nullptr);
    maquillage::LayoutManager::deleteInstance();
    layoutManager = nullptr;
    remote_media::ServiceManager::shutdown();
    samples::Collection::deleteInstance();
    tooltipWindow.reset();

    if (listeningToSettings)
        settingsManager->removeListener (this);

    if (aboutWindow != nullptr)
    {
        if (aboutWindow->isCurrentlyModal (false))
            aboutWindow->exitModalState (0);
        aboutWindow.reset();
    }

    openGLContext.detach();
}

//==================================================================================================
void ProgramEditor::installStartUpHooks()
{
    if (settingsManager != nullptr)
    {
        torvane_engine::PackArchives::declareSettings (*settingsManager);
        torvane_engine::Store::declareSettings (*settingsManager);
    }

    // The hooks the Session and its objects call: in place before it is made.
    torvane_engine::PackReaders::install();
    torvane_engine::PackArchives::install();
    torvane_engine::Collection::registerFactory();
    if (features.selkirt)
    {
        torvane_engine_video::VideoFactory::install();
        torvane_engine_video::CameraPreviewBackend::install();
    }
    torvane_engine::StoreServices store;
    store.previewPad = [this]() -> torvane_engine::StorePreviewPad* { return storePreview.get(); };
    store.createMovieView = &torvane_engine::StoreMovieComponent::make;
    torvane_engine::registerStoreWindow (store);
    torvane_engine::PackDialogs::registerWindows ([]() -> torvane_engine::CurrentPackSession*
                                                  { return torvane_engine::Session::getInstance(); });
    remote_media::RecordSharingService::install();
    torvane_engine::RecordDialogs::registerWindow ([]() -> torvane_engine::PreviewPadSession*
                                                   { return torvane_engine::Session::getInstance(); });
    torvane_engine::RecordMovieComponent::install();
    maquillage::MovieComponent::setConsoleLog (&maquillage::DeveloperConsole::logLine);

    // The focused pads' timelines stay theirs; the skin places them as ready-made widgets.
    torvane_engine::PadTimelineView::Hooks::get().registerComponentType =
        [] (torvane_engine::PadTimelineView& timeline, const juce::String& typeName)
    {
        if (auto* widget = dynamic_cast<juce::Component*> (&timeline))
            if (auto* layout = maquillage::LayoutManager::getInstance())
                layout->getComponentFactory().registerComponent (widget, typeName);
    };

    // Controller learning reaches the skin through the layout manager's nodes.
    skinLearning.attach (maquillage::LayoutManager::getInstance());
    torvane_engine::LearningSkin::setInstance (&skinLearning);
    hooksInstalled = true;
}

void ProgramEditor::removeStartUpHooks()
{
    if (!hooksInstalled)
        return;

    torvane_engine::LearningSkin::setInstance (nullptr);
    torvane_engine::PadTimelineView::Hooks::get().registerComponentType = {};
    torvane_engine::RecordDialogs::unregisterWindow();
    remote_media::RecordSharingService::uninstall();
    torvane_engine::RecordMovieComponent::uninstall();
    maquillage::MovieComponent::setConsoleLog ({});
    torvane_engine::PackDialogs::unregisterWindows();
    torvane_engine::unregisterStoreWindow();
    if (features.selkirt)
    {
        torvane_engine_video::VideoFactory::uninstall();
        torvane_engine_video::CameraPreviewBackend::uninstall();
    }
    hooksInstalled = false;
}

void ProgramEditor::loadSkin (juce::Component* parent)
{
    layoutManager = maquillage::LayoutManager::getInstance();
    skinHost = parent;
    skinHostGiven = parent != nullptr;

    if (layoutManager == nullptr)
        return;

    registerBuiltInSkinWidgetTypes (layoutManager->getComponentFactory());
    layoutManager->initialise (parent, settingsManager, kInternalSkinSettingsId, kSkinDataSourcesSettingsId,
                               false, true);
    layoutManager->setAnimationsEnabled (false);

    if (ownAliases)
        layoutManager->setAliasTranslator (&aliases);

    juce::Logger::outputDebugString ("Loading builtInSkinSource skin file");

    if (auto* skins = maquillage::SkinManager::getInstance())
    {
        skins->setDefaultSkinSource (parts.createSkinSource ? parts.createSkinSource()
                                                            : createBuiltInSkinSource());
        skins->useDefaultSkin();

        if (!skins->loadCurrentSkin())
            juce::Logger::writeToLog ("The default skin could not be loaded; the program runs without it");
    }

    bodyComponent = layoutManager->getBodyComponent();
    maquillage::setDesktopReferenceComponent (bodyComponent);
    layoutManager->setAnimationsEnabled (true);
}

juce::ApplicationCommandInfo ProgramEditor::makeCommandInfo (juce::CommandID id,
                                                             const ProductFeatures& productFeatures)
{
    juce::ApplicationCommandInfo info (id);

    if (ContentInstaller::fillCommandInfo (info))
        return info;

    for (const auto& row : commandRows)
    {
        if (row.id != id || (id == commandWatchTutorials && !productFeatures.selkirt))
            continue;

        const juce::String shortName (row.shortName);
        info.setInfo (shortName,
                      row.description != nullptr ? juce::String (row.description) : shortName + "...",
                      row.category, kSilentCommandFlag);
    }

    return info;
}

void ProgramEditor::declareCommands()
{
    for (const auto& row : commandRows)
        if (const auto info = makeCommandInfo (row.id, features); info.shortName.isNotEmpty())
            addApplicationCommand (info);
}

void ProgramEditor::registerCommands()
{
    auto* centre = control::ControlCenter::getInstance();

    if (centre == nullptr)
        return;

    if (runsAsApplication())
        centre->registerApplicationCommands (*juce::JUCEApplication::getInstance());

    centre->registerControllable (*this);
    centre->setRootControllable (session.get());
}

void ProgramEditor::fillAliases()
{
    // The program's own registry, when it has one, is filled and handed out by its controller set-up.
    if (auto* program = program::Program::getInstance(); program != nullptr && program->getAliasTranslator())
        return;

    if (auto* centre = control::ControlCenter::getInstance())
        aliases.registerControllable (*centre);

    aliases.registerControllable (*this);
    ownAliases = true;
}

//==================================================================================================
bool ProgramEditor::perform (const InvocationInfo& info)
{
    const auto id = static_cast<int> (info.commandID);

    if (makeCommandInfo (id, features).shortName.isEmpty())
        return false;

    // Windows, modal loops, the browser and file choosers belong to the message thread: a command met on
    // a MIDI, OSC or state thread runs there later.
    if (!isOnMessageThread())
    {
        auto* message = new Message();
        message->type = kPerformCommandMessage;
        message->secondArgument = id;
        postMessage (MessagePtr (message));
        return true;
    }

    return performOnMessageThread (id);
}

bool ProgramEditor::performOnMessageThread (int commandId)
{
    switch (commandId)
    {
    case commandAbout:
        showAboutWindow();
        break;
    case commandFaq:
    {
        juce::String server;
        if (settingsManager != nullptr)
            server = settingsManager->getValueCopy (torvane_engine::Store::kServerSettingId).getString();
        program::openWebLink (makeFaqAddress (server, features));
        break;
    }
    case commandWatchTutorials:
        program::openWebLink (kTutorialsAddress);
        break;
    case commandPreferences:
        togglePreferencesWindow();
        break;
    case commandVideoPreferences:
        showPreferencesPage ("Video");
        break;
    case commandRecordingPreferences:
        showPreferencesPage ("Recording");
        break;
    default:
        // The plug-in installation, the VST locator, the default packs and the import.
        if (content != nullptr)
            content->perform (commandId);
        break;
    }

    return true;
}

juce::String ProgramEditor::makeFaqAddress (const juce::String& server,
                                            const ProductFeatures& productFeatures)
{
    // The page opens in the desktop's browser: only ever over https, whatever scheme the setting names.
    auto host = server.trim();

    if (host.startsWithIgnoreCase ("https://"))
        host = host.substring (8);
    else if (host.startsWithIgnoreCase ("http://"))
        host = host.substring (7);
    else if (host.contains ("://"))
        host = {};

    host = host.upToFirstOccurrenceOf ("/", false, false);

    if (host.isEmpty())
        host = juce::String (torvane_engine::Store::kDefaultServerAddress)
                   .fromFirstOccurrenceOf ("://", false, false);

    return "https://" + host + (productFeatures.selkirt ? kSelkirtFaqPath : kTorvaneFaqPath);
}

void ProgramEditor::placeAboutWindowOnDesktop()
{
    if (aboutWindow == nullptr || aboutWindow->isOnDesktop())
        return;

    // On the desktop, and once shown, it hears every click, so that one anywhere dismisses it.
    aboutWindow->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    aboutWindow->setVisible (false);

    if (features.audioPluginSpec)
        aboutWindow->setAlwaysOnTop (true);
}

void ProgramEditor::showAboutWindow()
{
    if (aboutWindow == nullptr)
        return;

    placeAboutWindowOnDesktop();
    if (auto* peer = aboutWindow->getPeer())
        peer->setVisible (true);

    aboutWindow->setVisible (true);
    aboutWindow->centreAroundComponent (bodyComponent, aboutWindow->getWidth(), aboutWindow->getHeight());
    aboutWindow->toFront (true);

    // Inside a plug-in no loop of its own: the host may delete the instance while the window is up.
    if (features.audioPluginSpec)
    {
        aboutWindow->enterModalState (true);
        return;
    }

    // Dismissed, the application's window leaves the desktop again, once its loop (and the click that
    // ended it) is over; the program may have ended meanwhile.
    juce::Component::SafePointer<juce::Component> window (aboutWindow.get());
    window->runModalLoop();
    if (window != nullptr && !window->isVisible())
        window->removeFromDesktop();
}

void ProgramEditor::showPreferencesPage (const juce::String& page)
{
    togglePreferencesWindow();

    if (preferencesWindow == nullptr)
        return;

    bringToFront (*preferencesWindow);

    if (parts.showPreferencesPage)
        parts.showPreferencesPage (*preferencesWindow, page);

    // The toggle may have hidden a shown window before it came back: it is open now.
    setPreferencesOpened (true);
}

void ProgramEditor::togglePreferencesWindow()
{
    if (preferencesWindow == nullptr)
    {
        if (!parts.createPreferencesWindow)
            return;

        preferencesWindow = parts.createPreferencesWindow();

        if (preferencesWindow == nullptr)
            return;

        if (auto* broadcaster = dynamic_cast<juce::ChangeBroadcaster*> (preferencesWindow))
            broadcaster->addChangeListener (this);

        setPreferencesOpened (true);
        preferencesWindow->setAlwaysOnTop (true);
        bringToFront (*preferencesWindow);
    }
    else if (preferencesWindow->isVisible())
    {
        preferencesWindow->setVisible (false);
        setPreferencesOpened (false);

        if (auto* file = dynamic_cast<settings::SettingsFile*> (settingsManager))
            file->saveIfNeeded();
    }
    else
    {
        preferencesWindow->setVisible (true);
        preferencesWindow->toFront (true);
        setPreferencesOpened (true);
    }
}

bool ProgramEditor::isPreferencesWindowVisible() const
{
    return preferencesWindow != nullptr && preferencesWindow->isVisible();
}

void ProgramEditor::setPreferencesOpened (bool opened)
{
    if (settingsManager != nullptr && settingsManager->hasSetting (kPreferencesAreOpenedId))
        settingsManager->setValue (kPreferencesAreOpenedId, settings::PropertyValue (opened), false);
}

//==================================================================================================
bool ProgramEditor::confirmQuit (bool force)
{
    if (quitting)
        return false;

    quitting = true;

    // Inside a plug-in the host decides when the program goes, and may delete it while a question would be
    // up: nothing is asked (a question would need a loop of its own on the host's message thread).
    if (features.audioPluginSpec)
    {
        readyToQuit();
        return true;
    }

    // Running imports and exports would be cut short: asked whatever force says.
    if (hasRunningJobs())
    {
        const auto message = juce::translate ("Some import/export tasks are still running (") +
                             juce::String (static_cast<int> (true)) + ")";

        if (!askQuitQuestion (message))
        {
            quitting = false;
            return false;
        }

        readyToQuit();
        return true;
    }

    if (!force && settingsManager != nullptr && settingsManager->getValueCopy (kSecurityModeId).getBool() &&
        !askQuitQuestion ({}))
    {
        quitting = false;
        return false;
    }

    readyToQuit();
    return true;
}

bool ProgramEditor::hasRunningJobs() const
{
    if (session == nullptr)
        return false;

    auto* collection = dynamic_cast<torvane_engine::Collection*> (session->getCollection());
    return collection != nullptr && collection->hasRunningJobs();
}

bool ProgramEditor::askQuitQuestion (const juce::String& message)
{
    const auto title = juce::translate ("Quit Torvane?").replace ("Torvane", getApplicationName());
    juce::AlertWindow question (title, message, juce::MessageBoxIconType::WarningIcon);
    question.setDescription (message); // what screen readers, and the tests, read
    question.addButton (juce::translate ("Yes"), 1, juce::KeyPress (juce::KeyPress::returnKey));
    question.addButton (juce::translate ("No"), 0, juce::KeyPress (juce::KeyPress::escapeKey));
    question.setAlwaysOnTop (true);
    return question.runModalLoop() == 1;
}

void ProgramEditor::readyToQuit()
{
    openGLContext.detach();
    keepMasterVolume();

    if (layoutManager != nullptr)
        layoutManager->saveState();
}

void ProgramEditor::runFirstStartTasks()
{
    if (content != nullptr)
        content->runFirstStartTasks();
}

void ProgramEditor::openFile (const juce::String& path)
{
    if (content != nullptr)
        content->openFile (path);
}

// The application's master volume is the "masterVolume" setting: the one the user left at the last quit
// comes back at the start (out-of-range and non-finite values are refused or clamped by the Session). The
// plug-in's volume belongs to its host's parameter.
void ProgramEditor::restoreMasterVolume()
{
    using Settings = torvane_engine::TorvaneSettingsProvider;

    if (runsAsApplication() && session != nullptr && settingsManager != nullptr &&
        settingsManager->hasSetting (Settings::kMasterVolumeId))
        session->setMasterVolume (settingsManager->getValueCopy (Settings::kMasterVolumeId).getDouble());
}

void ProgramEditor::keepMasterVolume()
{
    using Settings = torvane_engine::TorvaneSettingsProvider;

    if (runsAsApplication() && session != nullptr && !anotherInstanceRunning && settingsManager != nullptr &&
        settingsManager->hasSetting (Settings::kMasterVolumeId))
        settingsManager->setValue (Settings::kMasterVolumeId,
                                   settings::PropertyValue (session->getMasterVolume()));
}

void ProgramEditor::prepareForShutdown()
{
    keepMasterVolume();

    if (layoutManager != nullptr)
    {
        // Every way out keeps the skin's state, also a quit by signal, which asks no quit question.
        if (bodyComponent != nullptr)
            layoutManager->saveState();

        // A window that hosted the skin and went first is not touched again.
        if (skinHostGiven && skinHost == nullptr)
            layoutManager->setHostComponent (nullptr);

        layoutManager->clear (true, true, true, true);
    }

    if (bodyComponent != nullptr)
        maquillage::setDesktopReferenceComponent (nullptr);

    bodyComponent = nullptr;
}

torvane_engine::SessionAudioProcessor* ProgramEditor::takeAudioProcessor()
{
    if (session == nullptr)
        return nullptr;

    session->disconnectAudioDevice();
    return session->getAudioProcessor();
}

void ProgramEditor::detachGraphics()
{
    openGLContext.detach();
}

//==================================================================================================
void ProgramEditor::handleMessage (const Message& message)
{
    if (message.type == kPerformCommandMessage)
        performOnMessageThread (message.secondArgument);
    else if (message.type == kAttachGraphicsMessage)
        attachGraphics();
}

void ProgramEditor::attachGraphics()
{
    auto* window = vice::Window::getMainWindow();
    auto* peer = window != nullptr ? window->getPeer() : nullptr;

    if (peer == nullptr)
        return;

    // JUCE makes the native context at once; one that did not come into being is not kept attached.
    openGLContext.attachTo (peer->getComponent());

    if (!openGLContext.isAttached())
        openGLContext.detach();
}

void ProgramEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The window tells its listeners, then deletes itself.
    if (preferencesWindow != nullptr && source == dynamic_cast<juce::ChangeBroadcaster*> (preferencesWindow))
        preferencesWindow = nullptr;
}

void ProgramEditor::settingChanged (const settings::SettingsManager* manager, int id)
{
    if (id != kShowTooltipsId || manager == nullptr)
        return;

    if (!manager->getValueCopy (id).getBool())
        tooltipWindow.reset();
    else if (tooltipWindow == nullptr)
        tooltipWindow = std::make_unique<juce::TooltipWindow> (nullptr, kTooltipDelayMs);
}

} // namespace torvane_program
