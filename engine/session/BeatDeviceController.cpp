/*
 * Connects the session's beat clock to its controls in both directions. Writes from control
 * threads become either a request to the session, for start and stop, or a direct call on the
 * clock, for tempo and reset. The clock's notifications come back as posted values and as the beat
 * blink. The tempo callback sets the beat length, the position callback uses it to note how far
 * into the beat the clock is, and the running callback uses both to carry the blink on in time
 * after a stop. A clock has to be attached before any of this has an effect.
 */
#include "engine/session/BeatDeviceController.h"

#include "engine/core/DeviceMapper.h"
#include "engine/core/EngineServices.h"
#include "engine/graph/BeatClock.h"
#include "engine/graph/SessionBeatDevice.h"

#include "control/ControlCenter.h"
#include "control/ControlInfo.h"
#include "control/ControlState.h"
#include "control/ControllableHost.h"
#include "control/MethodOutputControl.h"
#include "control/MethodValueControl.h"
#include "control/TriggerMethodInputControl.h"
#include "settings/ProductFeatures.h"
#include "settings/SettingsManager.h"

#include <cmath>

namespace torvane_engine
{

namespace
{

    // Quantize types as getPhaseForQuantize takes them: codes, not numbers of beats.
    constexpr int kOneBeat = 3;
    constexpr int kFourBeats = 5;
    constexpr int kSixteenBeats = 7;
    // Interval of the blink timer. With the clock stopped it is also the lit part of a beat: at
    // 120 BPM, 100 ms on and 400 ms off.
    constexpr int kBlinkMs = 100;
    constexpr double kBpmStep = 0.1;

} // namespace

BeatDeviceController::BeatDeviceController (DeviceMapper& mapper, int controllerIndex,
                                            SessionServices* services, settings::SettingsManager* manager,
                                            TempoTapper::TimeSource tapTimes)
    : control::Controlled (nullptr), deviceMapper (mapper), index (controllerIndex),
      device (static_cast<uint32_t> (controllerIndex + 1)), session (services), settingsManager (manager),
      tapper (std::move (tapTimes))
{
    registerControls();

    if (session != nullptr)
        if (auto* video = session->getVideoListener())
            addListener (video);

    if (settingsManager != nullptr)
    {
        // Subscribes and then takes in the current values, so the host lock and the progress range
        // do not wait for a setting to change.
        settingsManager->addListener (this);
        settingsManager->sendAllSettingsTo (this);
    }
}

BeatDeviceController::~BeatDeviceController()
{
    if (settingsManager != nullptr)
        settingsManager->removeListener (this);

    // A notification between this controller's deletion and the clock's would reach a freed listener.
    if (clock != nullptr)
        clock->removeListener (this);

    // Comes after leaving the clock, whose notifications start this timer.
    stopTimer();
}

void BeatDeviceController::registerControls()
{
    using Direction = control::ControlInfo::Direction;
    using Self = BeatDeviceController;

    setAddress (family, device, "BeatClock");
    addControl (new control::LogicMethodValueControl<Self> (this, &Self::isStarted, &Self::setStartStop),
                Ids::startStop, "StartStop", "Start / Stop", Direction::inOut);
    addControl (new control::TriggerMethodInputControl<Self> (this, &Self::toggleStartStop),
                Ids::toggleStartStop, "ToggleStartStop", "toggle Start / Stop", Direction::in);
    addControl (new control::TriggerMethodInputControl<Self> (this, &Self::resetClock), Ids::resetClock,
                "ResetClock", "Reset Clock", Direction::in);
    addControl (new control::NormalMethodOutputControl<Self> (this, &Self::getProgress), Ids::progress,
                "Progress", "Progress", Direction::out);
    addControl (new control::RealMethodValueControl<Self> (this, &Self::getBpm, &Self::setBpm), Ids::bpm,
                "BPM", "BPM", Direction::inOut);
    addControl (new control::TriggerMethodInputControl<Self> (this, &Self::incrementBpm), Ids::incBpm,
                "IncBPM", "Increment BPM by 0.1", Direction::in);
    addControl (new control::TriggerMethodInputControl<Self> (this, &Self::decrementBpm), Ids::decBpm,
                "DecBPM", "Decrement BPM by 0.1", Direction::in);
    addControl (new control::IntegerMethodOutputControl<Self> (this, &Self::getBeat), Ids::beat, "Beat",
                "Clock Beat", Direction::out);
    addControl (new control::TriggerMethodInputControl<Self> (this, &Self::tapTempo), Ids::tapTempo,
                "TapTempo", "Tap Tempo", Direction::in);

    // The plug-in build has no such control, and setAudioInputBpm returns early there; the two
    // conditions belong together.
    if (!getProductFeatures().audioPluginSpec)
        addControl (new control::LogicMethodValueControl<Self> (this, &Self::isAudioInputBpm,
                                                                &Self::setAudioInputBpm),
                    Ids::audioInputBpm, "AudioInputBPM", "Analyze Audio Input BPM", Direction::inOut);

    if (auto* centre = deviceMapper.getServices().getControlCenter())
        centre->registerControllable (*this);

    deviceMapper.registerControlled (*this, family, device);
}

void BeatDeviceController::attachBeatDevice (SessionBeatDevice& beatDeviceToFollow)
{
    beatDevice = &beatDeviceToFollow;
    attachClock (beatDeviceToFollow.getClock());
}

void BeatDeviceController::attachClock (BeatClock& clockToFollow)
{
    // Leaves the former clock first, so notifications come from one clock at a time. The clock is
    // not owned, yet the destructor calls it, so it must outlive this controller or be replaced by
    // another.
    if (clock != nullptr)
        clock->removeListener (this);

    clock = &clockToFollow;
    // Read before listening, so the first running notification posts "StartStop" only if the state
    // differs from the one at attachment.
    wasRunning = clock->isRunning();
    clock->addListener (this);
}

//==============================================================================
bool BeatDeviceController::isStarted() const
{
    // A standing stop request counts as stopped at once, even while the clock still runs.
    return clock != nullptr && clock->isRunning() && !(session != nullptr && session->isClockStopped());
}

void BeatDeviceController::setStartStop (bool start)
{
    if (clock == nullptr)
        return;

    if (clock->isIdleOrRunning())
    {
        if (session != nullptr)
        {
            // The session takes the wish to stop, hence the negation: start = false requests a
            // stop.
            session->setClockStopRequested (!start);

            if (!start)
                session->stopPreviewPad();
        }
    }

    // Posts the value asked for rather than isStarted(), since the audio graph may not have acted
    // on the request yet.
    post (Ids::startStop, control::ControlValue (control::ControlValue::logicTag, start));
}

void BeatDeviceController::toggleStartStop()
{
    if (clock == nullptr)
        return;

    // A running clock with a stop request standing is started again, which withdraws the request;
    // a running clock without one is stopped; a clock that is not running is started.
    setStartStop (clock->isRunning() ? (session != nullptr && session->isClockStopped()) : true);
}

void BeatDeviceController::resetClock()
{
    if (clock != nullptr && clock->isPositionSettled())
        clock->reset();
}

double BeatDeviceController::getProgress() const
{
    return clock != nullptr ? clock->getPhaseForQuantize (progressQuantize.load()) : 0.0;
}

double BeatDeviceController::getBpm() const
{
    return clock != nullptr ? clock->getValue (0) : 0.0;
}

double BeatDeviceController::clampBpm (double bpm) noexcept
{
    return bpm < kMinBpm ? kMinBpm : std::min (bpm, kMaxBpm);
}

// Shared end of setBpm, the two steps and tap tempo. While the host's tempo holds, the write is
// dropped and nothing is posted; applyTempo itself does not check the lock.
void BeatDeviceController::applyClamped (double bpm)
{
    if (!hostTempoLock.load())
        applyTempo (clampBpm (bpm));
}

void BeatDeviceController::setBpm (double bpm)
{
    // Not a number would pass the "below 20" test, and the clock would make it 0.
    if (std::isfinite (bpm))
        applyClamped (bpm);
}

void BeatDeviceController::incrementBpm()
{
    // A step by hand ends the audio-input tempo, whereas setBpm leaves that switch alone.
    setAudioInputBpm (false);

    // 120.0 becomes 120.1; at 999 the clamp keeps 999.
    if (clock != nullptr)
        applyClamped (clock->getValue (0) + kBpmStep);
}

void BeatDeviceController::decrementBpm()
{
    setAudioInputBpm (false);

    if (clock != nullptr)
        applyClamped (clock->getValue (0) - kBpmStep);
}

void BeatDeviceController::tapTempo()
{
    // The tap's own answer: a tap from another thread may have changed the estimate since.
    const auto [inRange, bpm] = tapper.tap();
    // A tap without a usable tempo leaves both the clock and the audio-input switch as they were.
    if (!inRange)
        return;

    setAudioInputBpm (false);
    applyClamped (bpm);
}

void BeatDeviceController::setAudioInputBpm (bool on)
{
    // The exchange stores and compares in one step, so two threads writing the same value cannot
    // both post it. The build test comes first, which keeps the flag false in the plug-in.
    if (getProductFeatures().audioPluginSpec || audioInputBpm.exchange (on) == on)
        return;

    post (Ids::audioInputBpm, control::ControlValue (control::ControlValue::logicTag, on));
}

void BeatDeviceController::applyTempo (double bpm)
{
    if (clock == nullptr || !std::isfinite (bpm))
        return;

    clock->setTempo (false, bpm);
    // Reads the tempo back from the clock, so the posted value is the one the clock holds, not the
    // argument.
    postBpm();
}

void BeatDeviceController::setRunning (bool start)
{
    if (clock == nullptr)
        return;

    // Acts on the clock directly, without the session's stop request. Each branch checks the state
    // first, so repeating a call does nothing.
    if (start && !clock->isRunning())
        clock->start (-1.0);
    else if (!start && clock->isRunning())
        clock->stop();
}

void BeatDeviceController::resetClockAndProgress()
{
    if (clock == nullptr)
        return;

    // The reset comes first so that the posted progress is the phase after it.
    clock->reset();
    post (Ids::progress, control::ControlValue (control::ControlValue::normalTag, getProgress()));
}

void BeatDeviceController::postProgress()
{
    if (clock == nullptr)
        return;

    post (Ids::progress, control::ControlValue (control::ControlValue::normalTag, getProgress()));

    // These two ranges are fixed, while "Progress" follows the setting. They are read once, so the
    // listeners of one round get the same pair.
    const auto beatPhase = clock->getPhaseForQuantize (kOneBeat);
    const auto fourBarPhase = clock->getPhaseForQuantize (kSixteenBeats);

    // Last first; a listener may remove itself (or another) while it is told.
    for (int i = listeners.size(); --i >= 0;)
    {
        // getUnchecked does not test the index, and the list may have shrunk by more than one.
        // With three listeners, if the last removes itself and another, the size is 1: index 1 is
        // skipped and index 0 is told.
        if (i >= listeners.size())
            continue;

        listeners.getUnchecked (i)->beatProgressChanged (this, beatPhase, fourBarPhase);
    }
}

void BeatDeviceController::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void BeatDeviceController::removeListener (Listener* listener)
{
    listeners.removeAllInstancesOf (listener);
}

//==============================================================================
void BeatDeviceController::beatClockPositionChanged (clocks::BeatClock*, bool)
{
    if (clock == nullptr)
        return;

    // Kept for beatClockRunningChanged, and updated only while running so that the last position
    // before a stop survives. At 120 BPM a phase of 0.6 gives 300 ms.
    if (clock->isRunning() && msPerBeat > 0.0)
        msIntoBeat = msPerBeat * clock->getPhaseForQuantize (kOneBeat);

    const auto beat = clock->getBeatIndex();

    // Several notifications may fall within one beat; the rest of the step runs once per change of
    // beat.
    if (beat == beatIndex.load())
        return;

    beatIndex.store (beat);
    blinkPhase = true;

    if (session != nullptr)
        session->setBeatBlink (true);

    post (Ids::beat, control::ControlValue (control::ControlValue::integerTag, beat));
    // Restarts the countdown from this beat. While the clock runs, the first callback repeats "on"
    // and the second switches it off and stops the timer, about 200 ms after the beat.
    startTimer (kBlinkMs);
}

void BeatDeviceController::beatClockTempoChanged (clocks::BeatClock*, bool)
{
    if (clock == nullptr)
        return;

    const auto tempo = clock->getValue (0);
    // 120 BPM gives 500 ms. A tempo of 0 or less gives -1, which the other callbacks read as no
    // known beat length.
    msPerBeat = tempo > 0.0 ? 60000.0 / tempo : -1.0;

    if (session != nullptr)
        session->publishTempo (tempo);
}

void BeatDeviceController::beatClockRunningChanged (clocks::BeatClock*)
{
    if (clock == nullptr)
        return;

    const auto running = clock->isRunning();

    // A clock started by a pad or stopped by the audio graph changes no control: show the state it has now.
    if (running != wasRunning)
        post (Ids::startStop, control::ControlValue (control::ControlValue::logicTag, isStarted()));

    wasRunning = running;

    // A running clock drives the blink through its beats; the timer takes over only when the clock
    // has stopped and the beat length is known.
    if (running || !(msPerBeat > 0.0))
        return;

    blinkPhase = true;
    // Waits out the rest of the interrupted beat, so the blink stays in step: 500 - 300 leaves 200
    // ms. When less than a whole millisecond is left, or the beat has become shorter than the
    // stored position, a full beat is waited instead.
    auto first = static_cast<int> (msPerBeat - msIntoBeat);

    if (first <= 0)
        first = static_cast<int> (msPerBeat);

    startTimer (std::max (1, first));
}

void BeatDeviceController::timerCallback()
{
    if (session != nullptr)
        session->setBeatBlink (blinkPhase);

    // With the clock stopped the callbacks alternate: on for 100 ms, then off for the rest of the
    // beat, 400 ms at 120 BPM. Above 600 BPM that rest would be negative, so the interval is held
    // at 1 ms or more.
    if (blinkPhase)
        startTimer (kBlinkMs);
    else if (clock != nullptr && clock->isRunning())
        stopTimer();
    else
        startTimer (std::max (1, static_cast<int> (msPerBeat - kBlinkMs)));

    // Flipped last, because the code above uses the phase being shown now.
    blinkPhase = !blinkPhase;
}

void BeatDeviceController::settingChanged (const settings::SettingsManager* manager, int id)
{
    if (manager == nullptr)
        return;

    if (id == kSyncWithHostSettingId)
    {
        // Outside the plug-in build the lock stays off whatever the setting says.
        hostTempoLock.store (getProductFeatures().audioPluginSpec && manager->getValueCopy (id).getBool());
    }
    else if (id == kMasterClockNumBeatsSettingId)
    {
        // The value is a choice, not a beat count: 0 selects 4 beats, 1 selects 16, and other
        // values keep the present range.
        const auto beats = manager->getValueCopy (id).getInt();

        if (beats == 0)
            progressQuantize.store (kFourBeats);
        else if (beats == 1)
            progressQuantize.store (kSixteenBeats);
    }
}

//==============================================================================
void BeatDeviceController::post (uint32_t id, const control::ControlValue& value) const
{
    // Without a current host the value is not sent; the getters still answer with the new state.
    if (auto* host = control::ControllableHost::getCurrent())
        host->postState (control::ControlState (
            control::ControlAddress (control::ControlAddress::controlTag, family, device, 0, id), value));
}

void BeatDeviceController::postBpm() const
{
    post (Ids::bpm, control::ControlValue (control::ControlValue::realTag, getBpm()));
}

} // namespace torvane_engine
