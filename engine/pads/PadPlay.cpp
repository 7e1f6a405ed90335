// The pad's play logic: presses and releases turned into starts and stops by the play mode, the exclusive
// stop, quantised requests and their grid point, the processor's play-state reports, and recordings.

#include "engine/pads/Pad.h"

#include "engine/graph/BeatClock.h"
#include "engine/graph/PadAudioProcessor.h"
#include "engine/pads/PadLine.h"
#include "engine/pads/PadSession.h"

#include "audio/BeatClock.h"
#include "library/Collection.h"
#include "library/SamplePad.h"
#include "library/SampleTrack.h"
#include "foundation/vice/HeldModifierKeys.h"

#include <cmath>

namespace torvane_engine
{

namespace
{

    // Two values no further apart than this count as equal in the press, velocity and volume tests
    // below.
    constexpr double playTolerance = 2.220446049250313e-16;

    // The sign does not matter, so a negative value counts as non-zero. NaN fails the comparison
    // and counts as zero, which makes a press with it a release.
    bool isNonZero (double value) noexcept
    {
        return std::abs (value) > playTolerance;
    }

    /** Asked on the audio thread too: the message manager's own test takes a mutex, its thread id does
        not (it changes only while the application starts). */
    bool isMessageThread() noexcept
    {
        // Without a message manager the answer is false, so the callers take their off-thread way,
        // which raises a flag instead of touching a timer.
        auto* mm = juce::MessageManager::getInstanceWithoutCreating();
        return mm != nullptr && mm->getCurrentMessageThread() == juce::Thread::getCurrentThreadId();
    }

} // namespace

bool Pad::hasMedia() const noexcept
{
    return content.processor != nullptr && content.processor->holdsMedia();
}

int Pad::currentQuantizeIndex() const
{
    return content.usePackQuantize ? clocks::quantizeTypeFromBeats (session.getPackQuantize())
                                   : content.ownQuantizeType.load();
}

// Tells only that a grid is wished for, by the pack, the pad, the drum grid or the autopilot.
// Whether the chosen type has a grid unit at all is tested by the callers that schedule an action.
bool Pad::quantizeWanted() const
{
    return (content.usePackQuantize && isNonZero (session.getPackQuantize())) || content.ownQuantizeOn ||
           gridKind == drumGrid || session.isAutopilotRunning();
}

// A false here makes requestPlayState act at once instead of arming an action. A missing or idle
// clock gives false, because an action armed then would have no grid point to wait for.
bool Pad::quantizeApplies (int quantizeType, bool forPlay) const
{
    auto* clock = session.getBeatClock();
    auto* processor = content.processor;
    if (clock == nullptr || processor == nullptr || clock->isIdle() ||
        clocks::gridUnitBeats (quantizeType) <= 0.0)
        return false;
    if (forPlay ? !processor->canQuantize() : !processor->isStartedOnGrid())
        return false;
    return quantizeWanted();
}

// Play and record requests share one armed action. The wanted play state is -1 for nothing, 0 for
// a stop and 1 for a start. Only the play half is withdrawn here: while a recording also waits
// (wantedRecordState is not -1), the action stays armed and pending for it.
void Pad::dropArmedRequest()
{
    if (content.actionArmed == 0)
        return;
    content.wantedPlayState = -1;
    if (content.wantedRecordState == -1)
    {
        content.actionArmed = 0;
        if (content.processor != nullptr)
            content.processor->cancelQuantizedAction();
        setQuantizePending (false);
    }
}

// Presses

void Pad::setPlay (bool on)
{
    setPlayAndVolume (on ? 1.0 : 0.0);
}

// Takes repeated values during one press. With velocity enabled and the pad unpressed, 0.5 gives a
// base of -1 and a volume of 0.5. A further 0.8 raises it to 0.8, and a later 0.6 leaves it at
// 0.8, except in holdLoop, where the volume follows down to 0.6. A release keeps the volume.
void Pad::setPlayAndVolume (double velocity)
{
    const bool on = isNonZero (velocity);
    // The -1 stands for no volume yet: a new press then takes its own velocity even when the last
    // press left a higher volume behind.
    const double base = pressed ? content.volume.load() : (on ? -1.0 : content.volume.load());
    double newVelocity = base;
    if (on && (base < velocity || getPlayMode() == PadPlayMode::holdLoop))
        newVelocity = velocity;
    const double effective = velocityEnabled ? (on ? newVelocity : base) : (on ? 1.0 : 0.0);

    // The press is noted before the permission test, so a denied press still counts as held, and a
    // repeated value during the same hold is no new press.
    const bool changed = on != pressed;
    if (changed)
        pressed = on;

    if (gridKind == loopGrid && !session.canPlayFromUser())
    {
        postTrigger (PadControlId::playDenied);
        return;
    }

    if (changed)
    {
        trigger (on);
        // Posts the reported state, not the requested one. A start that waits for the grid, or
        // whose report is still to come, is posted later by audioProcessorParameterChanged.
        postLogic (PadControlId::play, content.playing);
        postLogic (PadControlId::pressed, pressed);
        refreshPadStateOutputs (true);
    }

    // Comes after the trigger, because an immediate start writes its own volume to the processor
    // in applyPlayState and would otherwise replace this one.
    if (velocityEnabled && effective >= 0.0 && std::abs (effective - content.volume) > playTolerance)
        setVolume (effective);
}

// Keeps the velocity aside and sends a plain full press. With 0.6, lastVelocity becomes 0.6, and
// applyPlayState gives that to the processor when the start takes effect, which may be at a later
// grid point. Zero is a release and leaves lastVelocity as it is.
void Pad::setNormalPlay (double value)
{
    if (isNonZero (value))
        content.lastVelocity = value;
    setPlayAndVolume (isNonZero (value) ? 1.0 : 0.0);
}

void Pad::setState (bool on)
{
    // With a modifier key held the press plays the pad's whole row, unless a row toggle runs already. A
    // press from a MIDI driver's thread reads the keys through the copy other threads may read.
    if (vice::HeldModifierKeys::now().isAnyModifierKeyDown())
    {
        // The scope object lives to the end of this block and so spans setLineState. If it was not
        // raised, or the row has no line, control falls through to the pad's own press below.
        const PadLine::ToggleScope toggle;
        auto* line = toggle.raised() ? session.getPadLine (row) : nullptr;
        if (line != nullptr)
        {
            line->setLineState (on);
            return;
        }
    }

    setPlayAndVolume (on ? 1.0 : 0.0);
    // Takes over what the processor has reported so far; a start still on its way corrects this
    // when its report comes.
    content.state = content.playing.load();
    postLogic (PadControlId::state, content.state);
    refreshPadStateOutputs (false);
}

// A volume equal to the present one is neither sent nor posted, so callers may pass the same value
// repeatedly.
void Pad::setVolume (double volume)
{
    if (std::abs (volume - content.volume) <= playTolerance)
        return;
    content.volume = volume;
    if (content.processor != nullptr)
        content.processor->setLocalParameter (PadAudioProcessor::kVolume, false, volume);
    postNormal (PadControlId::volume, volume);
}

void Pad::trigger (bool pressedNow)
{
    // The comparison with the last trigger keeps a repeated press or release from being recorded
    // as a second drum hit.
    if (gridKind == drumGrid && pressedNow != content.lastTriggerPressed)
        session.recordDrumHit (column, row, pressedNow);
    content.lastTriggerPressed = pressedNow;

    // Only holdLoop acts on a release. Leaving here also keeps the release in the other modes from
    // stopping exclusive pads or cancelling a request that still waits.
    if (!pressedNow && getPlayMode() != PadPlayMode::holdLoop)
        return;

    stopExclusivePads();

    // While an action is armed no new wish is set, since requestPlayState takes this press as the
    // cancelling of the waiting one.
    if (content.actionArmed == 0)
    {
        // The toggle value: a pad heading to play gets 0, a stop, and any other gets 1, a start.
        // With oneShotRetrigger set, one-shot pads ask for a start either way.
        const int notPlaying = isHeadingToPlay() ? 0 : 1;
        switch (getPlayMode())
        {
        case PadPlayMode::loop:
            content.wantedPlayState = notPlaying;
            break;
        case PadPlayMode::oneShot:
        case PadPlayMode::oneShotRetrigger:
            content.wantedPlayState = oneShotRetrigger ? 1 : notPlaying;
            break;
        case PadPlayMode::holdLoop:
            content.wantedPlayState = pressedNow ? 1 : 0;
            break;
        default:
            break;
        }
    }

    requestPlayState (currentQuantizeIndex());

    // Pad positions count from zero here and the focus counts from one: column 2, row 0 is focused
    // as 3, 1. A negative row has no place to focus.
    if (row >= 0 && focusOnPlay)
        session.focusPadLater (column + 1, row + 1);
}

bool Pad::isHeadingToPlay() const noexcept
{
    // The processor has the last start or stop given already, also while its report is still on its way
    // here: a press after a stop that took effect starts the pad again, and one after a start stops it.
    // A recording pad keeps the reported state, its transport's own stops not being the pad's.
    // A start the session's audio thread has still to take, or one that waits in the processor for media on
    // its way, counts as given: a press meanwhile is one after a start.
    auto* processor = content.processor;
    if (processor == nullptr || processor->isRecording())
        return content.playing;
    // A processor that is stopping already counts as not playing, so a press during the stop asks
    // for a start even though content.playing may still be true.
    const int state = processor->getPlaybackState();
    return (state != PadAudioProcessor::kStopped && state != PadAudioProcessor::kStopping) ||
           content.startAsked || processor->isStartAwaitingMedia();
}

void Pad::stopExclusivePads()
{
    // A pad without media would make no sound of its own, so its press leaves the other pads
    // playing.
    if (hasMedia() && isOnGrid())
        session.stopOthersExclusive (column, row, currentQuantizeIndex());
}

// Requests

void Pad::requestPlayState (int quantizeType)
{
    // A request ends in one of three ways: with a grid it is armed, or cancels the one that waits;
    // without a grid it is applied at once. A pad with no media named takes none of them.
    if (!content.mediaNamed)
        return;
    // Drum pads follow the pack's drum grid whatever type the caller passed.
    if (gridKind == drumGrid)
        quantizeType = clocks::quantizeTypeFromBeats (session.getPackDrumQuantize());

    if (quantizeApplies (quantizeType, true))
    {
        if (content.actionArmed != 0)
        {
            // A second request while one waits cancels the first and asks for nothing new.
            content.wantedPlayState = -1;
            // A recording waiting on the same action keeps it armed; only the play wish is
            // withdrawn then.
            if (content.wantedRecordState == -1)
            {
                content.actionArmed = 0;
                content.processor->cancelQuantizedAction();
                setQuantizePending (false);
            }
            return;
        }

        // Marked before the action is scheduled: quantizedActionDue clears the mark, so one set
        // afterwards could outlast the action it belongs to.
        content.actionArmed = 1;
        double anticipationMs = 0.0;
        // A stop is scheduled three audio blocks early: with blocks of 10 ms that is 30 ms before
        // the grid point. Starts, and stops under plugin host sync, get no lead.
        if (content.wantedPlayState == 0 && !session.isPluginHostSyncActive())
            anticipationMs = 3.0 * content.processor->getBlockDurationMs();
        setQuantizePending (true);
        content.processor->scheduleQuantizedAction (quantizeType, anticipationMs);
        return;
    }

    // The wish is not cleared after an immediate start. requestStop reads it, so the pad can be
    // stopped even before the processor has reported that it plays.
    if (content.wantedPlayState != -1)
        applyPlayState (content.wantedPlayState == 1);
}

// Carries out the armed action, a play wish before a record wish. The result is false only when a
// second action has been scheduled, so that the first is not the end of the request.
bool Pad::quantizedActionDue()
{
    // Cleared first, because the recording part below may arm the action again.
    content.actionArmed = 0;

    // Taken and reset in one step, so the same wish cannot be applied twice.
    const int wanted = content.wantedPlayState.exchange (-1);
    if (wanted != -1)
    {
        applyPlayState (wanted == 1);
        return true;
    }

    const int wantedRecord = content.wantedRecordState;
    if (wantedRecord == -1)
        return true;

    auto* sequencer = content.sequencer.get();
    // State 2 is the second step of a pattern recording: the recording is under way already, and
    // this action marks the exact grid point for the sequencer.
    if (wantedRecord == 2)
    {
        if (session.getDrumPadRecordingMode() == 0 && sequencer != nullptr)
            sequencer->quantizedStartReached();
        content.wantedRecordState = -1;
        return true;
    }

    const int type = content.recordQuantizeType;
    setRecordWait (false);
    setRecording (true);
    // The first action of a pattern recording may fire up to 200 ms early. The recorder is started
    // by then, and a second action without lead gives the true start.
    if (type != clocks::toNumber (clocks::QuantizeType::none) && session.getDrumPadRecordingMode() == 0 &&
        quantizeWanted() && content.processor != nullptr)
    {
        // The pattern's own start waits for the exact grid point.
        content.wantedRecordState = 2;
        content.actionArmed = 1;
        content.processor->scheduleQuantizedAction (type, 0.0);
        return false;
    }
    // No second action is needed here, so the sequencer is told at once that its start is reached.
    if (sequencer != nullptr)
        sequencer->quantizedStartReached();
    content.wantedRecordState = -1;
    return true;
}

// The one place where a wish becomes orders to the processor and the sequencer. It neither asks
// for a grid nor stops other pads; callers that need those do them first. content.playing is left
// for the processor's report to change.
void Pad::applyPlayState (bool play)
{
    auto* processor = content.processor;
    if (processor == nullptr)
        return;

    const double velocity = content.lastVelocity;
    // A velocity kept by setNormalPlay lasts for one run: a start with 0.6 sends 0.6, and the stop
    // resets lastVelocity to 0. A start that finds 0 there sets it to 1 and plays at full volume.
    if (play && isNonZero (velocity))
    {
        processor->setLocalParameter (PadAudioProcessor::kVolume, false, static_cast<float> (velocity));
    }
    else
    {
        content.lastVelocity = play ? 1.0 : 0.0;
        processor->setLocalParameter (PadAudioProcessor::kVolume, false, 1.0);
    }

    bool isNew = true;
    // A pad that plays already begins anew without a second start, so the start orders, the
    // startAsked mark and the sequence step below are skipped.
    if (play && content.playing && (oneShotRetrigger || getPlayMode() == PadPlayMode::holdLoop))
    {
        processor->requestRetrigger();
        isNew = false;
    }
    else if (play)
    {
        const double startOffset = processor->getLocalParameter (PadAudioProcessor::kStartOffset);
        content.seekPosition = startOffset;
        processor->requestSeek (startOffset);
        processor->cancelStop();
    }

    // The pattern follows the pad on a retrigger too, and also while the beat clock stands.
    if (auto* sequencer = content.sequencer.get(); sequencer != nullptr && sequencer->hasSequence())
    {
        if (play)
            sequencer->startPlayback();
        else
            sequencer->stopPlayback();
    }

    if (isNew)
    {
        auto* clock = session.getBeatClock();
        const bool clockStands = clock == nullptr || clock->isIdle();
        if (!clockStands)
        {
            if (play)
                processor->startPlayback (true);
            else
                processor->requestStop (true);
        }
        // With the clock idle no start goes to the processor here, so the mark tells
        // isHeadingToPlay that one is given. The next report of playing clears it. A stop clears
        // it as well.
        content.startAsked = play && clockStands;
        session.setSequenceStep (column, row, play);
    }

    if (play)
        applyLoopingFromPlayMode();
}

// Sets the looping again at each start. Any other mode leaves the processor's looping as it was.
void Pad::applyLoopingFromPlayMode()
{
    auto* processor = content.processor;
    const auto mode = getPlayMode();
    if (processor == nullptr)
        return;
    if (mode == PadPlayMode::loop || mode == PadPlayMode::holdLoop)
        processor->setLooping (true);
    else if (mode == PadPlayMode::oneShot || mode == PadPlayMode::oneShotRetrigger)
        processor->setLooping (false);
}

void Pad::requestStop (int quantizeType)
{
    // Must come first: with a play action still armed, requestPlayState would take the stop as a
    // second request, cancel the first and leave a playing pad running.
    dropArmedRequest();
    if (content.playing || content.wantedPlayState == 1)
    {
        content.wantedPlayState = 0;
        requestPlayState (quantizeType);
    }
}

// Goes straight to the processor, past the grid and applyPlayState. The pad's own state changes
// when the report arrives.
void Pad::stopNow()
{
    dropArmedRequest();
    if (content.processor != nullptr)
        content.processor->stopPlayback();
}

void Pad::cancelQuantizedRequest()
{
    dropArmedRequest();
}

void Pad::fireQuantizedActionNow()
{
    if (content.actionArmed == 0)
        return;
    // The scheduled action is withdrawn before it is run by hand, so it does not come due a second
    // time.
    if (content.processor != nullptr)
        content.processor->cancelQuantizedAction();
    quantizedActionDue();
}

void Pad::autopilotPlayRequest (bool play, int quantizeType)
{
    if (content.actionArmed != 0)
    {
        const int wanted = content.wantedPlayState;
        // Only an opposite request goes on. If a start waits and a start is asked, it keeps
        // waiting; if a stop is asked, the waiting start is cancelled. With only a recording armed
        // the wanted state is -1, and the request is dropped.
        if (!((wanted == 1 && !play) || (wanted == 0 && play)))
            return;
        // The armed mark stays, so the request below cancels the waiting one.
        if (content.processor != nullptr)
            content.processor->cancelQuantizedAction();
        setQuantizePending (false);
    }
    else
    {
        setQuantizePending (false);
        // With nothing armed, a pad already in the asked state is left alone, so no retrigger and
        // no exclusive stop follows.
        if (content.playing == play)
            return;
    }

    if (play)
        stopExclusivePads();
    content.wantedPlayState = play ? 1 : 0;
    requestPlayState (quantizeType);
}

void Pad::setDirectPlayState (bool on)
{
    if (hasMedia() && isOnGrid())
        session.stopOthersExclusive (column, row, 9);
    // Applied without a grid and before startClockOnPlay, so applyPlayState judges by the clock as
    // it stood until now.
    applyPlayState (on);
    session.startClockOnPlay();
}

// A start waiting for the grid already shows as playing; a waiting stop shows as playing until it
// takes effect. playPauseBlocked forces false until setPlayPause is asked to play.
bool Pad::getPlayPauseState() const noexcept
{
    return !playPauseBlocked &&
           (content.playing || (content.wantedPlayState == 1 && content.quantizePending));
}

void Pad::setPlayPause (bool on)
{
    const bool current = getPlayPauseState();
    if (!session.canPlayFromUser())
    {
        postTrigger (PadControlId::playDenied);
        return;
    }

    // When nothing would change, no request is made, since a second one would cancel a waiting
    // start. The outputs below are still posted.
    if (on != current)
    {
        if (on)
        {
            playPauseBlocked = false;
            content.wantedPlayState = 1;
            requestPlayState (currentQuantizeIndex());
        }
        else
        {
            dropArmedRequest();
            if (content.playing || content.wantedPlayState == 1)
            {
                content.wantedPlayState = 0;
                requestPlayState (currentQuantizeIndex());
            }
        }
    }

    postLogic (PadControlId::playPause, getPlayPauseState());
    juce::String padRowText, trackText;
    if (on && content.padRow != nullptr)
        padRowText =
            juce::String (samples::SamplePad::getTableName()) + ":" + juce::String (content.padRow->getId());
    if (on && content.track != nullptr)
        trackText =
            juce::String (samples::SampleTrack::getTableName()) + ":" + juce::String (content.track->getId());
    // Each output is the table name, a colon and the row id. Switching off empties both. Switching
    // on without a row or track leaves the former text in place.
    if (!on || padRowText.isNotEmpty())
        setStringOutput (PadControlId::playingPackTrackId, padRowText);
    if (!on || trackText.isNotEmpty())
        setStringOutput (PadControlId::playingTrackId, trackText);
    postPlayStateOutputs();
}

void Pad::select()
{
    if (row >= 0)
        session.focusPad (column + 1, row + 1);
}

void Pad::setPlayModeId (int mode)
{
    if (gridKind == loopGrid)
        mode = juce::jlimit (toNumber (PadPlayMode::loop), toNumber (PadPlayMode::holdLoop), mode);
    else if (gridKind == drumGrid)
        mode = juce::jlimit (toNumber (PadPlayMode::oneShot), toNumber (PadPlayMode::oneShotRetrigger), mode);
    else
        mode = toNumber (PadPlayMode::invalid);

    // Done before the test for an unchanged mode, so the flag agrees with the mode even when the
    // mode stays the same.
    if (gridKind == drumGrid)
        oneShotRetrigger = mode == toNumber (PadPlayMode::oneShotRetrigger);
    if (mode == content.playModeId)
        return;

    // Stored before the processor is set up and before the release at the end, since trigger
    // passes a release on only in holdLoop.
    content.playModeId = mode;
    if (content.padRow != nullptr)
        content.padRow->setPlayModeId (mode, saveRowChanges);
    if (auto* processor = content.processor)
    {
        processor->setLooping (getPlayMode() == PadPlayMode::loop || getPlayMode() == PadPlayMode::holdLoop);
        processor->setPlayMode (mode);
    }
    // A gate pad does not keep playing unheld.
    if (getPlayMode() == PadPlayMode::holdLoop && content.playing && !content.lastTriggerPressed)
        trigger (false);
    postInteger (PadControlId::playModeId, mode);
}

void Pad::setOneShotRetrigger (bool on)
{
    // On the drum grid the flag follows the play mode in setPlayModeId, so it is not set from
    // here.
    if (gridKind == loopGrid)
        oneShotRetrigger = on;
}

void Pad::setVelocityEnabled (bool on)
{
    const bool turnedOff = velocityEnabled && !on;
    velocityEnabled = on;
    // While velocity is off, presses no longer change the volume; without this the pad would stay
    // as quiet as its last soft press.
    if (turnedOff)
        setVolume (1.0);
}

bool Pad::isStartPending() const noexcept
{
    // A waiting stop is pending too, so the wanted state has to be tested as well.
    return content.quantizePending && content.wantedPlayState == 1;
}

void Pad::setQuantizePending (bool pendingNow)
{
    if (content.quantizePending == pendingNow)
        return;
    content.quantizePending = pendingNow;
    if (content.processor != nullptr)
        content.processor->setWaitingQuantize (pendingNow);
    postLogic (PadControlId::quantizePending, pendingNow);
}

void Pad::clearQuantizePendingUnlessArmed()
{
    // A request armed after the start or stop now reported still waits for its grid point.
    if (content.actionArmed == 0)
        setQuantizePending (false);
}

void Pad::setRecordWait (bool waiting)
{
    if (content.recordWait == waiting)
        return;
    content.recordWait = waiting;
    // The processor has one waiting flag for this and setQuantizePending: the later of the two
    // calls decides it.
    if (content.processor != nullptr)
        content.processor->setWaitingQuantize (waiting);
    postLogic (PadControlId::recordWait, waiting);
}

// Processor reports

void Pad::audioProcessorParameterChanged (juce::AudioProcessor* changed, int parameterIndex, float value)
{
    auto* processor = content.processor;
    // A report from any processor but the pad's present one is dropped here, before it can change
    // the pad's state.
    if (processor == nullptr || changed != processor)
        return;

    const int localId = processor->getLocalId (parameterIndex);
    if (localId == PadAudioProcessor::kRepeatFreq)
    {
        postInteger (PadControlId::repeatFrequency, PadAudioProcessor::valueToRepeatFrequency (value));
        return;
    }
    if (localId != PadAudioProcessor::kPlaybackState)
        return;

    // Each change of the play state is told here once (DirectPlayState, the listeners, Play), in the order
    // the reports come; a report that changes nothing tells nothing. What a controller's feedback or a
    // remote sends back follows these, so a repeat would reach them twice.
    const int playbackState = static_cast<int> (value * 8.0f);
    // The state arrives in eighths: 0.375 becomes 3, which counts as playing, and 0.25 becomes 2,
    // which counts as stopped. States 5 and 7 match neither branch and change nothing.
    if (playbackState == 0 || playbackState == 1 || playbackState == 3 || playbackState == 4)
    {
        content.startAsked = false;
        if (!content.playing)
        {
            content.playing = true;
            postPlayStateOutputs();
            requestTimer (1);
            postLogic (PadControlId::play, true);
        }
        content.state = true;
        clearQuantizePendingUnlessArmed();
        postLogic (PadControlId::state, true);
        refreshPadStateOutputs (false);
    }
    else if (playbackState == 2 || playbackState == 6)
    {
        // A recording is not ended by its own transport.
        if (processor->isRecording())
            return;
        content.startAsked = false;
        if (content.playing)
        {
            // Changed before the idle check is asked for, because deliverIdleClockCheck does
            // nothing while the pad still plays.
            content.playing = false;
            postPlayStateOutputs();
            requestTimer (0);
            postLogic (PadControlId::play, false);
            resetIdleClockLater();
        }
        content.state = false;
        postLogic (PadControlId::state, false);
        refreshPadStateOutputs (false);
        clearQuantizePendingUnlessArmed();
    }
}

void Pad::requestTimer (int wanted)
{
    // On the message thread the timer is switched directly, at 33 ms, about 30 calls a second.
    // When it stops, one more callback is made by hand so that the shown progress ends on the last
    // values.
    if (isMessageThread())
    {
        if (wanted == 1)
        {
            startTimer (progressTimer, 33);
        }
        else if (isTimerRunning (progressTimer))
        {
            stopTimer (progressTimer);
            timerCallback (progressTimer);
        }
        return;
    }
    // Timers lock and allocate, and so does posting a message: the flag has the message thread start or
    // stop it.
    progressTimerRequest = wanted;
    // Raised after the request is stored, so the message thread finds it. Several requests before
    // it gets there leave only the last, which is the one that counts.
    offThreadRequests.raise();
}

void Pad::resetIdleClockLater()
{
    // The mark joins several stops into one check: while one is pending, further calls return.
    if (content.idleClockCheckPending.exchange (true))
        return;
    if (isMessageThread())
        triggerAsyncUpdate();
    else
        offThreadRequests.raise(); // posting a message locks, and may allocate and write to a socket
}

void Pad::deliverIdleClockCheck()
{
    // The mark is taken first, even if the pad turns out to play. That second test is needed
    // because the pad may have been started again since the check was asked for.
    if (content.idleClockCheckPending.exchange (false) && !content.playing)
        session.resetClockWhenIdle();
}

// One raise may stand for several requests. The timer and clock steps each take their own mark and
// do nothing when it is not set.
void Pad::deliverOffThreadRequests()
{
    applyProgressTimerRequest();
    tellListenersOwedPlayStates();
    deliverIdleClockCheck();
}

void Pad::applyProgressTimerRequest()
{
    // Taken and set back to -1, meaning no request, so each one is carried out once.
    const int timerRequest = progressTimerRequest.exchange (-1);
    if (timerRequest == 1)
    {
        startTimer (progressTimer, 33);
    }
    else if (timerRequest == 0 && isTimerRunning (progressTimer))
    {
        stopTimer (progressTimer);
        timerCallback (progressTimer); // the last progress values
    }
}

// Recording

bool Pad::isRecordWait() const noexcept
{
    // 1 is a recording that waits to start, 2 a pattern recording that has started and waits for
    // its exact grid point, and -1 is none.
    const int wanted = content.wantedRecordState;
    return wanted == 1 || wanted == 2;
}

// A recording is armed and ended on the message thread, where its file is made and the session's recorder
// prepared and cancelled: a press from a controller's thread is carried there.
void Pad::setRecordControl (bool on)
{
    // A false result ends this call: the press has been handed to the message thread, which runs
    // the method again.
    if (!onMessageThread ([this, on] { setRecordControl (on); }))
        return;
    if (!acceptsRecordPress (on, PadControlId::record))
        return;
    session.setFocusLocked (gridKind, on);
    // The mode has to be set before setRecord, which picks the recorder by it: 0 records a pattern
    // through the sequencer, 1 and 2 capture samples. Modes 0 and 1 report to the recordDrumPads
    // control, 2 to record.
    session.setDrumPadRecordingMode (2);
    setRecord (on);
    // Posts what came of the press: a recording that waits for the grid, or could not be armed,
    // still reads false here.
    postLogic (PadControlId::record, content.recordOn);
}

void Pad::setRecordDrumPadsControl (bool on)
{
    if (!onMessageThread ([this, on] { setRecordDrumPadsControl (on); }))
        return;
    if (!acceptsRecordPress (on, PadControlId::recordDrumPads))
        return;
    int mode = session.getIntSetting (kDrumPadRecordingModeSettingId, 0);
    // Mode 2 belongs to the other record control, so a stored value other than 0 or 1 falls back
    // to a pattern recording.
    if (mode != 0 && mode != 1)
        mode = 0;
    session.setDrumPadRecordingMode (mode);
    setRecord (on);
    postLogic (PadControlId::recordDrumPads, content.recordDrumPadsOn);
}

bool Pad::acceptsRecordPress (bool on, PadControlId controlId)
{
    // The session records one thing at a time, in one recording mode: while another pad's recording is
    // armed or under way, a press here changes neither, and its release leaves that recording alone.
    if ((on || !holdsRecording()) && session.isRecordingOtherThan (*this))
    {
        if (on)
            juce::Logger::writeToLog (
                "Pad: no recording was armed, another recording is under way or still being written");
        // Puts the control back to off, since the press had no effect.
        postLogic (controlId, false);
        return false;
    }
    // The grid's focused pad is the one whose take is filed and whose recording is ended: a pad
    // recorded through its own control takes the focus first.
    if (on && row >= 0 && !session.isPadFocused (gridKind, column, row))
        select();
    return true;
}

void Pad::setRecord (bool on)
{
    // Stopped at once, without waiting for the grid, before anything is recorded.
    if (content.playing)
        applyPlayState (false);

    if (!on)
    {
        setRecording (false);
        return;
    }
    if (isRecordWait() && content.actionArmed != 0)
    {
        armRecordStart(); // a second start while one waits on the grid cancels it: nothing new is made
        return;
    }

    const int beats = getRecordLengthBeats();
    const bool overdubbing = isOverdub();
    const int mode = session.getDrumPadRecordingMode();
    prepareRecordedTrack (beats, mode == 0);
    if (mode == 0)
    {
        if (auto* sequencer = content.sequencer.get())
        {
            const auto file = makeRecordingFile (".mid");
            // An empty file means it could not be made. finishRecording then clears the marks and
            // frees the focus that the press had locked.
            if (file == juce::File())
            {
                juce::Logger::writeToLog (
                    "Pad: the pattern recording did not start, its file could not be made");
                finishRecording();
                return;
            }
            sequencer->armRecording (file, content.recordLengthBeats);
        }
    }
    else
    {
        auto stream = createRecordingFile();
        if (stream == nullptr)
        {
            juce::Logger::writeToLog ("Pad: no recording was armed, the recording file could not be made");
            session.setFocusLocked (gridKind, false);
            return;
        }
        if (!session.prepareSampleRecording (content.processor, std::move (stream), beats, overdubbing))
        {
            juce::Logger::writeToLog (
                "Pad: no recording was armed, the session's recorder cannot record now");
            finishRecording();
            return;
        }
    }
    // Set only once the file and the recorder are ready, so a failure above leaves no recording
    // waiting.
    content.wantedRecordState = 1;
    armRecordStart();
}

void Pad::armRecordStart()
{
    const int type = currentQuantizeIndex();
    auto* processor = content.processor;

    if (content.wantedPlayState != -1)
    {
        content.wantedPlayState = -1;
        if (content.wantedRecordState == -1 && content.actionArmed != 0)
        {
            content.actionArmed = 0;
            if (processor != nullptr)
                processor->cancelQuantizedAction();
            setQuantizePending (false);
        }
    }

    stopExclusivePads();

    auto* clock = session.getBeatClock();
    if (clock != nullptr && !clock->isIdle() && clocks::gridUnitBeats (type) > 0.0 && processor != nullptr &&
        processor->isStartedOnGrid() && quantizeWanted())
    {
        if (content.actionArmed != 0)
        {
            // A second start while one waits cancels it; its wait, countdown and prepared take end with it.
            if (session.isSampleRecordingInto (processor))
                session.cancelSampleRecording();
            content.wantedRecordState = -1;
            if (content.wantedPlayState < 0)
            {
                content.actionArmed = 0;
                processor->cancelQuantizedAction();
                setQuantizePending (false);
            }
            setRecordWait (false);
            if (content.recordBeatCountDown.exchange (-1) != -1)
                postInteger (PadControlId::recordBeatCountDown, -1);
            session.setFocusLocked (gridKind, false);
            return;
        }

        content.actionArmed = 1;
        const double unit = clocks::gridUnitBeats (type);
        // Counts the beats to the next grid point, rounded up. With a unit of 4 at beat 5.5, 32 -
        // 5.5 is 26.5, the remainder by 4 is 2.5, and the countdown starts at 3; the grid point is
        // beat 8.
        const int countDown = static_cast<int> (std::fmod (32.0 - clock->getBeatInCycle(), unit)) + 1;
        if (countDown != content.recordBeatCountDown)
        {
            content.recordBeatCountDown = countDown;
            postInteger (PadControlId::recordBeatCountDown, countDown);
        }
        setRecordWait (true);
        const double tempo = clock->getValue (0);
        // A pattern recording starts early and waits for the grid point itself; a sample capture starts
        // when the action fires, so it fires on the grid point.
        const bool capturesSamples = session.getDrumPadRecordingMode() != 0;
        // The lead is given only if the grid unit lasts longer than it. At 120 beats a minute a
        // unit of 4 lasts 2000 ms and gets 200 ms; a unit of 0.25 lasts 125 ms and gets none.
        const double anticipationMs =
            !capturesSamples && tempo > 0.0 && unit * 60000.0 / tempo > 200.0 ? 200.0 : 0.0;
        processor->scheduleQuantizedAction (type, anticipationMs);
        content.recordQuantizeType = type;
        return;
    }

    // With no type kept, setRecording starts an armed pattern without waiting for a grid point.
    content.recordQuantizeType = toNumber (clocks::QuantizeType::none);
    setRecording (content.wantedRecordState == 1);
    session.startClockOnPlay();
}

void Pad::setRecording (bool on)
{
    // The focus stays on the recording pad while it records, and is released by the same call when
    // it ends.
    session.setFocusLocked (gridKind, on);

    const int mode = session.getDrumPadRecordingMode();
    if (mode == 2)
    {
        session.setSampleRecording (on);
        content.recordOn = on;
        postLogic (PadControlId::record, on);
    }
    else if (mode == 1)
    {
        session.setSampleRecording (on);
        content.recordDrumPadsOn = on;
        postLogic (PadControlId::recordDrumPads, on);
    }
    else if (mode == 0)
    {
        if (auto* sequencer = content.sequencer.get())
        {
            if (on)
            {
                // The pattern's file and recording were made when it was armed: a grid point starts it.
                const bool waitForGrid =
                    content.recordQuantizeType != toNumber (clocks::QuantizeType::none) && quantizeWanted();
                sequencer->startArmedRecording (waitForGrid);
            }
            else
            {
                sequencer->finishRecording();
            }
        }
        content.recordDrumPadsOn = on;
        postLogic (PadControlId::recordDrumPads, on);
    }

    // The progress timer runs for recordings as well as for playing.
    requestTimer (on ? 1 : 0);
    session.markRecordingChanged();

    // A countdown still shown is ended here, and -1 is posted only if there was one.
    if (content.recordBeatCountDown.exchange (-1) != -1)
        postInteger (PadControlId::recordBeatCountDown, -1);
}

// The common end of a recording, whether it succeeded or failed. Any way out that skipped it would
// leave the focus locked and the record state set.
void Pad::finishRecording()
{
    content.recordOn = false;
    content.recordDrumPadsOn = false;
    content.wantedRecordState = -1;
    session.setFocusLocked (gridKind, false);
    const int mode = session.getDrumPadRecordingMode();
    if (mode == 0 || mode == 1)
        postLogic (PadControlId::recordDrumPads, false);
    else if (mode == 2)
        postLogic (PadControlId::record, false);
}

void Pad::recordSequenceEvent (int drumPadIndex, bool pressedNow)
{
    if (auto* sequencer = content.sequencer.get())
        sequencer->recordEvent (drumPadIndex, pressedNow);
}

void Pad::beatClockPositionChanged (clocks::BeatClock* changed, bool)
{
    auto* clock = session.getBeatClock();
    if (clock == nullptr || changed != clock || !clock->isRunning())
        return;

    // The position is cut to whole beats and compared with the last one, so the countdown moves
    // once a beat however often the clock reports.
    const int beat = static_cast<int> (clock->getBeatInCycle());
    if (beat == content.lastBeatIndex)
        return;
    content.lastBeatIndex = beat;

    const int type = clocks::quantizeTypeFromBeats (session.getPackQuantize());
    const int countDown = content.recordBeatCountDown;
    int next = -1;
    if (countDown >= 0 && clocks::gridUnitBeats (type) >= 1.0 && content.recordWait)
    {
        next = countDown - 1;
        // Zero is never shown: a countdown of 3 goes to 2, then 1, then -1. It also drops to -1
        // when the wait has ended or the pack's grid is finer than a beat.
        if (next < 1)
            next = -1;
    }
    else if (countDown == -1)
    {
        return;
    }
    content.recordBeatCountDown = next;
    postInteger (PadControlId::recordBeatCountDown, next);
}

// Sequences

void Pad::sequenceEvent (bool on, int drumPadIndex)
{
    // Column -1 addresses the drum pads, and an index without a pad is ignored.
    auto* target = session.getPad (-1, drumPadIndex);
    if (target == nullptr)
        return;

    const auto mode = target->getPlayMode();
    bool play = false;
    switch (mode)
    {
    case PadPlayMode::loop:
    case PadPlayMode::oneShot:
        play = !target->isPlaying();
        break;
    case PadPlayMode::holdLoop:
        play = on;
        break;
    case PadPlayMode::oneShotRetrigger:
        play = true;
        break;
    default:
        return;
    }
    // The end of a note matters only to holdLoop pads; without this test it would toggle or
    // retrigger the others a second time.
    if (!on && mode != PadPlayMode::holdLoop)
        return;
    // Applied directly: pattern events are not put on the grid again and stop no exclusive pads.
    target->applyPlayState (play);
}

void Pad::sequenceRecorded (const juce::String& midiFilePath)
{
    // The values for the new row are set before it is inserted, and the row is then read back by
    // its id and loaded into the pad.
    content.pendingTrackValues.set ("filePath", midiFilePath);
    content.pendingTrackValues.set ("mediaTypeId", static_cast<int> (sequenceMedia));

    const auto id = insertRecordedTrack();
    if (id < 0)
    {
        juce::Logger::writeToLog ("Pad: the recorded pattern's track row could not be inserted");
        refreshFromRows();
        finishRecording();
        return;
    }

    auto* db = database();
    auto item = db != nullptr ? db->getSampleTrackItem (id) : nullptr;
    if (item == nullptr || !loadFromRow (item, false, true))
    {
        // The inserted row stays; the recording still ends, so pads and focus are not refused for ever.
        juce::Logger::writeToLog ("Pad: the recorded pattern's track row could not be read back or loaded");
        finishRecording();
        return;
    }

    if (content.padRow != nullptr)
    {
        // Keeps the drum grid in force at the time of the recording with the pad's row, and saves
        // the row at once.
        content.padRow->setReplaySequenceQuantize (session.getPackDrumQuantize(), true);
        content.padRow->saveNow();
    }
    refreshFromRows();
    finishRecording();
}

void Pad::sequenceRecordingFailed()
{
    juce::Logger::writeToLog ("Pad: the pattern recording could not be written");
    refreshFromRows();
    finishRecording();
}

} // namespace torvane_engine
