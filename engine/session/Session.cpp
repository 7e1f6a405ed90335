/*
 * Builds the engine's objects, joins them and takes them apart again in an order that keeps
 * callbacks away from objects already gone. In between it is largely a switchboard: a call names a
 * column and row, a lookup finds the mixer channel, pad or focused pad there, and the call is
 * passed on or answered with a default when nothing is found. Requests that concern the sound go
 * to the audio processor. In getPad, columns from 0 up to gridMaximum mean loop pads and the next
 * gridMaximum columns mean drum pads.
 */
#include "engine/session/Session.h"

#include "engine/session/ControlLearning.h"
#include "engine/session/DataSourceRegistrar.h"
#include "engine/pads/PadTimeline.h"
#include "engine/session/SessionAnimationTopBottom.h"
#include "engine/session/SessionAnimationTopBottomTop.h"
#include "engine/session/SessionAnimationTopleftBottomright.h"
#include "engine/session/SessionChannelPad.h"
#include "engine/session/StoreWindowHook.h"
#include "engine/session/Video.h"
#include "engine/session/VideoFactory.h"
#include "engine/session/VideoStandIn.h"
#include "engine/session/VstMidi.h"

#include "engine/graph/AudioBlockScope.h"
#include "engine/graph/Autopilot.h"
#include "engine/graph/AutopilotModelLine.h"
#include "engine/graph/AutopilotModelLineBounce.h"
#include "engine/graph/AutopilotModelRandom.h"
#include "engine/graph/MediaReaderFactory.h"
#include "engine/graph/SessionBeatDevice.h"
#include "engine/graph/SessionAudioProcessor.h"
#include "engine/graph/TesselAudioIO.h"
#include "engine/graph/VirtualAudioIO.h"
#include "engine/import/CollectionInterface.h"
#include "engine/mixer/FocusedFx.h"
#include "engine/mixer/Fx.h"
#include "engine/mixer/MixerChannel.h"
#include "engine/pads/FocusedPad.h"
#include "engine/pads/Pad.h"
#include "engine/pads/PadLine.h"
#include "engine/pads/PreviewPad.h"
#include "engine/pads/SessionListener.h"

#include "audio/Recorder.h"
#include "control/ControlCenter.h"
#include "dsp/Backend.h"
#include "library/Collection.h"
#include "library/DBInfo.h"
#include "library/LibraryEnvironment.h"
#include "library/SampleGrid.h"
#include "library/SamplePack.h"
#include "library/SampleSession.h"
#include "program/ProgramAccessors.h"
#include "settings/TrackerBase.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsManager.h"

#include <algorithm>
#include <thread>

namespace torvane_engine
{

// Stored with release and read with acquire, so a thread that sees the pointer also sees what was
// written before the store. It is set while the constructor still has parts to make, so a non-null
// pointer does not mean that the Session is complete.
std::atomic<Session*> Session::instance{nullptr};

namespace
{
    constexpr int kExclusiveNone = 3;

