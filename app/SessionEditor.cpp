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
#include "library/ui/SessionStorePreviewPad.h"
#include "library/ui/StoreRegistration.h"
#include "program/ProgramAccessors.h"
#include "settings/ProductFeatures.h"
#include "settings/SettingsFile.h"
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
    if (!session->isDatabaseLocked())
        session->connectAudioDevice();

    setSize (1024, 640);
}

SessionEditor::~SessionEditor()
{
    // The store window's rows hold the preview adapter: the window goes first, the adapter before its pad.
    torvane_engine::StoreWindowHook::hide();
    storePreview.reset();
    if (session != nullptr)
        session->disconnectAudioDevice();
    session.reset();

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
