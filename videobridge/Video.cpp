/*
 * Ties a session to the video engine: it owns the core, starts and stops its render thread and
 * answers its questions about pads, clock and sound. A finished skin layout starts a short timer,
 * startRendering attaches the two output windows and starts the core, and pollStart watches until
 * the core runs or may no longer start. coreOutputReady then posts the new state and has the pads
 * load their media. A layout about to be cleared stops the thread first. Sharing messages, and
 * shader inputs from other threads, are stored under a mutex and then posted to the object itself.
 */
#include "videobridge/Video.h"

#include "video/core/AvWrapper.h"
#include "video/sources/ImageExtractor.h"
#include "videobridge/AudioAndVideoRecordSettingsComponent.h"
#include "videobridge/VideoImagePickerComponent.h"
#include "videobridge/VideoSettings.h"
#include "videobridge/VideoSettingsComponent.h"

#include "audio/AvWrapper.h"
#include "audio/Recorder.h"
#include "control/ControlAddress.h"
#include "control/ControlCenter.h"
#include "control/ControlState.h"
#include "control/ControllableHost.h"
#include "engine/core/DeviceMapper.h"
#include "engine/graph/BeatClock.h"
#include "engine/graph/PadAudioProcessor.h"
#include "engine/graph/SessionAudioProcessor.h"
#include "engine/pads/Pad.h"
#include "engine/session/StoreWindowHook.h"
#include "foundation/vice/HeavyWeightWindowComponent.h"
#include "settings/Analytics.h"
#include "settings/SettingsManager.h"
#include "datasources/DataSourceRegistry.h"
#include "skin/layout/LayoutManager.h"
#include "skin/tree/LayoutComponent.h"

#include <cmath>

namespace torvane_engine_video
{

namespace
{

    constexpr int kStartDelayMs = 500;
    constexpr int kPollPeriodMs = 1000;
    // Used with the same timer as the normal poll, so a restart request replaces that timer's
    // period.
    constexpr int kRestartPollMs = 2000;
    constexpr const char* kEffectListUri = "data://video/fx";
    constexpr const char* kTransitionListUri = "data://video/transitions";
    constexpr const char* kMasterOutputId = "videoMaster";
    constexpr const char* kPreviewOutputId = "videoMasterPreview";
    constexpr const char* kMasterWindowId = "videoMasterWindow";