    settings::SettingsManager* programSettings()
    {
        return torvane_program::getSettingsFile();
    }
} // namespace

//==============================================================================
Session::Session (control::Controllable* parentControllable, const ProductFeatures& productFeatures,
                  settings::SettingsManager* settings, EngineServices& engineServices)
    : control::Controlled (nullptr), features (productFeatures),
      gridMaximum (productFeatures.selkirt ? 8 : 10),
      drumColumnsMaximum (productFeatures.drumming ? gridMaximum : 0),
      settingsManager (settings != nullptr ? settings : programSettings()), services (engineServices),
      deviceMapper ([this] { return getGridViewIndex(); }, engineServices), parent (parentControllable)
{
    jassert (getInstance() == nullptr);

    // 2: the Shift modifier every mapping may use. The missing-files window is made when first shown.
    if (auto* centre = services.getControlCenter())
        centre->defineModifier (kShiftLogicModifier, "ShiftLogic", "Shift Logic ", 1);

    // 5: objects made from here on may reach the Session from their constructors.
    instance.store (this, std::memory_order_release);
    ImportSession::setExistingInstance (this);

    // 6 and 7: the audio graph and the device callback that plays it.
    brx::initialiseBackend();
    // Made ahead of the columns, the effect slots, the beat controller and the preview pad, since
    // they are attached to objects this processor hands out.
    audioProcessor = std::make_unique<SessionAudioProcessor> (0, 4, *this, this, features);
    audioProcessor->setRecorder (brio::Recorder::getInstance());
    mixerLink = std::make_unique<MixerSessionLink> (
        *audioProcessor, [this] (int column, int row) { return createLoopPad (column, row); },
        [this] { return getPackQuantize(); });
    virtualAudio = std::make_unique<VirtualAudioIO> (2, 2);

    // 8: the launch animations.
    animations.push_back (std::make_unique<SessionAnimationTopBottom> (*this));
    animations.push_back (std::make_unique<SessionAnimationTopBottomTop> (*this));
    animations.push_back (std::make_unique<SessionAnimationTopleftBottomright> (*this));

    // 9: the autopilot and its three models, stepped by the processor's blocks.
    if (settingsManager != nullptr)
    {
        auto* beatDevice = audioProcessor->getBeatDevice (0);
        autopilot = std::make_unique<Autopilot> (beatDevice != nullptr ? &beatDevice->getClock() : nullptr,
                                                 *this, *settingsManager, audioProcessor->getOwnLock(),
                                                 gridMaximum, services);
        autopilot->addModel (std::make_unique<AutopilotModelLine> ("Lines", *this, gridMaximum));
        autopilot->addModel (std::make_unique<AutopilotModelLineBounce> (*this, gridMaximum));
        autopilot->addModel (std::make_unique<AutopilotModelRandom> (*this, gridMaximum));
        // The models are added before the processor learns of the autopilot, whose models its
        // blocks step from then on. The processor gets a plain pointer, so the destructor
        // withdraws it before deleting the autopilot.
        audioProcessor->setAutopilot (autopilot.get());
    }

    // 10: the Session's own controls, and its place in the mapper.
    registerControls();

    // 11: the engine video object.
    if (features.selkirt)
    {
        // Made before the columns, because createLoopPad adds the video object as a listener to
        // each pad it makes; pads made earlier would go unheard.
        video = VideoFactory::createVideo (deviceMapper);
        if (video == nullptr)
            video = std::make_unique<VideoStandIn> (deviceMapper);
        // Whether the video object also follows the session, the pads, the recorder or the clock
        // is asked at run time with casts like this one. A null result means that it does not, and
        // the registration is left out.
        if (auto* listener = dynamic_cast<SessionListener*> (video.get()))
            addSessionListener (listener);
    }

    // 12: the clock's controllable over the first beat device.
    beatController = std::make_unique<BeatDeviceController> (deviceMapper, 0, this, settingsManager);
    if (auto* beatDevice = audioProcessor->getBeatDevice (0))
    {
        beatController->attachBeatDevice (*beatDevice);
        beatDevice->setSessionHooks (this);
    }

    // 13 and 14: the columns with their loop pads, then the drum grid over them.
    createMixerChannels();
    if (features.drumming)
    {
        drummingGrid = std::make_unique<DrummingGrid> (*this, *audioProcessor, features);
        audioProcessor->setDrummingGrid (drummingGrid.get());
    }

    // 15 to 17: the focused pads (each with its timeline), the preview pad on the processor's preview
    // slot, the pad lines.
    if (settingsManager != nullptr)
        if (auto* readers = MediaReaderFactory::getInstance())
            PadTimeline::installTimelineHook (*readers, *settingsManager, this);
    createFocusedPads();
    previewPad = std::make_unique<PreviewPad> (*this, &deviceMapper);
    previewPad->setAudioProcessor (audioProcessor->getPreviewPadProcessor());
    createPadLines();

    // 18: the effect slots and the focused effect.
    if (features.torvaneAudioFx)
        createFxSlots();

    // 19: the pack collection, the recorder and control learning.
    collection = CollectionInterface::create (deviceMapper);
    recorder = std::make_unique<RecorderControllable> (deviceMapper, this, settingsManager);
    controlLearning = std::make_unique<ControlLearning> (deviceMapper);

    // The store window's close button writes "ShowStore" false.
    if (!features.audioPluginSpec)
        StoreWindowHook::setHideRequest ([this] { showStore (false); });

    // 20: the command chain Session -> mapper -> parent. The mapper's maps are fixed from here on.
    if (auto* centre = services.getControlCenter())
        centre->registerControllable (*this);
    setNextControllable (&deviceMapper);
    deviceMapper.setNextControllable (parent);
    deviceMapper.closeRegistrations();

    // 21: the sample library; a library held by another process ends the construction here.
    openLibrary();
    if (databaseLocked)
    {
        // The Session counts as constructed, yet the meter timer and the listeners below are not
        // set up. settingsListening and processorListening are set only where a listener is really
        // added, and the destructor goes by them.
        constructed = true;
        return;
    }

    // 22: the engine's focused lists, over the opened library.
    DataSourceRegistrar::getInstance (mixerLink.get(), services);

    // 23 and 24: the meter, and the pack loaded last unless Shift is held.
    startTimer (kMeterTimer, kMeterIntervalMs);
    if (auto* database = services.getLibrary()->getDatabase())
        if (auto row = database->getItem (samples::DBInfo::getTableName(), 1))
            dbInfo = std::make_unique<samples::DBInfo> (row);
    if (dbInfo != nullptr && dbInfo->getLastLoadedPackId() != -1 &&
        !juce::ModifierKeys::getCurrentModifiers().isShiftDown())
    {
        // The load is left to handleAsyncUpdate, which the message loop calls after the
        // constructor has returned. Shift is asked for again there, so pressing it in the meantime
        // still prevents the load.
        packIdToLoad = dbInfo->getLastLoadedPackId();
        triggerAsyncUpdate();
    }

    // 25 to 28: MIDI set-up, settings, the plug-in's MIDI port and the processor's parameters.
    controlLearning->connectToMidiSetup();
    if (settingsManager != nullptr)
    {
        settingsManager->addListener (this);
        settingsListening = true;
    }
    if (features.audioPluginSpec)
        vstMidi = std::make_unique<VstMidi>();
    audioProcessor->addListener (this);
    processorListening = true;
    constructed = true;
}

Session::~Session()
{
    // Commands may be on their way along the chain on MIDI, OSC and the centre's threads: no new one
    // reaches the Session once it is off the root, and the ones already inside are let out first.
    leaveControlCentre();
    // An update that is queued but not yet delivered would otherwise call handleAsyncUpdate and
    // load a pack into a Session being taken apart.
    cancelPendingUpdate();
    // The host's MIDI stops being delivered before anything it reaches is taken apart.
    if (vstMidi != nullptr)
        vstMidi->close();
    // An open notice ends now, and its callback, which runs later, finds no Session.
    masterReference.clear();
    if (missingFilesWindow != nullptr && missingFilesWindow->isCurrentlyModal())
        missingFilesWindow->exitModalState (0);
    missingFilesWindow.reset();
    if (auto* beatDevice = audioProcessor->getBeatDevice (0))
        beatDevice->setSessionHooks (nullptr);

    // 1 to 5: settings, the store window, a running recording, the timers, the library information.
    if (settingsListening)
        settingsManager->removeListener (this);
    if (!features.audioPluginSpec)
    {
        StoreWindowHook::setHideRequest ({});
        StoreWindowHook::hide();
    }
    if (recorder != nullptr)
        recorder->stopIfRecording();
    stopTimer (kAnimationTimer);
    stopTimer (kMeterTimer);
    if (audioProcessor != nullptr)
        audioProcessor->callWhenSoundComes (nullptr);
    dbInfo.reset();

    // The focused lists go before the video object: the deletion of its camera list would otherwise read
    // as every camera unplugged, and take the camera tracks, with the pads holding them, out of the library.
    DataSourceRegistrar::deleteInstance();

    // 6: the video object, which follows the pads, goes before them.
    destroyVideo();

    // 7 and 8: no callback may reach the graph while it is taken apart.
    if (auto* wrapper = TesselAudioIO::getExistingInstance())
    {
        wrapper->setCallback (nullptr);
        wrapper->setEngineContext (nullptr);
    }
    virtualAudio->setProcessor (nullptr);
    if (processorListening)
        audioProcessor->removeListener (this);
    audioProcessor->setAutopilot (nullptr);
    autopilot.reset();

    // 9 and 10: the focused pads let their pads go; then the lines, the columns with their pads, the
    // preview pad, the focused pads and the drum grid (the channels list its pads, it owns them).
    for (auto& focused : focusedPads)
        focused->detach();
    // Emptied from the back, one entry at a time, before clear(). The slots stay valid meanwhile,
    // and unique_ptr is null before its object's destructor runs, so a getPadLine call made from
    // there gets null instead of a dying object.
    for (auto it = padLines.rbegin(); it != padLines.rend(); ++it)
        it->reset();
    padLines.clear();
    for (auto it = mixerChannels.rbegin(); it != mixerChannels.rend(); ++it)
        it->reset();
    mixerChannels.clear();
    // Only pointers are dropped here: the channels owned these wrappers while they listed them.
    routedWrappers.clear();
    previewPad.reset();
    for (auto it = focusedPads.rbegin(); it != focusedPads.rend(); ++it)
        it->reset();
    focusedPads.clear();
    // The hook was installed with a pointer to this Session, so it is emptied once the focused
    // pads are gone.
    PadTimelineView::Hooks::get().makeTimeline = {};
    if (audioProcessor != nullptr)
        audioProcessor->setDrummingGrid (nullptr);
    drummingGrid.reset();

    // 11: the library rows of the current session and pack.
    loopGridRow.reset();
    drumGridRow.reset();
    currentSession.reset();
    currentPack.reset();

    // 12: the effect slots.
    if (focusedFx != nullptr)
        focusedFx->clearFocus();
    // The focused effect has let its slot go by now, and the link forgets the focused effect
    // before the slots and then the effect itself are deleted.
    mixerLink->setFocusedFx (nullptr);
    fxSlots.clear();
    focusedFx.reset();

    // 13: the remaining engine objects.
    beatController.reset();
    // Set before the object goes, so that a getCollection call on another thread answers null from
    // here on and does not read the pointer while it is reset.
    collectionGone.store (true, std::memory_order_release);
    collection.reset();
    if (audioProcessor != nullptr)
        audioProcessor->setVstMidi (nullptr);
    vstMidi.reset();
    audioProcessor.reset();
    virtualAudio.reset();
    recorder.reset();
    controlLearning.reset();

    // 14 and 15: the reader factory singleton, then the instance.
    MediaReaderFactory::deleteInstance();
    if (ImportSession::getExistingInstance() == this)
        ImportSession::setExistingInstance (nullptr);
    instance.store (nullptr, std::memory_order_release);
}

void Session::deleteInstance()
{
    // The destructor clears the pointer as its last step, so a second call deletes null, which
    // does nothing.
    delete instance.load (std::memory_order_acquire);
}

void Session::leaveControlCentre()
{
    auto* centre = services.getControlCenter();
    if (centre == nullptr)
        return;

    // A root that is some other controllable is left in place.
    if (centre->getNextControllable() == this)
        centre->setRootControllable (nullptr);

    // Commands that entered before the root was taken away may still be inside the Session, so
    // this yields until their count is zero. The caller must not hold a lock that a command needs
    // to finish, or the count would never get there.
    while (centre->getCommandsInFlight() > 0)
        std::this_thread::yield();
}

void Session::destroyVideo()
{
    if (video == nullptr)
        return;

    if (auto* listener = dynamic_cast<SessionListener*> (video.get()))
        removeSessionListener (listener);
    // Undoes what createLoopPad set up: the pads outlive the video object by a few steps and would
    // otherwise call a deleted listener.
    if (auto* padListener = dynamic_cast<Pad::Listener*> (video.get()))
        for (auto& channel : mixerChannels)
            for (int row = 0; row < channel->getLoopPadCount(); ++row)
                if (auto* wrapper = channel->getLoopPad (row); wrapper != nullptr && wrapper->getPad())
                    wrapper->getPad()->removeListener (padListener);
    // The recorder is the process-wide one: it must not keep telling a destroyed video object.
    if (recorder != nullptr)
        recorder->forgetVideoListener();
    if (videoHostExchange != nullptr)
    {
        {
            // The pointer used by the audio blocks is cleared under the audio lock, so a block
            // that is running has finished with the object before its handles go and it is
            // deleted.
            const ScopedAudioLock audio (*this);
            videoHostExchange = nullptr;
        }
        video->setHostParameters (nullptr);
    }

    video.reset();
}

void Session::setVideoHostParameters (juce::AudioProcessorParameter* const* handles)
{
    if (video == nullptr || handles == nullptr)
        return;
    // No block exchanges while the handles change; the video object takes the host's values, then the
    // blocks exchange with it.
    {
        const ScopedAudioLock audio (*this);
        videoHostExchange = nullptr;
    }
    // The handles are copied because the video object is given the address of the Session's own
    // array, not the caller's. The caller's array must hold at least videoHostHandles.size()
    // entries.
    std::copy (handles, handles + videoHostHandles.size(), videoHostHandles.begin());
    video->setHostParameters (&videoHostHandles);
    const ScopedAudioLock audio (*this);
    videoHostExchange = video.get();
}

void Session::syncVideoHostParameters() noexcept
{
    // The pointer is read without taking a lock here, so the call belongs inside an audio block,
    // which the audio lock keeps apart from the two methods that change the pointer.
    if (videoHostExchange != nullptr)
        videoHostExchange->syncHostParameters();
}

//==============================================================================
void Session::createMixerChannels()
{
    for (int column = 0; column < gridMaximum; ++column)
    {
        auto channel = std::make_unique<MixerChannel> (deviceMapper, column, mixerLink.get(), features);
        mixerLink->addChannel (*channel);
        channel->attachGroup (audioProcessor->getGroupProcessor (column));
        mixerChannels.push_back (std::move (channel));
    }
}

void Session::createFocusedPads()
{
    // The position in this list doubles as the grid kind in isPadFocused and applyFocusLock: loop
    // grid first, drum grid second. The order must therefore stay. Without drumming there is one
    // entry, and a lookup of the drum grid's focused pad gives null.
    focusedPads.push_back (std::make_unique<FocusedPad> (*this, &deviceMapper, Pad::loopGrid));
    if (features.drumming)
        focusedPads.push_back (std::make_unique<FocusedPad> (*this, &deviceMapper, Pad::drumGrid));
}

void Session::createPadLines()
{
    for (int row = 0; row < gridMaximum; ++row)
    {
        auto line = std::make_unique<PadLine> (*this, &deviceMapper, row);
        // Collects one row across the loop columns, so the columns have to exist already. Columns
        // below gridMaximum make getPad answer from the loop grid alone.
        for (int column = 0; column < gridMaximum; ++column)
            line->addPad (getPad (column, row));
        padLines.push_back (std::move (line));
    }
}

void Session::createFxSlots()
{
    // With a gridMaximum of 8 and drumming this is 8 + 1 + 8 = 17, without drumming 8 + 1 + 0 = 9,
    // and in either case no more than kMaxFxSlots.
    const int count = std::min (gridMaximum + 1 + drumColumnsMaximum, kMaxFxSlots);
    for (int slot = 0; slot < count; ++slot)
    {
        auto fx = std::make_unique<Fx> (deviceMapper, slot, mixerLink.get());
        fx->registerControls();
        fx->attachUnit (audioProcessor->getMiniFx (slot));
        mixerLink->addSlot (*fx);
        fxSlots.push_back (std::move (fx));
    }
    focusedFx = std::make_unique<FocusedFx> (deviceMapper, mixerLink.get());
    mixerLink->setFocusedFx (focusedFx.get());
}

std::unique_ptr<ChannelPad> Session::createLoopPad (int column, int row)
{
    // Reached through the callback given to mixerLink. The pad's ownership passes into the wrapper
    // and with it to the caller. Without a video object the cast below works on null and gives
    // null, so no listener is added.
    auto pad = std::make_unique<Pad> (*this, &deviceMapper, column, Pad::loopGrid, row);
    pad->registerControls();
    if (auto* padListener = dynamic_cast<Pad::Listener*> (video.get()))
        pad->addListener (padListener);
    return std::make_unique<SessionChannelPad> (std::move (pad));
}

void Session::openLibrary()
{
    auto* library = services.getLibrary();
    if (library == nullptr)
        return;

    library->openDatabase();
    // The constructor reads this flag right after the call and leaves out its later steps when it
    // is set. The reason is emptied for a library that is not locked, so an older one cannot
    // linger.
    databaseLocked = library->isLocked();
    databaseLockReason = databaseLocked ? library->getLockReason() : juce::String();
}

//==============================================================================
void Session::connectAudioDevice()
{
    // The processor is in place before the wrapper gets the callback, so the first device block
    // already finds it.
    virtualAudio->setProcessor (audioProcessor.get());
    if (auto* wrapper = TesselAudioIO::getInstance())
    {
        wrapper->setEngineContext (this);
        wrapper->setCallback (virtualAudio.get());
    }
}

void Session::disconnectAudioDevice()
{
    // The wrapper keeps its callback and context; virtualAudio merely has no processor to play
    // until connectAudioDevice gives it one again.
    virtualAudio->setProcessor (nullptr);
}

juce::int64 Session::insertRecordedTrack (bool drumGrid)
{
    auto* focused = getFocusedPad (drumGrid ? 1 : 0);
    // -1 also when that grid has no focused pad, as for the drum grid without drumming.
    return focused != nullptr ? focused->insertRecordedTrack() : -1;
}

void Session::finishSampleRecording (bool drumGrid)
{
    if (auto* focused = getFocusedPad (drumGrid ? 1 : 0))
        if (auto* pad = focused->getTarget())
            pad->finishRecording();
}

void Session::openPluginMidi()
{
    if (vstMidi == nullptr)
        return;

    // Opened before the processor gets the pointer, so a block does not meet a port that is yet to
    // be opened.
    vstMidi->open();
    audioProcessor->setVstMidi (vstMidi.get());
}

//==============================================================================
CollectionInterface* Session::getCollection()
{
    return collectionGone.load (std::memory_order_acquire) ? nullptr : collection.get();
}

Fx* Session::getFx (int slotIndex) const noexcept
{
    return slotIndex >= 0 && slotIndex < (int)fxSlots.size() ? fxSlots[(size_t)slotIndex].get() : nullptr;
}

MixerChannel* Session::getMixerChannel (int column) const noexcept
{
    return column >= 0 && column < (int)mixerChannels.size() ? mixerChannels[(size_t)column].get() : nullptr;
}

BeatClock* Session::getBeatClock()
{
    return beatController != nullptr ? beatController->getBeatClock() : nullptr;
}

FocusedPad* Session::getFocusedPad (int gridKind) const noexcept
{
    // Every kind other than drumGrid falls to the loop grid's focused pad. isPadFocused is
    // stricter and answers false for an unknown kind.
    const auto index = gridKind == Pad::drumGrid ? 1u : 0u;
    return index < focusedPads.size() ? focusedPads[index].get() : nullptr;
}

PadLine* Session::getPadLine (int row)
{
    return row >= 0 && row < (int)padLines.size() ? padLines[(size_t)row].get() : nullptr;
}

juce::AlertWindow& Session::getMissingFilesWindow()
{
    if (missingFilesWindow == nullptr)
    {
        missingFilesWindow =
            std::make_unique<juce::AlertWindow> ("", "", juce::MessageBoxIconType::WarningIcon);
        missingFilesWindow->setName ("Missing files:");
        missingFilesWindow->addButton ("OK", 0, juce::KeyPress (juce::KeyPress::escapeKey),
                                       juce::KeyPress (juce::KeyPress::returnKey));
    }
    return *missingFilesWindow;
}

SessionAnimation* Session::getAnimation (int index) const noexcept
{
    return index >= 0 && index < (int)animations.size() ? animations[(size_t)index].get() : nullptr;
}

//==============================================================================
void Session::setGridSize (int columns, int rows)
{
    // Sizes out of range are clamped, not refused: with a gridMaximum of 8, a request for 10 by 4
    // gives 8 by 4, and a negative size gives 0. The drum grid gets the clamped values, read back
    // after the stores.
    columnCount.store (juce::jlimit (0, gridMaximum, columns), std::memory_order_release);
    rowCount.store (juce::jlimit (0, gridMaximum, rows), std::memory_order_release);
    if (drummingGrid != nullptr)
        drummingGrid->setActiveArea (getColumnCount(), getRowCount());
}

void Session::startAnimation (int index)
{
    if (animations.empty() || isTimerRunning (kAnimationTimer))
        return;

    // An index outside the list, such as -1, picks an animation at random: nextInt (3) gives 0, 1
    // or 2. The empty list was turned away above, as nextInt needs a range above zero. A request
    // during a running animation is ignored.
    currentAnimation = index >= 0 && index < (int)animations.size()
                           ? index
                           : animationChoice.nextInt ((int)animations.size());
    auto& animation = *animations[(size_t)currentAnimation];
    animation.reset();
    startTimer (kAnimationTimer, std::max (1, animation.getStepInterval()));
}

void Session::updateGridPadStateOutput (int column, int row, bool lit)
{
    if (auto* pad = getGridPad (Pad::loopGrid, column, row))
        pad->updateStateOutput (lit, true);
}

void Session::endAnimation()
{
    // The timer stops first, since startAnimation takes a running timer as the sign of a running
    // animation and would turn down a new one.
    stopTimer (kAnimationTimer);
    if (auto* animation = getAnimation (currentAnimation))
        animation->finished();

    // Every pad shows its own state again.
    for (auto& channel : mixerChannels)
        for (int row = 0; row < channel->getLoopPadCount(); ++row)
            if (auto* wrapper = channel->getLoopPad (row); wrapper != nullptr && wrapper->getPad())
            {
                wrapper->getPad()->refreshPadStateOutputs (true);
                wrapper->getPad()->updateStateOutput (wrapper->getPad()->isPlaying(), true);
            }
}

//==============================================================================
bool Session::isPluginHostSyncActive() const noexcept
{
    return audioProcessor != nullptr && audioProcessor->isFollowingHost();
}

juce::CriticalSection& Session::getAudioLock() noexcept
{
    // The processor's lock is the open device's callback lock, else its own.
    return audioProcessor != nullptr ? audioProcessor->getAudioLock() : fallbackLock;
}

juce::CriticalSection* Session::getOwnAudioLock() noexcept
{
    // This is the processor's own lock even while a device is open, where getAudioLock gives the
    // device's callback lock; the two must not be taken for one another. Without a processor both
    // methods give fallbackLock, so a caller gets a lock either way.
    return audioProcessor != nullptr ? &audioProcessor->getOwnLock() : &fallbackLock;
}

bool Session::isDrumPadActive (const PadAudioProcessor* processor) noexcept
{
    return drummingGrid == nullptr || drummingGrid->isPadProcessorActive (processor);
}

void Session::startClockOnPlay() noexcept
{
    auto* clock = getBeatClock();
    if (clock == nullptr || clock->isRunning() || isPluginHostSyncActive())
        return;

    // Under the hold the start waits for the release; the hold and the pending start change together.
    int state = clockStartState.load (std::memory_order_acquire);
    // Bit 0 is the hold and bit 1 a start waiting for it, so a start under the hold takes the
    // state from 1 to 3. A failed exchange reloads state; if the hold was released meanwhile, the
    // loop ends and the clock is started below.
    while ((state & 1) != 0)
        if (clockStartState.compare_exchange_weak (state, state | 2, std::memory_order_acq_rel))
            return;

    clock->start (-1.0);
}

bool Session::isVideoRecordingEnabled() const
{
    // The video side joins the sound into its movie and files that; the sound alone may be deleted then.
    return video != nullptr && video->isVideoRecordingEnabled();
}

brio::RecorderListener* Session::getVideoRecorderListener()
{
    return dynamic_cast<brio::RecorderListener*> (video.get());
}

//==============================================================================
juce::int64 Session::getLoopGridId() const
{
    return loopGridRow != nullptr ? loopGridRow->getId() : -1;
}

juce::int64 Session::getDrumGridId() const
{
    return drumGridRow != nullptr ? drumGridRow->getId() : -1;
}

MediaReaderFactory& Session::getReaderFactory()
{
    return *MediaReaderFactory::getInstance();
}

Pad* Session::getPad (int column, int row)
{
    if (row < 0)
        return nullptr;

    if (column >= 0 && column < gridMaximum)
    {
        auto* channel = getMixerChannel (column);
        auto* wrapper = channel != nullptr ? channel->getLoopPad (row) : nullptr;
        return wrapper != nullptr ? wrapper->getPad() : nullptr;
    }

    if (drummingGrid == nullptr)
        return nullptr;

    // With a gridMaximum of 8, column 9 and row 3 give 3 + (9 - 8) * 8 = drum pad 11. The row must
    // stay below 8 there, or it would run into the next column's pads. A negative column means
    // that the row is itself the drum pad's index.
    const int index = column < 0 ? row : row + (column - gridMaximum) * gridMaximum;
    return column < 2 * gridMaximum && (column < 0 || row < gridMaximum) ? drummingGrid->getPad (index)
                                                                         : nullptr;
}

Pad* Session::getLoopPad (int column, int row) const noexcept
{
    // Looks at the mixer columns alone: with a gridMaximum of 8, column 8 gives null here, where
    // getPad would turn to the drum grid. The position queries below rest on that null for their
    // defaults.
    auto* channel = getMixerChannel (column);
    auto* wrapper = channel != nullptr && row >= 0 ? channel->getLoopPad (row) : nullptr;
    return wrapper != nullptr ? wrapper->getPad() : nullptr;
}

bool Session::isAutopilotRunning() const
{
    return autopilot != nullptr && autopilot->isActive();
}

bool Session::hasPad (int column, int row) const noexcept
{
    return getLoopPad (column, row) != nullptr;
}

bool Session::hasMedia (int column, int row) const noexcept
{
    auto* pad = getLoopPad (column, row);
    return pad != nullptr && pad->getMediaPath().isNotEmpty();
}

int Session::getQuantizeIndex (int column, int row) const noexcept
{
    auto* pad = getLoopPad (column, row);
    return pad != nullptr ? pad->currentQuantizeIndex() : 9;
}

int Session::getPlayModeId (int column, int row) const noexcept
{
    auto* pad = getLoopPad (column, row);
    // 0 is kept for a pad that does not play, so a playing pad whose mode id is below 1 is
    // reported as 1.
    return pad != nullptr && pad->isPlaying() ? std::max (1, pad->getPlayModeId()) : 0;
}

void Session::autopilotPlayRequest (int column, int row, bool play, int quantizeType)
{
    if (auto* pad = getLoopPad (column, row))
        pad->autopilotPlayRequest (play, quantizeType);
}

Pad* Session::getGridPad (int gridKind, int displayColumn, int row)
{
    // Refused before the shift: with a gridMaximum of 8, drum column 2 becomes 10, but -1 would
    // become 7 and land on a loop pad. For the loop grid, getPad would read a negative column as a
    // drum pad's index.
    if (displayColumn < 0)
        return nullptr;
    return getPad (gridKind == Pad::drumGrid ? displayColumn + gridMaximum : displayColumn, row);
}

void Session::requestPadSwap (int columnA, int rowA, int columnB, int rowB)
{
    // Only columnA decides the grid, so both pads have to belong to the same one.
    const int kind = columnA >= gridMaximum ? Pad::drumGrid : Pad::loopGrid;
    audioProcessor->requestPadSwap (kind, columnA, rowA, columnB, rowB);
}

void Session::reportMissingMedia (const juce::File& file)
{
    reportMissingFile (file.getFullPathName());
}

void Session::notifyPadChanged (Pad* pad, int column, int row)
{
    // Walks the set itself, not a copy, so a listener must not remove itself from inside the
    // callback.
    for (auto* listener : sessionListeners)
        listener->padChanged (pad, (unsigned int)column, (unsigned int)row);
}

void Session::cancelSampleRecording()
{
    audioProcessor->cancelSampleRecording();
}

bool Session::isSampleRecordingInto (const PadAudioProcessor* processor) const
{
    return processor != nullptr && audioProcessor->getSampleRecorder().isRecordingInto (*processor);
}

bool Session::isSampleTakeBeingWritten() const
{
    return audioProcessor->getSampleRecorder().isWritingLastTake();
}

// A last take still being written blocks the asking pad too, even if it was its own. A busy sample
// recorder counts only when it records into another pad. After that both grids are scanned for a
// pad that holds a recording, leaving out the one asked about.
bool Session::isRecordingOtherThan (const Pad& pad) const
{
    // The drum pads' recording mode and the sample recorder are the session's: one recording at a time.
    if (isSampleTakeBeingWritten() ||
        (audioProcessor->getSampleRecorder().isBusy() && !isSampleRecordingInto (pad.getAudioProcessor())))
        return true;

    const auto recordsElsewhere = [&pad] (const Pad* other)
    { return other != nullptr && other != &pad && other->holdsRecording(); };
    for (int column = 0; column < gridMaximum; ++column)
        for (int row = 0; row < gridMaximum; ++row)
            if (recordsElsewhere (getLoopPad (column, row)))
                return true;
    // This scan has no count to go by and ends at the first index for which the drum grid gives
    // null.
    if (drummingGrid != nullptr)
        for (int index = 0; auto* other = drummingGrid->getPad (index); ++index)
            if (recordsElsewhere (other))
                return true;
    return false;
}

juce::File Session::getUserDataFolder() const
{
    return samples::LibraryEnvironment::getDataFolder();
}

bool Session::isPadRecording() noexcept
{
    for (const auto& focused : focusedPads)
        if (focused->isRecording())
            return true;
    return false;
}

bool Session::canPlayFromUser() const
{
    // Only the loop grid's focused pad is asked, so a recording in the drum grid's focused pad
    // does not block playing.
    const auto* focused = getFocusedPad (Pad::loopGrid);
    const bool busy = focused != nullptr && (focused->isRecording() || focused->isRecordWaiting());
    return !busy && !isAutopilotRunning();
}

void Session::setSequenceStep (int column, int row, bool play)
{
    audioProcessor->requestPadPlay (column, row, play);
}

void Session::focusPad (int column, int row)
{
    if (column >= 1 && column <= getNumMixerChannels())
    {
        if (auto* focused = getFocusedPad (Pad::loopGrid))
            focused->setFocus (column, row);
    }
    else if (auto* drums = focusedPads.size() > 1 ? focusedPads[1].get() : nullptr)
    {
        // Columns count from 1 in this method, so with a gridMaximum of 8, column 9 becomes column
        // 1 of the drum grid.
        drums->setFocus (column - gridMaximum, row);
    }
}

void Session::focusPadLater (int column, int row)
{
    if (column >= 1 && column <= getNumMixerChannels())
    {
        if (auto* focused = getFocusedPad (Pad::loopGrid))
            focused->focusLater (column, row);
    }
    else if (auto* drums = focusedPads.size() > 1 ? focusedPads[1].get() : nullptr)
    {
        drums->focusLater (column, row);
    }
}

bool Session::isPadFocused (int gridKind, int column, int row) const
{
    if (gridKind != Pad::loopGrid && gridKind != Pad::drumGrid)
        return false;
    const auto* focused =
        (size_t)gridKind < focusedPads.size() ? focusedPads[(size_t)gridKind].get() : nullptr;
    // The arguments count from 0, while a focused pad counts its columns and rows from 1.
    return focused != nullptr && focused->isShowing (column + 1, row + 1);
}

void Session::setFocusLocked (int gridKind, bool locked)
{
    // A pad's grid point inside a group's render locks or frees the focus once the block's groups have
    // joined, so two columns' pads change it in column order whatever threads render them.
    const int gridKindAndLock = 2 * gridKind + (locked ? 1 : 0);
    // A false answer from deferFromGroup means that the call was not taken for later, so the lock
    // is applied at once.
    if (gridKind < 0 || audioProcessor == nullptr ||
        !audioProcessor->deferFromGroup ({&Session::applyFocusLock, this, gridKindAndLock}))
        applyFocusLock (this, gridKindAndLock);
}

void Session::applyFocusLock (void* session, int gridKindAndLock) noexcept
{
    auto& self = *static_cast<Session*> (session);
    // Undoes the packing into the single int a deferred call carries: kind 1 with the lock on is
    // sent as 2 * 1 + 1 = 3, and comes back as 3 / 2 = 1 and 3 & 1 = 1.
    const int gridKind = gridKindAndLock / 2;
    if (gridKind == Pad::loopGrid || gridKind == Pad::drumGrid)
        if ((size_t)gridKind < self.focusedPads.size())
            self.focusedPads[(size_t)gridKind]->setFocusLocked ((gridKindAndLock & 1) != 0);
}

void Session::recordDrumHit (int column, int row, bool pressed)
{
    // The hit goes to the loop grid's focused pad, the first entry, and only while that pad
    // records in drum recording mode 0. The event number matches getPad's drum index: with a
    // gridMaximum of 8, column 9 and row 3 give 11.
    auto* focused = focusedPads.empty() ? nullptr : focusedPads.front().get();
    if (focused != nullptr && getDrumPadRecordingMode() == 0 && focused->isRecording())
        focused->recordSequenceEvent ((column - gridMaximum) * gridMaximum + row, pressed);
}

void Session::addSessionListener (SessionListener* listener)
{
    if (listener != nullptr)
        sessionListeners.insert (listener);
}

void Session::removeSessionListener (SessionListener* listener)
{
    sessionListeners.erase (listener);
}

void Session::notifyGridSizeChanged (int columns, int rows)
{
    for (auto* listener : sessionListeners)
        listener->gridSizeChanged (columns, rows);

    auto* tracker = trackerOverride != nullptr ? trackerOverride : services.getTracker();
    if (tracker != nullptr)
        tracker->sendEvent ("SESSION", "Grid Size", juce::String (columns) + "x" + juce::String (rows), 0,
                            true);
}

void Session::setClockStartHold (bool hold)
{
    // A release is always stored (with the start it held back), also when something else started the
    // clock meanwhile: a hold left standing would turn every later start into a pending one.
    if (hold)
    {
        // With the host in charge or the clock already running there is no start to hold back, so
        // the hold is not taken.
        if (isPluginHostSyncActive() || !isClockStopped())
            return;
        // Setting only bit 0 keeps a start that is already pending when the hold is requested
        // twice.
        clockStartState.fetch_or (1, std::memory_order_acq_rel);
        return;
    }

    // Takes the hold and the pending start in one step. A state of 3 makes the start due here; a
    // startClockOnPlay that comes just after sees 0 and starts the clock itself, so a start is not
    // lost between the two. A clock that runs by now is left alone.
    const int previous = clockStartState.exchange (0, std::memory_order_acq_rel);
    if ((previous & 2) != 0 && !isPluginHostSyncActive())
        if (auto* clock = getBeatClock(); clock != nullptr && !clock->isRunning())
            clock->start (-1.0);
}

void Session::setPreviewPlayState (bool playing, bool freePlay)
{
    audioProcessor->setPreviewRequest (playing, freePlay);
}

int Session::getIntSetting (int settingId, int defaultValue) const
{
    if (settingsManager == nullptr || !settingsManager->hasSetting (settingId))
        return defaultValue;
    return settingsManager->getValueCopy (settingId).getInt();
}

bool Session::prepareSampleRecording (PadAudioProcessor* processor,
                                      std::unique_ptr<juce::OutputStream> stream, int beats, bool overdub)
{
    return audioProcessor->prepareSampleRecording (processor, std::move (stream), beats, overdub);
}

void Session::setSampleRecording (bool on)
{
    audioProcessor->setSampleRecording (on);
}

void Session::markRecordingChanged()
{
    audioProcessor->refreshPadRequests();
}

int Session::getPadMixerChannelIndex (const Pad& pad) const
{
    if (pad.getGridKind() != Pad::drumGrid)
        return pad.getColumn();
    // A drum pad belongs to the channel it is routed to, not to the column it sits in. A negative
    // route reads as channel 0, and so does a missing drum grid.
    return drummingGrid != nullptr ? std::max (0, drummingGrid->getPadRoute (&pad)) : 0;
}

std::optional<int> Session::getMixerChannelColorId (int channel) const
{
    if (auto* mixer = getMixerChannel (channel))
        return mixer->getColorId();
    // Empty instead of a number, so a missing column can be told from any colour id.
    return std::nullopt;
}

void Session::setMixerChannelColorId (int channel, int colorId, bool save)
{
    if (auto* mixer = getMixerChannel (channel))
        mixer->setColorId (colorId, save);
}

void Session::routeDrumPad (Pad& pad, int channel)
{
    if (drummingGrid != nullptr)
        drummingGrid->setPadRoute (&pad, channel);
}

//==============================================================================
void Session::addChannelGroup (int column, GroupAudioProcessor* group)
{
    if (auto* channel = getMixerChannel (column))
        channel->addGroup (group);
}

std::unique_ptr<Pad> Session::createDrumPad (int sessionColumn, int row, PadAudioProcessor& processor)
{
    // Unlike createLoopPad, this attaches the processor at once and adds no video listener, so
    // destroyVideo has only the loop pads to visit. The caller owns the pad; the processor is
    // passed by reference and is not handed over.
    auto pad = std::make_unique<Pad> (*this, &deviceMapper, sessionColumn, Pad::drumGrid, row);
    pad->registerControls();
    pad->setAudioProcessor (&processor);
    return pad;
}

void Session::addRoutedPad (int column, Pad& pad)
{
    auto* channel = getMixerChannel (column);
    // A pad that already has a wrapper is refused, so it is listed in one column at a time. To
    // move it, removeRoutedPad has to be called for the old column first.
    if (channel == nullptr || routedWrappers.count (&pad) > 0)
        return;

    auto* wrapper = new SessionChannelPad (pad);
    channel->addPad (wrapper); // the channel owns the wrapper while it lists it
    routedWrappers[&pad] = wrapper;
}

void Session::removeRoutedPad (int column, Pad& pad)
{
    const auto found = routedWrappers.find (&pad);
    if (found == routedWrappers.end())
        return;

    if (auto* channel = getMixerChannel (column))
        channel->removePad (found->second);
    // The channel has given the wrapper up by now, so it is deleted here; the pad itself belongs
    // to the drum grid and stays. The column must be the one the pad was added to, or its channel
    // would still list the deleted wrapper.
    delete found->second;
    routedWrappers.erase (found);
}

void Session::sendChannelStates (int column)
{
    if (auto* channel = getMixerChannel (column))
        channel->sendAllStates();
}

//==============================================================================
void Session::setClockStopRequested (bool stop)
{
    // Kept as a processor parameter, 1.0 for stop and 0.0 for go, which isClockStopped compares
    // with 0.5.
    audioProcessor->setLocalParameter (SessionAudioProcessor::bypassClockParam, false, stop ? 1.0f : 0.0f);
    if (stop)
        stopPreviewPad();
}

bool Session::isClockStopped() const
{
    auto* clock = beatController != nullptr ? beatController->getBeatClock() : nullptr;
    // One of three conditions is enough: a stop was requested, there is no clock, or the clock is
    // not running.
    return audioProcessor->getLocalParameter (SessionAudioProcessor::bypassClockParam) >= 0.5f ||
           clock == nullptr || !clock->isRunning();
}

void Session::setBeatBlink (bool on)
{
    for (auto& channel : mixerChannels)
        channel->setBeatBlink (on);
}

void Session::publishTempo (double bpm)
{
    audioProcessor->setTargetBpm (bpm);
}

void Session::stopPreviewPad()
{
    if (previewPad != nullptr && previewPad->isPlaying())
        previewPad->stopNow();
}

BeatDeviceController::Listener* Session::getVideoListener()
{
    return dynamic_cast<BeatDeviceController::Listener*> (video.get());
}

//==============================================================================
void Session::handleAsyncUpdate()
{
    // The id is taken out before the load begins, so a new id stored during the load is kept for
    // the next update and not wiped afterwards.
    const auto packId = std::exchange (packIdToLoad, juce::int64 (-1));
    if (packId == -1 || juce::ModifierKeys::getCurrentModifiers().isShiftDown())
        return;
    if (onPackRequested != nullptr)
        onPackRequested (packId);
    else
        setSamplePackId (packId);
}

} // namespace torvane_engine
