// The pad's outputs: posting with the focused pad's mirror, String outputs, the derived state outputs,
// the multi-timer (progress, deferred seek, deferred region) and the edit-loop switch.

#include "engine/pads/Pad.h"

#include "engine/core/EngineServices.h"
#include "engine/graph/PadAudioProcessor.h"
#include "engine/pads/AdsrParameters.h"
#include "engine/pads/PadSession.h"

#include "control/ControlAddress.h"
#include "control/ControlCenter.h"
#include "control/ControlState.h"

#include <cmath>

namespace torvane_engine
{

namespace
{

    constexpr double progressTolerance = 2.220446049250313e-16;

    // A difference must exceed the tolerance to count as a change. A NaN on either side compares
    // false, so it is taken as no change and is not stored.
    bool progressDiffers (double a, double b) noexcept
    {
        return std::abs (a - b) > progressTolerance;
    }

    // Trigger values, and strings whose text pointer is null, match no branch and become a void
    // var.
    juce::var toVar (const control::ControlValue& value)
    {
        if (value.isLogic())
            return value.getLogic();
        if (value.isInteger())
            return value.getInteger();
        if (value.isNormal() || value.isReal())
            return value.getReal();
        if (value.isString())
            if (auto* text = value.getString())
                return *text;
        return {};
    }

} // namespace

// Posting

void Pad::postOutput (const control::ControlAddress& address, const control::ControlValue& value)
{
    auto* centre = session.getServices().getControlCenter();
    if (centre != nullptr)
        centre->postState (control::ControlState (address, value));
    // The hook runs even without a control centre, but only for addresses that carry this pad's
    // own family and device.
    if (outputHook && address.getFamily() == familyByte && address.getDevice() == deviceByte)
        outputHook (static_cast<juce::uint16> (address.getControlId()), toVar (value));

    // The focused pad's controls follow the pad it shows without polling it.
    if ((gridKind == loopGrid || gridKind == drumGrid) && address.getFamily() == familyByte &&
        session.isPadFocused (gridKind, getDisplayColumn(), row) && centre != nullptr)
    {
        // Only family and device are replaced, so the control id stays the same on the mirrored
        // address. The mirror device is the grid kind plus one, which gives each grid its own
        // focused-pad device.
        auto mirror = address;
        mirror.setFamily (5);
        mirror.setDevice (static_cast<uint32_t> (gridKind + 1));
        centre->postState (control::ControlState (mirror, value));
    }
}

void Pad::postControl (PadControlId id, const control::ControlValue& value)
{
    postOutput (control::ControlAddress (control::ControlAddress::controlTag, familyByte, deviceByte, 0,
                                         toNumber (id)),
                value);
}

void Pad::postInteger (PadControlId id, int value)
{
    postControl (id, {control::ControlValue::integerTag, value});
}

void Pad::postNormal (PadControlId id, double value)
{
    postControl (id, {control::ControlValue::normalTag, value});
}

void Pad::postReal (PadControlId id, double value)
{
    postControl (id, {control::ControlValue::realTag, value});
}

void Pad::postTrigger (PadControlId id)
{
    postControl (id, control::ControlValue (control::ControlValue::triggerTag));
}

// Posts a text only when it differs from the stored one, except that an empty stored text never
// suppresses a post: a first or repeated empty string still goes out. The lock covers just the
// comparison and the store, so receivers of the post do not run under it.
void Pad::setStringOutput (PadControlId id, const juce::String& text)
{
    {
        const juce::ScopedLock sl (outputLock);
        auto& stored = stringOutputs[id];
        if (stored.isNotEmpty() && stored == text)
            return;
        stored = text;
    }
    postControl (id, {control::ControlValue::stringTag, text});
}

juce::String Pad::getStringOutput (PadControlId id) const
{
    const juce::ScopedLock sl (outputLock);
    // Looks the id up with find because operator[] would insert an entry; an id that was never set
    // gives an empty string.
    const auto found = stringOutputs.find (id);
    return found != stringOutputs.end() ? found->second : juce::String();
}

// Derived state outputs

int Pad::getPadState() const noexcept
{
    return padStateFor (content.state);
}

// The order of the tests sets the priority: no media wins over everything, and playing wins over
// the state flag. Quantize is therefore shown only while the state is on and the pad does not play
// yet.
int Pad::padStateFor (bool state) const noexcept
{
    if (!hasMedia())
        return toNumber (PadState::empty);
    if (content.playing)
        return toNumber (PadState::playing);
    return toNumber (state ? PadState::quantize : PadState::loaded);
}

int Pad::getPadColorState() const
{
    return padColorStateFor (content.state);
}

// Codes 0 and 1 are taken by "no media" and "active or no channel colour", so channel colours are
// shifted by two: colour 0 becomes 2 and colour 5 becomes 7.
int Pad::padColorStateFor (bool state) const
{
    if (!hasMedia())
        return 0;
    if (content.playing || state)
        return 1;
    const auto colour = session.getMixerChannelColorId (session.getPadMixerChannelIndex (*this));
    return colour.has_value() ? *colour + 2 : 1;
}

int Pad::getColorId() const
{
    return session.getMixerChannelColorId (session.getPadMixerChannelIndex (*this)).value_or (-1);
}

// The colour is kept by the pad's mixer channel, not by the pad. Only this pad's outputs are
// posted again here.
void Pad::setColorId (int colorId)
{
    session.setMixerChannelColorId (session.getPadMixerChannelIndex (*this), colorId, true);
    refreshColorOutputs();
}

int Pad::getChannelRoute() const
{
    return session.getPadMixerChannelIndex (*this);
}

void Pad::refreshPadStateOutputs (bool force)
{
    refreshPadStateOutputs (force, content.state);
}

void Pad::refreshPadStateOutputs (bool force, bool stateShown)
{
    const int padState = padStateFor (stateShown);
    // The exchange records the new state even when the post is forced, so the next unforced call
    // compares against what was really shown last.
    if (content.padStateShown.exchange (padState) == padState && !force)
        return;
    postInteger (PadControlId::padState, padState);
    postInteger (PadControlId::padColorState, padColorStateFor (stateShown));
}

// Posts without comparing: a new colour leaves the pad state as it was, so refreshPadStateOutputs
// would return early and the colour code would stay old.
void Pad::refreshColorOutputs()
{
    postInteger (PadControlId::colorId, getColorId());
    postInteger (PadControlId::padColorState, getPadColorState());
}

void Pad::postPlayStateOutputs()
{
    const bool playingNow = content.playing;
    postLogic (PadControlId::directPlayState, playingNow);
    // Listeners live on the message thread: from elsewhere the message thread tells them later, each
    // state in turn. Those owed are told first, so that the listeners hear the states in order.
    if (!onTheMessageThread())
    {
        // Only a count is handed over, not the states. It is raised before the request, so the
        // message thread has something to find when it answers.
        playStatesOwed.fetch_add (1, std::memory_order_relaxed);
        offThreadRequests.raise();
        return;
    }
    tellListenersOwedPlayStates();
    tellListenersPlayState (playingNow);
}

// Taking the whole count with one exchange keeps a state from being told twice. With playingTold
// false and 3 owed, the listeners hear true, false, true.
void Pad::tellListenersOwedPlayStates()
{
    // A play state only changes to its opposite, so each state owed is the opposite of the one told before.
    for (int owed = playStatesOwed.exchange (0, std::memory_order_relaxed); owed > 0; --owed)
        tellListenersPlayState (!playingTold);
}

void Pad::tellListenersPlayState (bool playingNow)
{
    // Stored before the listeners run, so a play state change made from inside a callback starts
    // from the state being told now.
    playingTold = playingNow;
    notifyListeners ([this, playingNow] (Listener& l) { l.playStateChanged (this, playingNow); });
}

// Brings the state flag in line with playback and posts it if needed. The argument on is shown
// only when forced or while a start waits, and it is not written to content.state; otherwise the
// stored flag is shown.
void Pad::updateStateOutput (bool on, bool force)
{
    const bool startWaits = content.quantizePending && content.wantedPlayState == 1;
    bool changed = false;
    // The flag drops when the pad is stopped or a stop is queued: playing with state on and
    // wantedPlayState 0 pending turns it off before the sound ends. A waiting start is exempt,
    // since the pad is not playing yet and would lose its flag at once.
    if (!startWaits && content.state &&
        (!content.playing || (content.quantizePending && content.wantedPlayState == 0)))
    {
        content.state = false;
        changed = true;
    }

    const bool shown = force || startWaits ? on : content.state.load();
    if (force || startWaits || changed)
        postLogic (PadControlId::state, shown);
    refreshPadStateOutputs (false, shown);
}

// Hours appear only when there are any, and the leading field is not padded: 65 gives 1:05 and
// 3725 gives 1:02:05.
juce::String Pad::formatPlayPosition (int seconds)
{
    const int hours = seconds / 3600;
    const int minutes = (seconds % 3600) / 60;
    const int secs = seconds % 60;
    const auto twoDigits = [] (int n) { return juce::String (n).paddedLeft ('0', 2); };
    if (hours > 0)
        return juce::String (hours) + ":" + twoDigits (minutes) + ":" + twoDigits (secs);
    return juce::String (minutes) + ":" + twoDigits (secs);
}

// Progress and seeking

double Pad::getMediaProgress() const
{
    const juce::ScopedLock sl (outputLock);
    return content.mediaProgress;
}

double Pad::getBeatProgress() const
{
    const juce::ScopedLock sl (outputLock);
    return content.beatProgress;
}

// Each call restarts the 100 ms countdown, so a drag that sends many positions ends in one seek,
// to the last of them. While the timer runs, postProgressOutputs shows this target instead of the
// real position.
void Pad::setMediaProgress (double position)
{
    content.seekPosition = position;
    startTimer (seekTimer, 100);
}

void Pad::timerCallback (int timerId)
{
    if (timerId == progressTimer)
    {
        postProgressOutputs();
    }
    else if (timerId == seekTimer)
    {
        // The timers repeat until stopped, so the seek and region timers stop themselves on their
        // first tick to act once. The progress timer is left running.
        stopTimer (seekTimer);
        if (content.processor != nullptr)
            content.processor->requestSeek (content.seekPosition);
    }
    else if (timerId == regionTimer)
    {
        stopTimer (regionTimer);
        applyRegion();
    }
}

void Pad::postProgressOutputs()
{
    auto* processor = content.processor;
    if (processor == nullptr)
        return;

    const double beat = processor->getBeatProgress();
    double shownRecord = 0.0, shownBeat = beat;
    // While recording, progress moves from the beat output to the record output: a beat of 0.4
    // shows as record 0.4 and beat 0. A recording sequencer comes first and supplies its own
    // progress.
    if (auto* sequencer = content.sequencer.get(); sequencer != nullptr && sequencer->isRecording())
    {
        shownRecord = sequencer->getRecordProgress();
        shownBeat = 0.0;
    }
    else if (processor->isRecording())
    {
        shownRecord = beat;
        shownBeat = 0.0;
    }

    const double media = processor->getProgress();
    const bool seeking = isTimerRunning (seekTimer);
    const double seek = content.seekPosition;

    // Changes are noted under the lock and posted after it is released, so the getters see
    // consistent values and no listener is called with the lock held.
    bool mediaChanged = false, beatChanged = false, recordChanged = false;
    double shownMedia = 0.0, mediaProgress = 0.0;
    {
        const juce::ScopedLock sl (outputLock);
        if (progressDiffers (media, content.mediaProgress))
        {
            content.mediaProgress = media;
            mediaChanged = true;
        }
        if (progressDiffers (shownBeat, content.beatProgress))
        {
            content.beatProgress = shownBeat;
            beatChanged = true;
        }
        if (progressDiffers (shownRecord, content.recordProgress))
        {
            content.recordProgress = shownRecord;
            recordChanged = true;
        }
        mediaProgress = content.mediaProgress;
        // The stored value stays the processor's while the shown one may be the seek target: with
        // media at 0.3 and a seek to 0.8 waiting, 0.3 is stored and 0.8 posted.
        shownMedia = seeking ? seek : mediaProgress;
    }

    if (mediaChanged)
    {
        postNormal (PadControlId::mediaProgress, shownMedia);
        notifyListeners ([this, shownMedia] (Listener& l) { l.mediaProgressChanged (this, shownMedia); });
    }
    if (beatChanged)
        postNormal (PadControlId::beatProgress, seeking ? seek : shownBeat);
    if (recordChanged)
        postNormal (PadControlId::recordProgress, shownRecord);

    // Uses the real position, not the seek target, and drops fractions: 200000 ms at 0.5 gives 100
    // seconds, shown as 1:40. The text is rebuilt only when the whole second changes.
    const int seconds = static_cast<int> (processor->getLengthMs() * mediaProgress / 1000.0);
    if (seconds != content.lastPositionSeconds)
    {
        content.lastPositionSeconds = seconds;
        setStringOutput (PadControlId::playPosition, formatPlayPosition (seconds));
    }
}

// Region and envelope

void Pad::applyRegion()
{
    auto* processor = content.processor;
    if (processor == nullptr)
        return;
    auto& envelope = content.envelope;

    // In edit-loop mode the loop is the region and default envelope values replace the pad's own
    // in the processor. content.envelope is left untouched, so it can be sent again once the mode
    // ends.
    if (content.editLoopMode)
    {
        const double end = content.loopStart + content.loopLength;
        const AdsrParameters defaults;
        processor->setMediaTempo (content.mediaBeats, 0.0);
        deriveTempoFromLoop (false);
        processor->setLocalParameter (PadAudioProcessor::kStartOffset, false, content.loopStart);
        // The processor's end offset is capped at the end of the media: a start of 0.75 with a
        // length of 0.5 is sent as 1.0.
        processor->setLocalParameter (PadAudioProcessor::kEndOffset, false, std::min (end, 1.0));
        processor->setLocalParameter (PadAudioProcessor::kAttack, false, defaults.attack);
        processor->setLocalParameter (PadAudioProcessor::kDecay, false, defaults.decay);
        processor->setLocalParameter (PadAudioProcessor::kSustain, false, defaults.level);
        processor->setLocalParameter (PadAudioProcessor::kRelease, false, defaults.release);
        postNormal (PadControlId::startPosition, content.loopStart);
        postNormal (PadControlId::endPosition, end);
        if (content.calculatedBpm > 0.0)
            deriveTempoFromLoop (true);
        return;
    }

    processor->setLocalParameter (PadAudioProcessor::kStartOffset, false, envelope.start);
    processor->setLocalParameter (PadAudioProcessor::kEndOffset, false, envelope.end);
    // The offsets are sent on every call, but attack, decay, sustain and release only when a
    // reapply is due, because edit-loop mode has overwritten them.
    if (content.envelopeReapplyPending)
    {
        processor->setLocalParameter (PadAudioProcessor::kAttack, false, envelope.attack);
        processor->setLocalParameter (PadAudioProcessor::kDecay, false, envelope.decay);
        processor->setLocalParameter (PadAudioProcessor::kSustain, false, envelope.level);
        processor->setLocalParameter (PadAudioProcessor::kRelease, false, envelope.release);
        postNormal (PadControlId::startPosition, envelope.start);
        postNormal (PadControlId::endPosition, envelope.end);
    }
    // Copied before the flag is cleared, since the tempo choice below still depends on it. Without
    // a media tempo above 0 nothing is derived, and endChanged stays set for a later call.
    const bool reapplied = content.envelopeReapplyPending;
    content.envelopeReapplyPending = false;
    if (content.mediaBpm > 0.0 && reapplied)
        deriveTempoFromLoop (true);
    else if (content.mediaBpm > 0.0 && content.endChanged)
    {
        content.endChanged = false;
        deriveTempoFromLoop (false);
    }
    content.appliedEnvelope = envelope;
}

void Pad::requestEditLoopMode (bool on)
{
    // The lambda calls this method again rather than setEditLoopMode, so a run on the message
    // thread passes the same check. When the check returns false, nothing is changed here.
    if (onMessageThread ([this, on] { requestEditLoopMode (on); }))
        setEditLoopMode (on);
}

void Pad::setEditLoopMode (bool on)
{
    if (on == content.editLoopMode)
        return;
    content.editLoopMode = on;

    // Entering with a known length keeps the current tempo in calculatedBpm, which applyRegion
    // tests. Leaving, or entering without a length, marks the envelope instead; the mark is used
    // up only by applyRegion outside the mode.
    if (on && getMediaDurationMs() > 0.0)
        content.calculatedBpm = content.mediaBpm;
    else
        content.envelopeReapplyPending = true;

    // Outside edit-loop mode a reader may cover only the loop region, in it the whole media.
    if (content.mediaPath.isNotEmpty() || content.audioSubstitutePath.isNotEmpty())
        requestReader();

    if (content.processor != nullptr)
        content.processor->setLocalParameter (PadAudioProcessor::kEditLoopMode, true, on ? 1.0 : 0.0);

    // Posts the edges of the region that now counts straight away, as applyRegion is not called
    // from here.
    if (on)
    {
        postNormal (PadControlId::startPosition, content.loopStart);
        postNormal (PadControlId::endPosition, content.loopStart + content.loopLength);
    }
    else
    {
        postNormal (PadControlId::startPosition, content.envelope.start);
        postNormal (PadControlId::endPosition, content.envelope.end);
    }
    session.notifyPadChanged (this, getDisplayColumn() + 1, row + 1);
}

} // namespace torvane_engine