    // Null when there is no layout manager, no element of that id, or one whose component is of
    // another type. The manager is not created just for the lookup.
    vice::HeavyWeightWindowComponent* findOutputComponent (const juce::String& id)
    {
        auto* manager = maquillage::LayoutManager::getInstanceWithoutCreating();
        auto* node = manager != nullptr ? manager->getComponent (id, false) : nullptr;
        return node != nullptr ? dynamic_cast<vice::HeavyWeightWindowComponent*> (node->getComponent())
                               : nullptr;
    }

} // namespace

std::atomic<int> Video::instanceCount{0};

Video::Video (control::Controllable* parentControllable, torvane_engine::VideoSession& videoSession,
              settings::SettingsManager* manager, google_analytics::TrackerBase* eventTracker)
    : control::Controlled (nullptr), maquillage::LayoutManagerListener (true), session (videoSession),
      settingsManager (manager), tracker (eventTracker), selkirt (videoSession.isFeatureEnabled ("Selkirt")),
      screenSharingFeature (videoSession.isFeatureEnabled ("VideoScreenSharing")), parent (parentControllable)
{
    construct();
}

// services has been moved from by the time the features are read, so they are asked through
// session. That reference in turn needs ownedSession to be initialised first.
Video::Video (control::Controllable* parentControllable,
              std::unique_ptr<torvane_engine::VideoSession> services, settings::SettingsManager* manager,
              google_analytics::TrackerBase* eventTracker)
    : control::Controlled (nullptr), maquillage::LayoutManagerListener (true),
      ownedSession (std::move (services)), session (*ownedSession), settingsManager (manager),
      tracker (eventTracker), selkirt (session.isFeatureEnabled ("Selkirt")),
      screenSharingFeature (session.isFeatureEnabled ("VideoScreenSharing")), parent (parentControllable)
{
    construct();
}

void Video::construct()
{
    instanceCount.fetch_add (1, std::memory_order_relaxed);
    hostChanges = std::make_unique<task::MessageThreadFlag> ([this] { deliverHostChanges(); });
    for (size_t corner = 0; corner < 4; ++corner)
    {
        // The corners go round the unit square: (0,0), (1,0), (1,1), (0,1).
        perspectiveX[corner].store (corner == 1 || corner == 2 ? 1.0 : 0.0);
        perspectiveY[corner].store (corner >= 2 ? 1.0 : 0.0);
    }

    // Skin elements "videoImagePickerComponent" become image pickers.
    video::VideoImagePickerComponent::registerType (
        maquillage::LayoutManager::getInstance()->getComponentFactory());

    // The video engine's FFmpeg calls share the audio side's process-wide lock.
    video::AvWrapper::getInstance()->setSharedLock (&ffmpegutils::AvWrapper::getLock());

    registerControls();
    // The core must exist before the settings are sent below, because setCoreOption and postToCore
    // drop what they get without one.
    startVideoEngine();

    if (settingsManager != nullptr)
    {
        settingsManager->addListener (this);
        // Replays the stored settings to the listeners, this object now among them, so the engine
        // starts out from them.
        settingsManager->sendAllSettingChanged();
    }
}

// Takes the sources of callbacks away first (host changes, timers, settings, layout) and then ends
// the engine, so that none of them meets a core that is going. The engine stops quietly, without
// posting a state.
Video::~Video()
{
    // The picker's widget type stays with the skin's factory: its maker holds nothing of this object.
    hostChanges.reset();
    for (const auto id : {startTimerId, pollTimerId, formatAlertTimerId})
        stopTimer (id);
    if (settingsManager != nullptr)
        settingsManager->removeListener (this);
    if (auto* manager = maquillage::LayoutManager::getInstanceWithoutCreating())
        manager->removeListener (this);
    stopVideoEngine (true, true);
    instanceCount.fetch_sub (1, std::memory_order_relaxed);
}

//==================================================================================================
// Life cycle.

void Video::startVideoEngine()
{
    // A restart that keeps its core passes through here unchanged, with its listeners and options
    // still in place.
    if (core != nullptr)
        return;

    // The same flag picks 8 or 10 rows in getPadForSlot, so the two choices must change together.
    core = std::make_unique<video::Core> (selkirt ? 64 : 100);
    core->addListener (this);
    core->setSyncAudio (this);
    core->setSyncClock (this);
    core->setSyncISF (this);
    core->setRecorderListener (this);
    core->getRenderTree().setScreenSharingFeature (screenSharingFeature);
    setCoreOption ("VideoRecordingKeepAudio", "0");
    setCoreOption ("RenderSystem", "OpenGL Rendering Subsystem");
    subscribeToLists();
}

void Video::subscribeToLists()
{
    auto& registry = maquillage::DataSourceRegistry::getInstance();
    // A list the registry does not know is stored as null and skipped, here and when
    // unsubscribing.
    effectList.store (registry.getDataSource (kEffectListUri));
    transitionList.store (registry.getDataSource (kTransitionListUri));
    for (auto* list : {effectList.load(), transitionList.load()})
        if (list != nullptr)
            list->addListener (this, true);
}

void Video::unsubscribeFromLists()
{
    // The exchange empties the pointers while reading them, so a second call finds nothing to
    // remove.
    for (auto* list : {effectList.exchange (nullptr), transitionList.exchange (nullptr)})
        if (list != nullptr)
            list->removeListener (this);
}

// Ends the render thread, then lets go of the windows, then, if asked, of the core; quiet
// suppresses the posted state. Without a core it does nothing and posts nothing.
void Video::stopVideoEngine (bool deleteCore, bool quiet)
{
    if (core == nullptr)
        return;

    // The thread ends first because it draws into the windows that are detached next.
    if (core->isThreadRunning())
        core->stop();

    // The windows attached last are let go of even while the skin is rebuilt: none may keep the core as
    // its locker once the core is gone.
    if (layoutReady.load() || deleteCore)
    {
        detachOutput (kMasterOutputId);
        detachOutput (kPreviewOutputId);
    }

    if (deleteCore)
    {
        // The detaching above hands the core's pointer to the windows, so the core can go only
        // after it.
        unsubscribeFromLists();
        core->removeListener (this);
        core.reset();
    }

    if (!quiet)
        postLogic (Ids::engineStarted, false);
}

// Attaches the windows, starts the core and begins polling. It returns without effect until the
// layout is ready, which also covers a start timer that fires after the layout was cleared again.
void Video::startRendering()
{
    if (!layoutReady.load() || core == nullptr)
        return;

    core->setOwner (getCurrentPeer());
    auto* master = attachOutput (kMasterOutputId);
    auto* preview = attachOutput (kPreviewOutputId);
    // An output missing from the skin is passed on as null.
    core->setOutputWindows ({master, preview});
    core->start();
    startTimer (pollTimerId, kPollPeriodMs);

    // The render thread owns the stored values: they are read while it holds no frame.
    video::SamplerCoreRenderTree::MasterValues values;
    {
        // The lock covers the copy alone; the atomics are filled afterwards, when the render
        // thread can go on.
        const juce::ScopedLock frame (core->getResizeMutex());
        values = core->getMasterValues();
    }
    masterVolume.store (values.alpha);
    masterHue.store (values.hue);
    masterContrast.store (values.contrast);
    masterBrightness.store (values.brightness);
    masterSaturation.store (values.saturation);
    for (size_t corner = 0; corner < 4; ++corner)
    {
        perspectiveX[corner].store (values.perspectiveX[corner]);
        perspectiveY[corner].store (values.perspectiveY[corner]);
    }
}

void* Video::attachOutput (const juce::String& id)
{
    auto* view = findOutputComponent (id);
    // Slot 0 holds the master output and slot 1 the preview. detachOutput uses the same rule, so
    // an id must map alike in both.
    auto& slot = attached[id == kMasterOutputId ? 0 : 1];
    slot = view;
    if (view == nullptr)
        return nullptr;
    if (core != nullptr)
    {
        // The core becomes locker and listener before the native view is made, so it is already in
        // place when the view appears.
        view->setResizeLocker (core.get());
        view->addHeavyWeightListener (core.get());
    }
    view->createNativeView();
    return view->getNativeView();
}

void Video::detachOutput (const juce::String& id)
{
    auto& slot = attached[id == kMasterOutputId ? 0 : 1];
    auto* view = slot.getComponent();
    // An empty slot falls back to a lookup by id, so a window the skin still has is released as
    // well.
    if (view == nullptr)
        view = findOutputComponent (id);
    slot = nullptr;
    if (view == nullptr)
        return;
    view->removeHeavyWeightListener (core.get());
    view->setResizeLocker (nullptr);
}

void Video::restartVideoEngine()
{
    restartVideoEngine (false);
}

// With deleteCore false the core survives the stop, startVideoEngine returns at once, and
// startRendering starts the same core again. With true a new core is built and subscribed. While
// the layout is not ready, nothing is started.
void Video::restartVideoEngine (bool deleteCore)
{
    stopVideoEngine (deleteCore, false);
    startVideoEngine();
    startRendering();
}

// Restarts nothing itself: it notes the wish and arms the poll timer, and pollStart does the work
// once the core is running. Before the layout is ready the request is not kept, yet the result is
// still true. Two false arguments withdraw a pending restart.
bool Video::requestRestart (bool a, bool b)
{
    if (!layoutReady.load())
        return true;
    restartPending = a || b;
    startTimer (pollTimerId, kRestartPollMs);
    return true;
}

void Video::recreateMasterWindow()
{
    auto* manager = maquillage::LayoutManager::getInstanceWithoutCreating();
    auto* node = manager != nullptr ? manager->getComponent (kMasterWindowId, false) : nullptr;
    if (node == nullptr)
        return;
    auto* window = node->getTopLevelComponent();
    auto* peer = window->getPeer();
    if (peer == nullptr)
        return;
    // Read before removeFromDesktop, which destroys the peer that holds the flags.
    const auto styleFlags = peer->getStyleFlags();
    const auto onTop = window->isAlwaysOnTop();
    window->removeFromDesktop();
    window->addToDesktop (styleFlags, nullptr);
    window->setAlwaysOnTop (onTop);
}

// Runs updateExternalDisplay twice, once with the flag cleared and once with it set, so that the
// display is let go and connected anew. The flag is true on entry and true again at the end.
void Video::refreshExternalDisplay()
{
    if (!layoutReady.load() || !connectExternalDisplay.load())
        return;
    connectExternalDisplay.store (false);
    updateExternalDisplay();
    connectExternalDisplay.store (true);
    updateExternalDisplay();
}

void Video::layoutInitializationComplete (maquillage::LayoutManager*)
{
    // Set before the timer starts, since startRendering refuses to run without it.
    layoutReady.store (true);
    // Posts true unless the core is already running; coreOutputReady posts the false that ends it.
    postLogic (Ids::engineStarting, core == nullptr || !core->isRunning());
    startTimer (startTimerId, kStartDelayMs);
}

// A rebuild and a plain clearing need the same preparation.
void Video::layoutWillBeReInitialized (maquillage::LayoutManager* manager, maquillage::SkinSource* const&)
{
    layoutWillBeCleared (manager);
}

void Video::layoutWillBeCleared (maquillage::LayoutManager*)
{
    // Cleared before the stop, so that a pending start timer cannot start the core again on a
    // layout that is going. The core object itself stays for the next layout.
    layoutReady.store (false);
    if (core != nullptr && core->isThreadRunning())
        core->stop();
}

// The core's output is up: ends the polling, posts the started state, repaints the window and has
// the pads announce their media.
void Video::coreOutputReady()
{
    stopTimer (pollTimerId);
    postLogic (Ids::engineStarting, false);
    postLogic (Ids::engineStarted, true);
    if (auto* peer = getCurrentPeer())
        peer->repaint (peer->getBounds().withZeroOrigin());
    // After a restart the core holds no media: every pad loads its own again.
    slotMedia.clear();
    session.announceLoadedPads();
}

void Video::coreOutputSharingFailed (const juce::String& text)
{
    {
        // The inner block releases the lock before the message is posted. A newer text replaces
        // one not yet read; getSharingErrorText returns a copy under the same lock.
        const std::lock_guard<std::mutex> hold (textMutex);
        sharingErrorText = text;
    }
    postToSelf (sharingFailedMessage);
}

void Video::coreOutputSharingWarning (const juce::String& text)
{
    {
        const std::lock_guard<std::mutex> hold (textMutex);
        sharingWarningText = text;
    }
    postToSelf (sharingWarningMessage);
}

juce::String Video::getSharingErrorText() const
{
    const std::lock_guard<std::mutex> hold (textMutex);
    return sharingErrorText;
}

juce::String Video::getSharingWarningText() const
{
    const std::lock_guard<std::mutex> hold (textMutex);
    return sharingWarningText;
}

void Video::timerCallback (int timerId)
{
    switch (timerId)
    {
    case startTimerId:
        // JUCE timers repeat, so this one is stopped to fire once.
        stopTimer (startTimerId);
        startRendering();
        break;
    case pollTimerId:
        pollStart();
        break;
    case formatAlertTimerId:
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                "Audio recording preferences",
                                                "In order to record video, audio recording format has been "
                                                "changed.",
                                                "OK");
        // The box is asynchronous and returns at once, so stopping here still keeps the timer from
        // opening a second one.
        stopTimer (formatAlertTimerId);
        break;
    default:
        break;
    }
}

