/*
 * Joins the engine, the sample library and the skin into one component, and takes them apart
 * again. The constructor installs the hooks, makes the Session, connects the sound card when the
 * database is not locked, and only then loads the skin, whose control aliases come from the
 * control centre. The destructor runs nearly in reverse: skin, store window, preview pad, Session,
 * hooks, then the store and the collection. The pack and record windows hold no Session of their
 * own: their callbacks look up its static instance at each call.
 */
#include "app/SessionEditor.h"

#include "engine/session/Session.h"
#include "engine/session/StoreWindowHook.h"
#include "library/Collection.h"
#include "library/packs/Collection.h"
#include "library/packs/PackArchives.h"
#include "library/packs/PackReaders.h"
#include "library/packs/Store.h"
#include "library/ui/PackDialogs.h"
#include "library/ui/RecordDialogs.h"
#include "library/ui/RecordMovieComponent.h"
#include "library/ui/ComponentTypes.h"
#include "library/ui/SessionStorePreviewPad.h"
#include "library/ui/StoreRegistration.h"
#include "program/ProgramAccessors.h"
#include "program/windows/BuiltInSkin.h"
#include "program/windows/ContentInstaller.h"
#include "settings/SettingsFile.h"
#include "skin/layout/LayoutManager.h"
#include "skin/layout/SkinManager.h"

#include "control/ControlCenter.h"
#include "settings/ProductFeatures.h"
#include "sharing/RecordSharingService.h"
#include "video/engine/VideoFactory.h"

namespace selkirt_app
{

SessionEditor::SessionEditor()
{
    const bool videoEdition = getProductFeatures().selkirt;

    if (auto* settings = torvane_program::getSettingsFile())
    {
        torvane_engine::PackArchives::declareSettings (*settings);
        torvane_engine::Store::declareSettings (*settings);
    }

    // The hooks the Session and its objects call: in place before it is made.
    torvane_engine::PackReaders::install();
    torvane_engine::PackArchives::install();
    torvane_engine::Collection::registerFactory();
    if (videoEdition)
        torvane_engine_video::VideoFactory::install();
    torvane_engine::StoreServices store;
    // The lambda reads storePreview when it is called, not now: the pad is made only after the
    // Session, and until then, or when the Session has no preview pad, callers get null.
    store.previewPad = [this]() -> torvane_engine::StorePreviewPad* { return storePreview.get(); };
    torvane_engine::registerStoreWindow (store);
    torvane_engine::PackDialogs::registerWindows ([]() -> torvane_engine::CurrentPackSession*
                                                  { return torvane_engine::Session::getInstance(); });
    remote_media::RecordSharingService::install();
    torvane_engine::RecordDialogs::registerWindow ([]() -> torvane_engine::PreviewPadSession*
                                                   { return torvane_engine::Session::getInstance(); });
    torvane_engine::RecordMovieComponent::install();

    session = std::make_unique<torvane_engine::Session> (nullptr);
    if (auto* preview = session->getPreviewPad())
        storePreview = std::make_unique<torvane_engine::SessionStorePreviewPad> (*preview);
    // With a locked database the editor still comes up and shows its skin, but no sound card is
    // connected and no default packs are installed.
    if (!session->isDatabaseLocked())
        session->connectAudioDevice();

    setSize (1024, 640);
    showBuiltInSkin();

    // The default sample packs go into the library at the first start, so there is something to play.
    if (!session->isDatabaseLocked())
    {
        torvane_program::ContentInstaller::Places places;
        places.plugIn = getProductFeatures().audioPluginSpec;
        content = std::make_unique<torvane_program::ContentInstaller> (places);
        content->runFirstStartTasks();
    }
}

void SessionEditor::showBuiltInSkin()
{
    auto* settings = torvane_program::getSettingsFile();
    auto* layout = maquillage::LayoutManager::getInstance();

    if (settings == nullptr || layout == nullptr)
        return;

    // Every control the engine registered so far answers to its alias in the skin's documents.
    if (auto* centre = control::ControlCenter::getInstance())
        aliases.registerControllable (*centre);

    torvane_program::registerBuiltInSkinWidgetTypes (layout->getComponentFactory());
    samples::registerComponentTypes();
    layout->initialise (this, settings, kInternalSkinSettingsId, kSkinDataSourcesSettingsId, false, true);
    // The layout manager is handed the address of a member, so it has to go before this object's
    // members do, which the destructor's body sees to.
    layout->setAliasTranslator (&aliases);
    layout->animationsEnabled = false;

    if (auto* skins = maquillage::SkinManager::getInstance())
    {
        // The source must be set before the default skin is chosen, and that before the load,
        // which takes whichever skin is current.
        skins->setDefaultSkinSource (torvane_program::createBuiltInSkinSource());
        skins->useDefaultSkin();
        skins->loadCurrentSkin();
    }

    layout->animationsEnabled = true;
}

void SessionEditor::resized()
{
    // Looks the manager up without making one: the constructor's setSize gets here before
    // showBuiltInSkin has run, when there is no body to place yet.
    if (auto* layout = maquillage::LayoutManager::getInstanceWithoutCreating())
        if (auto* body = layout->getBodyComponent())
            body->setBounds (getLocalBounds());
}

SessionEditor::~SessionEditor()
{
    content.reset();

    // The skin's widgets follow the engine's controls: they go before the engine.
    maquillage::LayoutManager::deleteInstance();

    // The store window's rows hold the preview adapter: the window goes first, the adapter before its pad.
    torvane_engine::StoreWindowHook::hide();
    storePreview.reset();
    if (session != nullptr)
        session->disconnectAudioDevice();
    session.reset();

    // The hooks outlast the Session: they were in place before it was made, and it may call them
    // until it is gone.
    torvane_engine::RecordDialogs::unregisterWindow();
    remote_media::RecordSharingService::uninstall();
    torvane_engine::RecordMovieComponent::uninstall();
    torvane_engine::PackDialogs::unregisterWindows();
    torvane_engine::unregisterStoreWindow();
    if (getProductFeatures().selkirt)
        torvane_engine_video::VideoFactory::uninstall();
    torvane_engine::Store::deleteInstance(); // its jobs are stopped, never killed

    samples::Collection::deleteInstance();
}

void SessionEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1f1f1f));
}

} // namespace selkirt_app
