// The pad's media properties, sound settings, envelope and loop-region controls and tempo tools: what each
// setter changes in the pad, its processor and its rows, and what it posts back.

#include "engine/pads/Pad.h"

#include "engine/core/EngineServices.h"
#include "engine/graph/PadAudioProcessor.h"
#include "engine/import/TempoEstimate.h"
#include "engine/pads/PadSession.h"

#include "audio/BeatClock.h"
#include "library/Collection.h"
#include "library/SamplePad.h"
#include "library/SampleTrack.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace torvane_engine
{

namespace
{

    // The gap between 1.0 and the next double, used as an absolute tolerance. From 2 upwards
    // neighbouring doubles lie further apart than this, so for ordinary tempos and millisecond
    // lengths the tests with it come down to exact equality.
    constexpr double settingsTolerance = 2.220446049250313e-16;
    // Marks silence in gainTenthsDb. It has to differ from real levels such as 0 (0 dB), so that
    // the change test in setGain also notices a move into or out of silence.
    constexpr int noGainTenths = std::numeric_limits<int>::min();

    // A number as the string outputs show it: general notation, six significant digits, no trailing zeros.
    juce::String numberText (double x)
    {
        // 2.0 comes out as "2" and 1.50 as "1.5"; from a million on, general notation turns to an
        // exponent, "1e+06".
        std::ostringstream out;
        out.precision (6);
        out << x;
        return out.str();
    }

    juce::String quantizeTypeName (int type)
    {
        // Indexed by the number that clocks::quantizeTypeFromBeats returns, so the order of the
        // names is part of the contract: 0 is "1/8", 3 is "1", 9 is "none". A number outside the
        // table gives "-".
        static const char* const names[]{"1/8", "1/4", "1/2", "1", "2", "4", "8", "16", "32", "none"};
        return type >= 0 && type <= 9 ? juce::String (names[type]) : juce::String ("-");
    }

    juce::String repeatFrequencyText (int index)
    {
        // The index is the one setRepeatFrequency accepts, 0 to 9, with 0 shown as a dash. Other
        // indices give an empty text rather than a dash.
        static const char* const names[]{"-", "1/16", "1/8", "1/4", "1/2", "1", "2", "4", "8", "16"};
        return index >= 0 && index <= 9 ? juce::String (names[index]) : juce::String();
    }

    // Halves to the even neighbour.
    double roundEven (double x)
    {
        // Follows the current floating-point rounding mode, whose default sends halves to even:
        // 2.5 becomes 2 and 3.5 becomes 4.
        return std::nearbyint (x);
    }

} // namespace

// Metadata

juce::String Pad::getMediaKey() const
{
    const auto* audio = getAudioRow();
    return audio != nullptr ? audio->getKeyName() : juce::String();
}

// Takes a key name and stores the id the collection finds for it. The output is read back from the
// row, so it shows the key the row ends up with, or an empty text when the pad has no audio row.
void Pad::setMediaKey (const juce::String& keyName)
{
    auto* audio = getAudioRow();
    auto* collection = session.getServices().getLibrary();
    if (audio != nullptr && collection != nullptr)
        audio->setKeyId (collection->getKeyId (keyName), saveRowChanges);
    setStringOutput (PadControlId::mediaKey, getMediaKey());
}

int Pad::getMediaBeatsCount() const
{
    const auto* audio = getAudioRow();
    return audio != nullptr ? audio->getBeats() : 0;
}

// Stores a beat count in the pad, in its audio row and, for live, generator and picture media
// outside loop editing, in the processor. Without a track nothing is stored, but the count is
// still posted, read from the row and therefore 0 when there is none.
void Pad::setMediaBeatsCount (int beats)
{
    auto* audio = getAudioRow();
    // The row's count takes precedence over the pad's own. deriveTempoFromLoop relies on this: it
    // writes content.mediaBeats first, and the comparison with the row still finds the difference
    // that has to be saved.
    const int current = audio != nullptr ? audio->getBeats() : content.mediaBeats;
    if (beats != current && content.track != nullptr)
    {
        content.mediaBeats = beats;
        const int type = content.track->getMediaTypeId();
        const bool visual = type == liveMedia || type == generatorMedia || type == pictureMedia;
        if (visual && !content.editLoopMode && content.processor != nullptr)
            content.processor->setMediaTempo (beats, -1.0);
        if (audio != nullptr)
            audio->setBeats (beats, saveRowChanges);
    }
    postInteger (PadControlId::mediaBeatsCount, getMediaBeatsCount());
}

double Pad::getMediaBpm() const
{
    const auto* audio = getAudioRow();
    return audio != nullptr ? audio->getBpm() : 0.0;
}

void Pad::setMediaBpm (double bpm)
{
    // A NaN or infinite tempo would spread into the beat step and the beat count, so it is dropped
    // here. An unchanged tempo returns without saving or posting.
    if (!std::isfinite (bpm) || std::abs (bpm - content.mediaBpm) <= settingsTolerance)
        return;
    storeMediaBpm (bpm, content.mediaBpm);
}

// Does the work of setMediaBpm without its test for a change. deriveTempoFromLoop needs that,
// because it has already put the new tempo in content.mediaBpm, and setMediaBpm would then see no
// difference and leave the row and the outputs as they were.
void Pad::storeMediaBpm (double bpm, double previous)
{
    juce::ignoreUnused (previous);
    content.mediaBpm = bpm;
    if (auto* audio = getAudioRow())
        audio->setBpm (bpm, saveRowChanges);

    content.envelope.setSnapToBeat (bpm > 0.0 && gridKind == loopGrid);
    // Reads the tempo from the audio row, so it must come after the row has been given the new
    // one.
    updateSnapStep();

    postReal (PadControlId::mediaBpm, getMediaBpm());
    postLogic (PadControlId::doubleBpmEnabled, isDoubleBpmEnabled());
    postLogic (PadControlId::halveBpmEnabled, isHalveBpmEnabled());

    auto* processor = content.processor;
    // One beat as a fraction of the whole media: at 120 BPM a beat lasts 500 ms, which in media of
    // 8000 ms is 0.0625. Without a tempo or a processor it stays at 0.01; a length of zero gives
    // 0, and media shorter than a beat gives 1.
    float beatStep = 0.01f;
    if (bpm > 0.0 && processor != nullptr)
    {
        const double length = processor->getTotalLengthMs();
        beatStep =
            length > 0.0 ? static_cast<float> (juce::jlimit (0.0, 1.0, (60000.0 / bpm) / length)) : 0.0f;
    }
    content.envelope.setBeatStep (beatStep);

    // The beat count follows the tempo of media long enough to play once (compared in milliseconds).
    if (content.mediaDurationMs > PadAudioProcessor::kLongMediaMs)
        setMediaBeatsCount (static_cast<int> (content.mediaDurationMs / 60000.0 * bpm));

    if (processor != nullptr)
    {
        // Runs after the beat count has been updated, since content.mediaBeats goes out with the
        // tempo. While the loop is edited the processor gets a tempo of 0 here, yet the parameter
        // below still receives the validated one.
        const double tempo = TempoEstimate::validTempo (bpm);
        processor->setMediaTempo (content.mediaBeats, content.editLoopMode ? 0.0 : tempo);
        processor->setLocalParameter (PadAudioProcessor::kMediaBpm, false, tempo / 999.99);
    }
}

// Works out snapStep, the fraction of the media that one press of a position control covers in
// stepMove. PadTimeline::refreshSnapInterval does the same sum for its sliders, so a change to the
// table or the rounding belongs in both.
void Pad::updateSnapStep()
{
    static const double steps[]{0.01, 0.0625, 0.125, 0.25, 0.5};
    const int s = session.getIntSetting (kAdsrEditSnapSettingId, 1);
    const double step = steps[juce::jlimit (0, 4, s)];
    const auto* audio = getAudioRow();
    const double tempo = audio != nullptr ? audio->getBpm() : 0.0;
    snapStep = 0.01;
    if (s > 0 && tempo > 0.0 && content.processor != nullptr)
    {
        // Media of 8000 ms at 120 BPM holds 16 beats; with setting 3 the step is 0.25 beat, so
        // snapStep becomes 0.25 / 16 = 0.015625. Media of half a beat or less rounds to 0 beats
        // and keeps the 0.01 set above, which also avoids a division by zero.
        const double beats = roundEven (content.processor->getTotalLengthMs() / (60000.0 / tempo));
        if (beats > 0.0 && step < beats)
            snapStep = step / beats;
    }
}

// Sound

void Pad::setMuteAudio (bool mute)
{
    if (mute == content.muteAudio)
        return;
    content.muteAudio = mute;
    if (content.processor != nullptr)
        content.processor->setLocalParameter (PadAudioProcessor::kMute, false, mute ? 1.0 : 0.0);
    if (content.padRow != nullptr)
        content.padRow->setMuteAudio (mute ? 1 : 0, saveRowChanges);
    postLogic (PadControlId::muteAudio, mute);
}

double Pad::getGain() const
{
    // 0.5 is the neutral position: setGain turns it into a factor of 2 * 0.5 = 1, that is 0 dB.
    return content.processor != nullptr ? content.processor->getLocalParameter (PadAudioProcessor::kGain)
                                        : 0.5;
}

// Takes a fader position from 0 to 1 and turns it into three forms: the processor's parameter, a
// decibel text and the linear factor kept in the pad row.
void Pad::setGain (double value)
{
    if (!std::isfinite (value))
        return;
    double applied = juce::jlimit (0.0, 1.0, value);
    if (content.processor != nullptr)
    {
        content.processor->setLocalParameter (PadAudioProcessor::kGain, false, applied);
        // Read back, so that the text, the posted value and the row all follow what the processor
        // holds.
        applied = content.processor->getLocalParameter (PadAudioProcessor::kGain);
    }

    // Silence has no level in decibels: it is a case of its own.
    const bool silent = !(applied > 0.0);
    // The fader covers a factor of 0 to 2: 1.0 gives about 6.02 dB and 0.3 gives about -4.44 dB.
    // Rounded to tenths these are 60 and -44, shown as "6dB" and "-4.4dB".
    const float db = silent ? 0.0f : 20.0f * std::log10 (2.0f * static_cast<float> (applied));
    const int tenths = silent ? noGainTenths : static_cast<int> (roundEven (10.0 * db));
    // Small fader moves within the same tenth of a decibel leave the text alone; the position and
    // the row below are updated all the same.
    if (tenths != content.gainTenthsDb)
    {
        content.gainTenthsDb = tenths;
        setStringOutput (PadControlId::gainStringValue,
                         silent ? juce::String (juce::CharPointer_UTF8 ("-\xe2\x88\x9e"))
                                : numberText (tenths / 10.0) + "dB");
    }
    postNormal (PadControlId::gain, applied);
    // Undoing the logarithm gives the factor 2 * applied, so the row holds 1.0 for a fader at 0.5
    // and 2.0 for one at the top.
    if (content.padRow != nullptr)
        content.padRow->setGain (silent ? 0.0 : static_cast<double> (std::pow (10.0f, db / 20.0f)),
                                 saveRowChanges);
}

// Switches tempo following and, when the switch really changes and both tempos are known, converts
// the speed factor so that the pad keeps the same or the nearest possible speed. The factor means
// something different in each state: relative to the clock while following, relative to the
// media's own tempo otherwise.
void Pad::setTempoFollow (bool follow)
{
    const bool changed = follow != content.tempoFollow;
    content.tempoFollow = follow;
    if (content.processor != nullptr)
        content.processor->setTempoFollow (follow);
    if (content.padRow != nullptr)
        content.padRow->setTempoFollow (follow ? 1 : 0, saveRowChanges);
    postLogic (PadControlId::tempoFollow, follow);

    auto* clock = session.getBeatClock();
    if (!changed || !(content.mediaBpm > 0.0) || clock == nullptr ||
        !session.isFeatureEnabled ("SpeedFactor"))
        return;
    const double r = clock->getValue (0) / content.mediaBpm;
    if (!follow)
    {
        // Following ends, so the ratio of clock to media moves into the factor: with a clock of
        // 150, media of 100 and a factor of 1, the new factor is 1.5.
        setSpeedFactor (r * content.speedFactor);
    }
    else
    {
        // Following begins, and the factor has to become one of five fixed steps. With a factor of
        // 1.5 on media of 100 the wanted tempo is 150; with the clock at 150 the candidates give
        // 37.5, 75, 150, 300 and 600, so 1.0 wins. On a tie the smaller step stays, because the
        // comparison is strict.
        const double wanted = content.speedFactor * content.mediaBpm;
        double best = 1.0, bestDistance = std::numeric_limits<double>::max();
        for (const double c : {0.25, 0.5, 1.0, 2.0, 4.0})
        {
            const double distance = std::abs (c * r * content.mediaBpm - wanted);
            if (distance < bestDistance)
            {
                bestDistance = distance;
                best = c;
            }
        }
        setSpeedFactor (best);
    }
    // setSpeedFactor updates just the text, so the position of the control has to be posted
    // separately.
    postNormal (PadControlId::speedFactor, getSpeedFactor());
}

bool Pad::isTimeStretch() const
{
    return content.processor != nullptr && content.processor->isTimeStretchEnabled();
}

// Drives tempo following with the same switch. The posted state is the one the processor reports,
// which is false when there is no processor, whatever was asked for.
void Pad::setTimeStretch (bool on)
{
    setTempoFollow (on);
    if (content.padRow != nullptr)
        content.padRow->setTimeStretch (on ? 1 : 0, saveRowChanges);
    postLogic (PadControlId::timeStretch, isTimeStretch());
}

// Returns the position of the control from the conversion in PadAudioProcessor, not the factor
// itself; setSpeedFactorNormal is its counterpart and setSpeedFactor takes the plain factor.
double Pad::getSpeedFactor() const
{
    return PadAudioProcessor::valueForSpeedFactor (content.speedFactor);
}

void Pad::setSpeedFactorNormal (double value)
{
    if (!std::isfinite (value))
        return;
    // A following pad snaps to quarter positions of the control: 0.6 gives 2.4, rounded to 2, so
    // 0.5.
    if (content.tempoFollow)
        value = roundEven (value * 4.0) / 4.0;
    setSpeedFactor (PadAudioProcessor::speedFactorForValue (juce::jlimit (0.0, 1.0, value)));
    postNormal (PadControlId::speedFactor, getSpeedFactor());
}

// Limits the factor to 0.25 to 4 and passes the same limited value to the processor and the row;
// the text rounds it to two decimals. Callers that need the control to move post getSpeedFactor
// themselves.
void Pad::setSpeedFactor (double factor)
{
    if (!std::isfinite (factor))
        return;
    factor = juce::jlimit (0.25, 4.0, factor);
    content.speedFactor = factor;
    if (content.processor != nullptr)
        content.processor->setSpeedFactor (factor);
    if (content.padRow != nullptr)
        content.padRow->setSpeedFactor (factor, saveRowChanges);
    setStringOutput (PadControlId::speedFactorValue, numberText (roundEven (100.0 * factor) / 100.0));
}

double Pad::getPanning() const
{
    return content.processor != nullptr ? content.processor->getLocalParameter (PadAudioProcessor::kPan)
                                        : 0.5;
}

void Pad::setPanning (double value)
{
    if (!std::isfinite (value))
        return;
    if (content.processor != nullptr)
        content.processor->setLocalParameter (PadAudioProcessor::kPan, false, value);
    // With a processor its own reading is posted and saved; without one the value goes out as it
    // came.
    const double stored = content.processor != nullptr ? getPanning() : value;
    postNormal (PadControlId::panning, stored);
    if (content.padRow != nullptr)
        content.padRow->setPan (stored, saveRowChanges);
}

bool Pad::isReverse() const
{
    return content.processor != nullptr &&
           content.processor->getLocalParameter (PadAudioProcessor::kReverse) >= 0.5;
}

// Needs a processor: without one even the row is left alone. The state is read back after the
// change, so the output and the row agree with what is played, and the session is told of the pad
// by one-based column and row.
void Pad::applyReverse (bool on)
{
    if (content.processor == nullptr || isReverse() == on)
        return;
    content.processor->setLocalParameter (PadAudioProcessor::kReverse, false, on ? 1.0 : 0.0);
    const bool reversed = isReverse();
    postLogic (PadControlId::reverse, reversed);
    if (content.padRow != nullptr)
        content.padRow->setReverse (reversed ? 1 : 0, saveRowChanges);
    session.notifyPadChanged (this, getDisplayColumn() + 1, row + 1);
}

// The parameter holds the index in tenths as a float, which may lie just under the true value:
// 0.7f times 10 is about 6.9999999 and would be cut to 6. The small addition lifts it over 7
// before the cut.
int Pad::getRepeatFrequency() const
{
    return content.processor != nullptr
               ? static_cast<int> (
                     content.processor->getLocalParameter (PadAudioProcessor::kRepeatFreq) * 10.0 + 1.0e-6)
               : 0;
}

// An index outside 0 to 9 is ignored without a post. The others are stored as tenths, which
// getRepeatFrequency turns back into an index.
void Pad::setRepeatFrequency (int index)
{
    if (index < 0 || index > 9)
        return;
    const float value = static_cast<float> (index) / 10.0f;
    if (content.processor != nullptr)
        content.processor->setLocalParameter (PadAudioProcessor::kRepeatFreq, false, value);
    if (content.padRow != nullptr)
        content.padRow->setRepeat (value, saveRowChanges);
    setStringOutput (PadControlId::repeatFrequencyString, repeatFrequencyText (index));
    postInteger (PadControlId::repeatFrequency, content.processor != nullptr ? getRepeatFrequency() : index);
}

// Turns the processor's pitch ratio back into semitones by a logarithm to the base of one
// semitone, the twelfth root of 2. Rounding is needed because the logarithm of a ratio such as
// 1.4983 gives 7 just approximately. Ratios below 1 go through their reciprocal, and zero or less
// counts as no transposition.
int Pad::getTranspose() const
{
    constexpr double base = 1.0594630943592953;
    const double ratio = content.processor != nullptr ? content.processor->getTransposeRatio() : 1.0;
    if (ratio > 1.0)
        return static_cast<int> (roundEven (std::log (ratio) / std::log (base)));
    if (ratio < 1.0 && ratio > 0.0)
        return -static_cast<int> (roundEven (std::log (1.0 / ratio) / std::log (base)));
    return 0;
}

// Limits the shift to one octave either way, so the ratio runs from 0.5 to 2. The processor gets
// the ratio while the row gets the semitones; the posted number is computed back from the
// processor's ratio and is 0 without a processor.
void Pad::setTranspose (int semitones)
{
    constexpr double base = 1.0594630943592953;
    semitones = juce::jlimit (-12, 12, semitones);
    double ratio = 1.0;
    if (semitones > 0)
        ratio = std::pow (base, semitones);
    else if (semitones < 0)
        ratio = 1.0 / std::pow (base, -semitones);
    if (content.processor != nullptr)
        content.processor->setTransposeRatio (ratio);
    if (content.padRow != nullptr)
        content.padRow->setPitch (semitones, saveRowChanges);
    postInteger (PadControlId::transpose, getTranspose());
}

// Quantize, recording and replay

double Pad::getQuantizeValue() const
{
    // -1 means that the pack's quantize applies; a pad without a processor or media source reports
    // the same. 0 means no quantize, and a positive number is the grid unit in beats.
    if (content.usePackQuantize || content.processor == nullptr ||
        content.processor->getMediaSource() == nullptr)
        return -1.0;
    if (content.ownQuantizeOn &&
        content.ownQuantizeType <= clocks::toNumber (clocks::QuantizeType::thirtyTwoBeats))
        return clocks::gridUnitBeats (content.ownQuantizeType);
    return 0.0;
}

void Pad::setQuantizeValue (double beats)
{
    if (!std::isfinite (beats))
        return;
    // Drum pads store 0 whatever was asked for, so a negative value does not make them follow the
    // pack.
    const double stored = gridKind == drumGrid ? 0.0 : beats;
    const bool wasPack = content.usePackQuantize;
    content.usePackQuantize = stored < 0.0;
    if (content.padRow != nullptr)
        content.padRow->setQuantize (stored, saveRowChanges);

    // A pad that follows the pack takes its type from the pack's current quantize, so
    // ownQuantizeType holds the type in force, not necessarily one chosen for this pad.
    const int type =
        clocks::quantizeTypeFromBeats (content.usePackQuantize ? session.getPackQuantize() : stored);
    const bool on = type != clocks::toNumber (clocks::QuantizeType::none);
    const bool changed = on != content.ownQuantizeOn || type != content.ownQuantizeType;
    content.ownQuantizeOn = on;
    content.ownQuantizeType = type;
    // Switching between the pack's quantize and an own one of the same length changes the shown name.
    if (!changed && wasPack == content.usePackQuantize &&
        getStringOutput (PadControlId::quantizeValueString).isNotEmpty())
        return;

    if (content.processor != nullptr)
        content.processor->setRepeatQuantizeType (type);
    postReal (PadControlId::quantizeValue, beats);
    setStringOutput (PadControlId::quantizeValueString,
                     beats == -1.0  ? juce::String ("GLOBAL")
                     : beats == 0.0 ? juce::String ("-")
                                    : quantizeTypeName (clocks::quantizeTypeFromBeats (beats)));
}

juce::String Pad::getQuantizeValueString() const
{
    return getStringOutput (PadControlId::quantizeValueString);
}

void Pad::setOverdub (bool on)
{
    content.overdub = on;
    postLogic (PadControlId::overdub, on);
    // Overdubbing ties the record length to the media's beats, so the present index is run through
    // setRecordLength again.
    if (on && content.mediaBeats > 0)
        setRecordLength (content.recordLengthIndex);
}

// Chooses the record length by an index from 5 to 9, standing for 1, 2, 4, 8 and 16 beats. While
// overdubbing on media with exactly one of those counts, the requested index is overridden: media
// of 8 beats gives 8 beats.
void Pad::setRecordLength (int index)
{
    int chosen = -1;
    if (content.overdub && content.mediaBeats > 0)
    {
        static const int beatCounts[]{1, 2, 4, 8, 16};
        for (int i = 0; i < 5; ++i)
            if (content.mediaBeats == beatCounts[i])
                chosen = 5 + i;
    }
    // Other indices are brought into the range 5 to 9, which also keeps the shift below from being
    // negative: index 7 gives 1 << 2 = 4 beats.
    if (chosen < 0)
        chosen = index > 8 ? 9 : (index < 6 ? 5 : index);
    content.recordLengthIndex = chosen;
    content.recordLengthBeats = 1 << (chosen - 5);
    setStringOutput (PadControlId::recordLengthString, juce::String (content.recordLengthBeats));
    postInteger (PadControlId::recordLength, chosen);
}

double Pad::getReplaySequenceQuantizeValue() const
{
    if (content.replayQuantizeFollowsSession || content.sequencer == nullptr)
        return -1.0;
    return content.sequencer->getQuantize();
}

// A negative value hands the sequencer the pack's drum quantize but is saved in the row as it is,
// so the row keeps the choice to follow rather than the length of the moment.
void Pad::setReplaySequenceQuantizeValue (double beats)
{
    if (!std::isfinite (beats))
        return;
    content.replayQuantizeFollowsSession = beats < 0.0;
    if (content.sequencer != nullptr)
        content.sequencer->setQuantize (beats < 0.0 ? session.getPackDrumQuantize() : beats);
    if (content.padRow != nullptr)
        content.padRow->setReplaySequenceQuantize (beats, saveRowChanges);
    postReal (PadControlId::replaySequenceQuantizeValue, getReplaySequenceQuantizeValue());
}

// Mixer channel (drum pads)

int Pad::getMixerChannelControl() const
{
    return session.getPadMixerChannelIndex (*this);
}

void Pad::setMixerChannelControl (int channel)
{
    if (gridKind != drumGrid)
        return;
    // Without the feature the control acts as a switch between two states: a negative channel
    // becomes 0 and any other becomes -1.
    if (!session.isFeatureEnabled ("Drumming"))
        channel = channel < 0 ? 0 : -1;
    else
        channel = juce::jlimit (0, session.isFeatureEnabled ("Selkirt") ? 7 : 9, channel);
    // Routing comes before applyMixerChannel, which posts the channel index that the session
    // reports for this pad.
    session.routeDrumPad (*this, channel);
    if (content.padRow != nullptr)
    {
        content.padRow->setMixerChannel (channel, saveRowChanges);
        if (saveRowChanges)
            content.padRow->saveNow();
    }
    applyMixerChannel (channel);
}

void Pad::applyMixerChannel (int channel)
{
    if (channel == content.mixerChannel)
        return;
    content.mixerChannel = channel;
    postInteger (PadControlId::colorId, getColorId());
    postInteger (PadControlId::mixerChannel, session.getPadMixerChannelIndex (*this));
    postInteger (PadControlId::padColorState, getPadColorState());
}

// Tempo tools

void Pad::dropBpm()
{
    // Cleared along with the media tempo, because deriveTempoFromLoop fills calculatedBpm just
    // when it is 0.
    content.calculatedBpm = 0.0;
    setMediaBpm (0.0);
    setMediaBeatsCount (0);
    // With the tempos at 0 and no force no estimate is made; the call stores and posts the cleared
    // state.
    deriveTempoFromLoop (false);
}

void Pad::calcBpm()
{
    if (content.mediaBpm == 0.0)
        deriveTempoFromLoop (true);
}

void Pad::toggleBpm()
{
    if (content.mediaBpm == 0.0)
        calcBpm();
    else
        dropBpm();
}

// Doubling is offered up to 150 BPM and 16 beats, halving from 100 BPM and 2 beats, which keeps
// the results within 50 to 300 BPM.
bool Pad::isDoubleBpmEnabled() const
{
    return content.mediaBpm > 0.0 && 2.0 * content.mediaBpm <= 300.0 && content.mediaBeats <= 16;
}

bool Pad::isHalveBpmEnabled() const
{
    return content.mediaBpm > 0.0 && content.mediaBpm / 2.0 >= 50.0 && content.mediaBeats > 1;
}

void Pad::doubleBpm()
{
    if (!isDoubleBpmEnabled())
        return;
    if (2.0 * content.mediaBpm < 300.0)
    {
        // Through the setters, so that the new tempo reaches the row and the outputs.
        const double bpm = 2.0 * content.mediaBpm;
        content.calculatedBpm = bpm;
        // The beats change before the tempo is stored, as storeMediaBpm sends the beat count to
        // the processor and derives the enabled states from it. Media at 75 BPM with 4 beats
        // becomes 150 BPM with 8, which is the same duration.
        setMediaBeatsCount (content.mediaBeats * 2);
        storeMediaBpm (bpm, content.mediaBpm);
    }
    deriveTempoFromLoop (false);
}

void Pad::halveBpm()
{
    if (!(content.mediaBpm > 0.0 && content.mediaBpm / 2.0 >= 50.0 && content.mediaBeats >= 2))
        return;
    if (content.mediaBpm / 2.0 > 50.0)
    {
        const double bpm = content.mediaBpm / 2.0;
        content.calculatedBpm = bpm;
        // Integer division, so an odd count loses its half: 5 beats become 2.
        setMediaBeatsCount (content.mediaBeats / 2);
        storeMediaBpm (bpm, content.mediaBpm);
    }
    deriveTempoFromLoop (false);
}

// Settles tempo and beats from the length of the played region. It measures the region, decides
// whether an estimate is due, and then either adopts a first tempo, fits the envelope to one beat,
// or stores the figures at hand. force asks for an estimate even when no tempo is known.
void Pad::deriveTempoFromLoop (bool force)
{
    auto* processor = content.processor;
    const bool seq = content.sequencer != nullptr && content.sequencer->hasSequence();
    double start = content.envelope.start, end = content.envelope.end;
    double tempo = content.mediaBpm;
    // While the loop is edited its region and the calculated tempo replace the envelope's start
    // and end and the media's tempo.
    if (content.editLoopMode)
    {
        start = content.loopStart;
        end = content.loopStart + content.loopLength;
        tempo = content.calculatedBpm;
    }
    int beats = content.mediaBeats;
    const double loopMs = processor != nullptr ? processor->getLengthMs() * (end - start) : 0.0;

    bool guess;
    // The same region as last time is estimated again just on request, and not at all for a pad
    // with a sequence. Without this, repeated calls would keep replacing a tempo already settled.
    if (std::abs (loopMs - content.lastLoopLengthMs) <= settingsTolerance)
    {
        guess = force && !seq;
    }
    else
    {
        content.lastLoopLengthMs = loopMs;
        guess = tempo > 0.0 || force;
    }

    // When guess is false the estimate is not called and control goes to the else branch, which
    // stores and posts the present figures.
    if (guess && !TempoEstimate::estimate (tempo, beats, loopMs / 1000.0, session.getPackBpm()))
    {
        // The guess changed nothing: an unknown tempo takes it as it is.
        if (content.mediaBpm == 0.0)
        {
            content.mediaBeats = beats;
            setMediaBeatsCount (beats);
            setMediaBpm (tempo);
            if (content.calculatedBpm == 0.0)
                content.calculatedBpm = tempo;
        }
        if (!seq)
            return;
    }
    else
    {
        if (content.mediaBpm > 0.0 && tempo < 10.0)
        {
            // No usable tempo: the envelope spans one beat of the media.
            const double length = processor != nullptr ? processor->getTotalLengthMs() : 0.0;
            if (length <= 0.0)
                return;
            // One beat as a fraction of the media, for instance 0.0625 at 120 BPM in 8000 ms. A
            // region from 0.97 would end at 1.0325, so it is moved back to 0.9375 to 1.0 and stays
            // one beat long.
            const double beat = 60000.0 / content.mediaBpm / length;
            double s = content.envelope.start, e = s + beat;
            if (e > 1.0)
            {
                e = 1.0;
                s = 1.0 - beat;
            }
            AdsrParameters fitted = content.envelope;
            fitted.start = static_cast<float> (s);
            fitted.end = static_cast<float> (e);
            content.mediaBeats = 1;
            setEnvelope (fitted);
            if (session.isPadFocused (gridKind, column, row) && row >= 0)
                session.focusPad (getDisplayColumn() + 1, row + 1);
        }
        else
        {
            content.mediaBeats = beats;
            if (content.calculatedBpm == 0.0)
                content.calculatedBpm = tempo;
            content.mediaBpm = tempo;
        }
        // Stored, saved and posted whether or not it differs from what the pad held before.
        setMediaBeatsCount (content.mediaBeats);
        storeMediaBpm (content.mediaBpm, tempo);
    }

    if (processor != nullptr)
        processor->setMediaTempo (content.mediaBeats,
                                  content.editLoopMode ? 0.0 : TempoEstimate::validTempo (content.mediaBpm));
}

// Envelope and loop region

double Pad::stepMove (double current, double requested) const
{
    double n = roundEven (current / snapStep);
    if (requested < current)
        n -= 1.0;
    else if (requested > current)
        n += 1.0;
    return juce::jlimit (0.0, 1.0, snapStep * n);
}

double Pad::getStartPosition() const
{
    return content.editLoopMode ? content.loopStart : static_cast<double> (content.envelope.start);
}

void Pad::setStartPosition (double value)
{
    if (!std::isfinite (value))
        return;
    if (content.editLoopMode)
        return setLoopStart (value);
    applyEnvelopeValue (envelopeStart, static_cast<float> (stepMove (content.envelope.start, value)), true);
}

double Pad::getEndPosition() const
{
    return content.editLoopMode ? content.loopStart + content.loopLength
                                : static_cast<double> (content.envelope.end);
}

void Pad::setEndPosition (double value)
{
    if (!std::isfinite (value))
        return;
    if (content.editLoopMode)
        return setLoopEnd (value);
    const double e = content.envelope.end, s = content.envelope.start;
    double next;
    // With a known tempo the end halves or doubles the region instead of stepping: 0.25 to 0.5
    // grows to 0.75 or shrinks to 0.375. A result shorter than one beat is refused and the end
    // stays; one beyond the media is cut to 1 below.
    if (content.mediaBpm > 0.0 && content.mediaBeats > 0)
    {
        next = value < e ? s + (e - s) * 0.5 : (value > e ? s + (e - s) * 2.0 : e);
        const double length = content.processor != nullptr ? content.processor->getTotalLengthMs() : 0.0;
        const double beat = length > 0.0 ? 60000.0 / content.mediaBpm / length : 0.0;
        if (beat > next - s)
            next = e;
    }
    else
    {
        next = stepMove (e, value);
    }
    applyEnvelopeValue (envelopeEnd, static_cast<float> (juce::jlimit (0.0, 1.0, next)), true);
}

void Pad::setAttackControl (double value)
{
    if (std::isfinite (value))
        applyEnvelopeValue (envelopeAttack, static_cast<float> (stepMove (content.envelope.attack, value)),
                            true);
}

double Pad::getDecayControl() const
{
    return content.processor != nullptr ? content.processor->getLocalParameter (PadAudioProcessor::kDecay)
                                        : static_cast<double> (content.envelope.decay);
}

void Pad::setDecayControl (double value)
{
    if (std::isfinite (value))
        applyEnvelopeValue (envelopeDecay, static_cast<float> (stepMove (content.envelope.decay, value)),
                            true);
}

// Sustain is a level, not a position in time, so it is passed on without the snap steps the other
// controls use.
void Pad::setSustainControl (double value)
{
    if (std::isfinite (value))
        applyEnvelopeValue (envelopeSustain, static_cast<float> (value), true);
}

void Pad::setReleaseControl (double value)
{
    if (std::isfinite (value))
        applyEnvelopeValue (envelopeRelease, static_cast<float> (stepMove (content.envelope.release, value)),
                            true);
}

// The common path of the envelope's six fields: set the field in the record, then pass what the
// record holds to the processor, the output and the audio row. With repair, a refused value makes
// the whole stored envelope go out again; without it, the stored field is passed on even after a
// refusal, which keeps reapplyEnvelope from calling itself without end.
void Pad::applyEnvelopeValue (int which, float value, bool repair)
{
    auto& envelope = content.envelope;
    const auto set = [&envelope] (int field, float x)
    {
        switch (field)
        {
        case envelopeStart:
            return envelope.setStart (x);
        case envelopeEnd:
            return envelope.setEnd (x);
        case envelopeAttack:
            return envelope.setAttack (x);
        case envelopeDecay:
            return envelope.setDecay (x);
        case envelopeSustain:
            return envelope.setLevel (x);
        default:
            return envelope.setRelease (x);
        }
    };

    bool accepted = set (which, value);
    if (!accepted && repair)
    {
        // The refused value is given up here, and the outputs return to the stored envelope.
        if (which != envelopeRelease)
            return reapplyEnvelope (true);
        // The release is tried again on the repaired record until it is taken (or the record settles).
        for (int attempt = 0; attempt < 4 && !accepted; ++attempt)
        {
            reapplyEnvelope (false);
            accepted = set (which, value);
        }
        if (!accepted)
            return reapplyEnvelope (true);
    }

    auto* processor = content.processor;
    // These tables are indexed by the field number, so their order must match the constants from
    // envelopeStart to envelopeRelease. Start and end have no parameter (-1); they reach the
    // processor through the region update at the end.
    const int parameter[]{-1,
                          -1,
                          PadAudioProcessor::kAttack,
                          PadAudioProcessor::kDecay,
                          PadAudioProcessor::kSustain,
                          PadAudioProcessor::kRelease};
    const float recorded[]{envelope.start, envelope.end,   envelope.attack,
                           envelope.decay, envelope.level, envelope.release};
    if (processor != nullptr && parameter[which] >= 0)
        processor->setLocalParameter (parameter[which], false, recorded[which]);

    const double decay = processor != nullptr ? processor->getLocalParameter (PadAudioProcessor::kDecay)
                                              : static_cast<double> (envelope.decay);
    // While the loop is edited, start and end show the loop region, though the row below still
    // gets the envelope's own values. Decay is shown and saved as the processor holds it.
    const double shown = which == envelopeStart   ? getStartPosition()
                         : which == envelopeEnd   ? getEndPosition()
                         : which == envelopeDecay ? decay
                                                  : static_cast<double> (recorded[which]);
    postNormal (padControlAt (PadControlId::startPosition, which), shown);

    if (auto* audio = getAudioRow())
    {
        const double written = which == envelopeDecay ? decay : static_cast<double> (recorded[which]);
        bool changed = false;
        switch (which)
        {
        case envelopeStart:
            changed = audio->setStart (written, saveRowChanges);
            break;
        case envelopeEnd:
            changed = audio->setEnd (written, saveRowChanges);
            break;
        case envelopeAttack:
            changed = audio->setAttack (written, saveRowChanges);
            break;
        case envelopeDecay:
            changed = audio->setDecay (written, saveRowChanges);
            break;
        case envelopeSustain:
            changed = audio->setSustain (written, saveRowChanges);
            break;
        default:
            changed = audio->setRelease (written, saveRowChanges);
            break;
        }
        // The session hears of the pad when the row reports a real change, so sending an unchanged
        // envelope again stays quiet.
        if (changed)
        {
            if (which == envelopeEnd)
                content.endChanged = true;
            session.notifyPadChanged (this, getDisplayColumn() + 1, row + 1);
        }
    }

    if ((which == envelopeStart || which == envelopeEnd) && processor != nullptr &&
        processor->getTotalLengthMs() > 0.0)
        scheduleRegionUpdate();
}

void Pad::reapplyEnvelope (bool withRelease)
{
    // A copy, because the setters work on content.envelope and could alter a field before its turn
    // comes.
    const AdsrParameters stored = content.envelope;
    applyEnvelopeValue (envelopeStart, stored.start, false);
    applyEnvelopeValue (envelopeEnd, stored.end, false);
    applyEnvelopeValue (envelopeAttack, stored.attack, false);
    applyEnvelopeValue (envelopeDecay, stored.decay, false);
    applyEnvelopeValue (envelopeSustain, stored.level, false);
    if (withRelease)
        applyEnvelopeValue (envelopeRelease, stored.release, false);
}

void Pad::resetAdsr()
{
    if (content.editLoopMode)
    {
        setLoopStart (0.0);
        setLoopEnd (1.0);
        return;
    }
    applyEnvelopeValue (envelopeStart, 0.0f, true);
    applyEnvelopeValue (envelopeEnd, 1.0f, true);
    applyEnvelopeValue (envelopeAttack, 0.0f, true);
    applyEnvelopeValue (envelopeDecay, 0.5f, true);
    applyEnvelopeValue (envelopeSustain, 1.0f, true);
    applyEnvelopeValue (envelopeRelease, 0.0f, true);
}

void Pad::setEnvelope (const AdsrParameters& parameters)
{
    // The new record is built from bare parameters, so the beat step is carried over by hand
    // before the fields are sent out.
    const float beatStep = content.envelope.getBeatStep();
    content.envelope = AdsrSettings (parameters);
    content.envelope.setBeatStep (beatStep);
    reapplyEnvelope (true);
}

void Pad::setLoopStart (double start)
{
    const double end = content.loopStart + content.loopLength;
    content.loopStart = std::min (start, 0.99);
    setLoopEnd (end);
    if (auto* audio = getAudioRow())
        audio->setPartialStart (content.loopStart, saveRowChanges);
    if (content.editLoopMode)
        postNormal (PadControlId::startPosition, content.loopStart);
}

// Keeps a length of at least 0.01, even for an end before the start. The region update and the
// notice to the session happen here, which setLoopStart relies on.
void Pad::setLoopEnd (double end)
{
    content.loopLength = std::max (end - content.loopStart, 0.01);
    scheduleRegionUpdate();
    session.notifyPadChanged (this, getDisplayColumn() + 1, row + 1);
    if (auto* audio = getAudioRow())
        audio->setPartialLength (content.loopLength, saveRowChanges);
    if (content.editLoopMode)
        postNormal (PadControlId::endPosition, content.loopStart + content.loopLength);
}

void Pad::setLoopRegion (double start, double end)
{
    // An unfit region is ignored as a whole, not trimmed; NaN fails these comparisons as well.
    if (start >= 0.0 && end <= 1.0 && end - start >= 0.01)
    {
        setLoopStart (start);
        setLoopEnd (end);
    }
}

double Pad::getLoopStart() const
{
    // The same test as in getLoopLength, so the two answer together: either the stored region or
    // the whole media, 0 and 1.
    const bool usable = content.loopStart >= 0.0 && content.loopLength > 0.0 && content.mediaDurationMs > 0.0;
    return usable ? content.loopStart : 0.0;
}

double Pad::getLoopLength() const
{
    const bool usable = content.loopStart >= 0.0 && content.loopLength > 0.0 && content.mediaDurationMs > 0.0;
    return usable ? content.loopLength : 1.0;
}

} // namespace torvane_engine