// One poll has four outcomes: without a core the timer stops; with a running core it stops and the
// waiting work is done; with a core that may not start it stops too; otherwise it goes on and asks
// again next period.
void Video::pollStart()
{
    if (core == nullptr)
    {
        stopTimer (pollTimerId);
        return;
    }

    if (core->isRunning())
    {
        stopTimer (pollTimerId);
        if (restartPending)
        {
            // The render thread draws into children of the master window's native window: it ends before
            // that window is made again, which takes its children with it.
            stopVideoEngine (false, false);
            recreateMasterWindow();
            // Does nothing while the core is kept, as here. startRendering then arms the poll
            // timer again, so a later poll sees the restarted core with restartPending already
            // cleared.
            startVideoEngine();
            startRendering();
            restartPending = false;
        }
        if (layoutReady.load() && connectExternalDisplay.load())
            refreshExternalDisplay();
        if (auto* peer = getCurrentPeer())
            peer->grabFocus();
    }
    else if (!core->isStartAllowed())
    {
        stopTimer (pollTimerId);
    }
}

juce::ComponentPeer* Video::getCurrentPeer()
{
    // Prefers the active window; when none is active, or it has no peer, the first peer serves,
    // and without peers the result is null.
    if (auto* window = juce::TopLevelWindow::getActiveTopLevelWindow())
        if (auto* peer = window->getPeer())
            return peer;
    return juce::ComponentPeer::getNumPeers() > 0 ? juce::ComponentPeer::getPeer (0) : nullptr;
}

//==================================================================================================
// torvane_engine::Video.

double Video::getOutputFrameRate()
{
    // 0 while the render thread is not running, which is also what VersionFooter then shows.
    return core != nullptr && core->isThreadRunning() ? core->getOutputFrameRate() : 0.0;
}

juce::Image Video::extractImage (const juce::File& file, double position)
{
    video::ImageExtractor extractor;
    // The position is scaled by 1000, so 2.5 becomes 2500; a negative one is passed as -1.
    return extractor.extract (file, position >= 0.0 ? position * 1000.0 : -1.0, -1.0);
}

std::unique_ptr<juce::Component> Video::createStorePackList (juce::Component& storePanel)
{
    return torvane_engine::StoreWindowHook::createStorePackList (storePanel);
}

std::unique_ptr<juce::Component> Video::createVideoSettingsComponent()
{
    if (settingsManager == nullptr)
        return nullptr;
    return std::make_unique<VideoSettingsComponent> (*settingsManager, *this);
}

std::unique_ptr<juce::Component> Video::createRecordSettingsComponent()
{
    auto* recorder = brio::Recorder::getInstance();
    if (settingsManager == nullptr || recorder == nullptr)
        return nullptr;
    auto& m = *settingsManager;
    // The five values share one type, so the compiler would not notice two of them swapped:
    // folder, format, quality, auto start, video quality.
    return std::make_unique<AudioAndVideoRecordSettingsComponent> (
        m, *recorder, m.getValue (VideoSettings::kRecBasePath), m.getValue (VideoSettings::kRecAudioFormat),
        m.getValue (VideoSettings::kRecQuality), m.getValue (VideoSettings::kRecAutoStart),
        m.getValue (VideoSettings::kRecordVideoOutput));
}

bool Video::isVideoRecordingEnabled()
{
    if (settingsManager == nullptr)
        return false;
    // The stored value counts from 0 for "Disabled": 0 becomes -1 and gives false, 1 to 5 become 0
    // to 4 and give true, and 6 is out of range again.
    const auto mode = settingsManager->getValueCopy (VideoSettings::kRecordVideoOutput).getInt() - 1;
    return mode >= 0 && mode <= 4;
}

std::unique_ptr<settings::PropertyPage>
Video::createPropertyPage (const juce::String& group, std::unique_ptr<settings::PropertyPage> page,
                           const juce::String& section)
{
    // Without a manager the caller gets its own page back unchanged.
    if (settingsManager == nullptr)
        return page;
    return settingsManager->createPropertyPage (group, std::move (page), section);
}

//==================================================================================================
// Synchronisation.

torvane_engine::Pad* Video::getPadForSlot (int slot)
{
    const int rows = selkirt ? 8 : 10;
    // The sign test is needed because -1 / 10 is 0 in C++ and would pass as column 0.
    return slot >= 0 ? session.getPad (slot / rows, slot % rows) : nullptr;
}

double Video::getPadMediaPosition (int slot)
{
    auto* pad = getPadForSlot (slot);
    return pad != nullptr ? pad->getVideoMediaPosition() : 0.0;
}

// Gives 0 when the slot has no pad or the pad has no audio processor.
double Video::getPadMediaSecondPosition (int slot)
{
    auto* pad = getPadForSlot (slot);
    auto* processor = pad != nullptr ? pad->getAudioProcessor() : nullptr;
    return processor != nullptr ? processor->getPlayedMs() : 0.0;
}

std::pair<clocks::BeatClock*, double> Video::getBeatClock()
{
    auto* clock = session.getBeatClock();
    // A missing clock is handed on as null together with the value 0.
    return {clock, clock != nullptr ? clock->getValue (5) : 0.0};
}

double Video::getAudioLevel (int index)
{
    return session.getLevel (index);
}

int Video::getAudioSpectrum (int index, float* out, int count, float smoothing)
{
    auto* processor = session.getSessionAudioProcessor();
    // A result of 0 without a processor means that out was not written; getAudioWaveform does the
    // same.
    return processor != nullptr ? processor->getSpectrum (index, out, count, smoothing) : 0;
}

int Video::getAudioWaveform (int index, float* out, int count)
{
    auto* processor = session.getSessionAudioProcessor();
    return processor != nullptr ? processor->getWaveform (index, out, count, 0) : 0;
}

void Video::setAudioSpectrumEnabled (int index, bool on)
{
    // Without a processor the request is dropped and not kept for later.
    if (auto* processor = session.getSessionAudioProcessor())
        processor->setNeedFftOnPast (index, on);
}

void Video::setAudioWaveformEnabled (int index, bool on)
{
    if (auto* processor = session.getSessionAudioProcessor())
        processor->setNeedPastAudio (index, on);
}

// Pads are touched on the message thread only: a call from elsewhere queues a copy of the inputs,
// since the reference may not outlive the call, and posts a message to this object. A call already
// on that thread is applied at once.
void Video::declareShaderInputs (int slot, const std::vector<video::ShaderDescription::Input>& inputs)
{
    if (!juce::MessageManager::existsAndIsCurrentThread())
    {
        {
            // Several declarations can wait here together, with their slots, in the order they
            // arrived.
            const std::lock_guard<std::mutex> hold (shaderInputsMutex);
            pendingShaderInputs.emplace_back (slot, inputs);
        }
        postToSelf (shaderInputsMessage);
        return;
    }
    applyShaderInputs (slot, inputs);
}

void Video::applyShaderInputs (int slot, const std::vector<video::ShaderDescription::Input>& inputs)
{
    auto* pad = getPadForSlot (slot);
    // A slot without a pad is passed over.
    if (pad == nullptr)
        return;
    std::vector<torvane_engine::Pad::ShaderInput> entries;
    entries.reserve (inputs.size());
    // The pad's controls are 0..1: its default is the input's value as a place in its range.
    for (const auto& input : inputs)
        entries.push_back ({input.getType(), input.getName(), input.getNormalisedValue()});
    pad->declareShaderInputs (entries);
}

//==================================================================================================
// Posting.

void Video::post (uint32_t id, const control::ControlValue& value) const
{
    // Without a current host the state is dropped, so callers need not test for one.
    if (auto* host = control::ControllableHost::getCurrent())
        host->postState (control::ControlState (
            control::ControlAddress (control::ControlAddress::controlTag, kFamily, kDevice, 0, id), value));
}

void Video::postLogic (uint32_t id, bool value) const
{
    post (id, control::ControlValue (control::ControlValue::logicTag, value));
}

void Video::postNormal (uint32_t id, double value) const
{
    post (id, control::ControlValue (control::ControlValue::normalTag, value));
}

void Video::postToCore (const video::ControlMessage& message)
{
    if (core == nullptr)
        return;
    // The tap sees the message before the core does, and sees nothing while there is no core.
    if (coreTap.message)
        coreTap.message (message);
    core->postMessage (message);
}

void Video::setCoreOption (const juce::String& key, const juce::String& value)
{
    if (core == nullptr)
        return;
    if (coreTap.option)
        coreTap.option (key, value);
    // An option set without a core is lost rather than kept, so a new core has to be given its
    // options again.
    core->setOption (key, value);
}

void Video::storeSetting (int id, const settings::PropertyValue& value)
{
    if (settingsManager != nullptr)
        settingsManager->setValue (id, value, false);
}

void Video::sendEvent (const juce::String& category, const juce::String& action, const juce::String& label)
{
    // The tracker given at construction wins over the global one; with neither, the event is
    // dropped.
    if (auto* events = tracker != nullptr ? tracker : google_analytics::getTracker())
        events->sendEvent (category, action, label, 0, true);
}

} // namespace torvane_engine_video
