#pragma once

#include "audio/AudioCursor.h"
#include "audio/ElastiqueAudioSource.h"
#include "audio/MultiWarpingFunction.h"
#include "audio/ParabolicGlide.h"
#include "audio/ReversibleAudioSourceConnector.h"
#include "audio/ScratchAudioSource.h"
#include "foundation/core/Interval.h"

#include <array>
#include <atomic>
#include <limits>
#include <memory>

namespace brio
{

class MediaSource;

/** The head of a pad's chain: plays the pad's media at the speed asked for. The speed is split by the
    warping mode into a time-stretched part (pitch kept) and a resampled part (pitch follows speed); its
    sign is the direction of play. Seeks are deferred to the next block. After every block the media
    position reached is read back through the player cursor, so that positions follow what was actually
    heard rather than what was read ahead.

    The chain, from the media up: a reversible connector to the media source, optionally the time-stretch
    source, and the scratch source, which resamples. Mode 0 (resample) plays the connector straight into
    the scratch; modes 1 (stretch) and 2 (hybrid) go through the time-stretch source, but for a pad played
    unstretched at its own pitch: such a pad plays the connector straight into the scratch and the engine
    does not run, until a speed or pitch needs it; the engine then starts at the frame after the last one
    played, so play goes on with no jump and no repeated or skipped frame. The bypass is taken where the
    chain restarts (a start, a seek, a change of mode or direction), or, while playing forwards, by one
    block that fades from the engine's output to the media under it, lined up with it.

    No lock of its own: audio calls run on the audio thread, configuration calls on the audio thread or
    under the engine's session lock, which the audio block holds. A seek may be recorded from any thread. */
class WarpingAudioSource : public ReversibleAudioSource
{
public:
    static constexpr int kResampleMode = MultiWarpingFunction::kResample;
    static constexpr int kStretchMode = MultiWarpingFunction::kStretch;
    static constexpr int kHybridMode = MultiWarpingFunction::kHybrid;
    /** The ramp time of speed changes until the owner sets one, and after a glide, in milliseconds. */
    static constexpr double kDefaultRampTimeMs = 50.0;
    /** Glide speeds are held within this magnitude. */
    static constexpr double kMaxGlideSpeed = 20.0;

    /** Builds the chain, with the time-stretch source when withTimeStretch is set. Message thread:
        allocates. */
    explicit WarpingAudioSource (bool withTimeStretch);

    /** Deletes the chain; the media source is not deleted. Not while the audio thread plays the source. */
    ~WarpingAudioSource() override;

    /** Rescales the positions to a new rate, prepares the chain and derives the ramp time. Message
        thread, or under the session lock: allocates. */
    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;

    /** Releases the chain. Message thread, or under the session lock. */
    void releaseResources() override;

    /** Renders the block at the target speed, applying a pending seek, a change of mode or direction and
        a start of play, and advances the position. Audio thread: no locks, allocation or waiting. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    /** Records a seek, applied at the next block; the last one recorded wins. Any thread. */
    void setNextReadPosition (juce::int64 newPosition) override;

    /** The pending seek's position, else the position reached. Any thread. */
    juce::int64 getNextReadPosition() const override;

    /** The media's length in output frames. Audio thread, or under the session lock. */
    juce::int64 getTotalLength() const override { return connector.getTotalLength(); }

    /** Whether the media loops. Audio thread, or under the session lock. */
    bool isLooping() const override { return connector.isLooping(); }

    /** The media's looping is switched on the media source: does nothing. */
    void setLooping (bool) override {}

    /** Whether the media plays backwards now. Audio thread, or under the session lock. */
    bool isReversed() const override { return connector.isReversed(); }

    /** Asks for the other direction: the target speed changes sign, and the direction of play follows at
        the next block. Audio thread, or under the session lock. */
    void setReversed (bool shouldBeReversed) override;

    /** Plays media (not owned; null for none) from position 0, prepared first when prepare is set; resets
        the scratch and the time-stretch engine. Under the session lock, never on the audio thread. */
    void setMediaSource (MediaSource* media, bool prepare);

    /** The media source, or null. Audio thread, or under the session lock. */
    MediaSource* getMediaSource() const noexcept { return mediaSource; }

    /** Picks kResampleMode, kStretchMode or kHybridMode from the next block on; other values are ignored.
        Audio thread, or under the session lock. */
    void setWarpMode (int mode) noexcept;

    /** The warping mode asked for. Audio thread, or under the session lock. */
    int getWarpMode() const noexcept { return warpingMode; }

    /** The playing state; a change to playing restarts the chain at the current position at the next
        block. Audio thread, or under the session lock. */
    void setPlaying (bool shouldPlay) noexcept { playing = shouldPlay; }

    /** The signed speed asked for; negative plays backwards. Audio thread, or under the session lock. */
    void setTargetSpeed (double speed) noexcept { targetSpeed = speed; }

    /** The signed speed asked for. Audio thread, or under the session lock. */
    double getTargetSpeed() const noexcept { return targetSpeed; }

    /** The pitch ratio the time-stretch engine plays at (1 unchanged), taken at the next block; without
        time-stretching it is kept and not heard. Audio thread, or under the session lock. */
    void setPitchRatio (double ratio) noexcept { pitchRatio = ratio; }

    /** The pitch ratio. Audio thread, or under the session lock. */
    double getPitchRatio() const noexcept { return pitchRatio; }

    /** The block size of the last prepareToPlay, 0 before. Audio thread, or under the session lock. */
    int getBlockSize() const noexcept { return preparedBlockSize; }

    /** The output rate of the last prepareToPlay, 0 before. Audio thread, or under the session lock. */
    double getSampleRate() const noexcept { return outputSampleRate; }

    /** Asks for speed in the direction set with setReversed. Audio thread, or under the session lock. */
    void setTargetSpeedDirected (double speed) noexcept { targetSpeed = reversed ? -speed : speed; }

    /** Sets the ramp time of speed changes; once the rate is known it is rounded to whole samples and
        handed to the scratch. Audio thread, or under the session lock. */
    void setRampTimeMs (double ms) noexcept;

    /** The ramp time as set. Audio thread, or under the session lock. */
    double getRampTimeMs() const noexcept { return rampTimeSetting; }

    /** The ramp time in use, rounded to whole samples. Audio thread, or under the session lock. */
    double getSpeedRampTimeMs() const noexcept { return speedRampTimeMs; }

    /** Records a seek in milliseconds. Any thread. */
    void setPositionMs (double ms);

    /** Asks the next block, if it plays at the media's own speed and pitch in a stretch mode (through the
        time-stretch engine or past it), to fade from what it plays into the media played straight from ms
        (where the block's first frame belongs) and to go on from there without the engine. Any other block
        forgets the request. Audio thread, before the block. */
    void requestBypassAtMs (double ms) noexcept;

    /** getNextReadPosition in milliseconds; 0 before the rate is known. Any thread. */
    double getPositionMs() const;

    /** The player cursor (not owned) before a block, null after it. Audio thread. */
    void setCursor (AudioCursor* newCursor) noexcept { cursor = newCursor; }

    /** Moves the media and the cursor to position at once, resetting the time-stretch engine when asked.
        Audio thread, or under the session lock. */
    void seekTo (juce::int64 position, bool resetStretch);

    /** Flushes the time-stretch engine and the scratch and collapses the cursor's spans. Audio thread, or
        under the session lock. */
    void reset();

    /** Starts the time-stretch engine ahead of play, at the position the next start plays from and at the
        ratios asked for, so that the start's block pays no engine start: the first call resets the engine
        there, each later one feeds it at most maxFrames frames of its start-up work (its output is kept
        for the start), until a block's worth is ready. A move, a new ratio or a new mode starts it over.
        Nothing to do for a pad that plays, resamples, plays backwards or plays unstretched. Audio thread,
        while stopped. */
    void primeStart (int maxFrames) noexcept;

    /** Keeps a second time-stretch engine, started ahead while play goes on from the input the engine took
        where its run began, so that a restart there (a pad started again at its start while it plays, or
        before a whole block stopped) pays no engine start. Without time-stretching nothing. Not the audio
        thread: allocates. */
    void enableRestartStandby()
    {
        if (timeStretch != nullptr)
            timeStretch->enableStandby();
    }

    /** The time-stretch engine's start lead in frames (see RubberBandEngine::setStartLead), from the next
        preparation on; without time-stretching nothing. Message thread. */
    void setStretchStartLead (int frames) noexcept
    {
        if (timeStretch != nullptr)
            timeStretch->setStartLead (frames);
    }

    /** Whether the engine was started ahead at this position for the next start. Audio thread, or under
        the session lock. */
    bool isPrimedAt (juce::int64 position) const noexcept
    {
        return primedAt != kNoSeek && primedAt == position;
    }

    /** Glides the speed to the target along a curve (mode 0 only) while useCurve is set; stops the scratch
        at once first when stopScratchNow is set. Audio thread, or under the session lock. */
    void startGlide (bool useCurve, bool stopScratchNow) noexcept;

    /** Ends the glide: with toZero speed changes land at once for a block before the default ramp comes
        back, otherwise the default ramp applies at once. Audio thread, or under the session lock. */
    void stopGlide (bool toZero) noexcept;

    /** Makes speed changes land at once for a block, then brings the default ramp back. Audio thread, or
        under the session lock. */
    void stopGlideRamp() noexcept;

    /** The speed applied in modes 1 and 2; in mode 0 the scratch's speed, negative backwards. Audio
        thread. */
    float getCurrentSpeed() const noexcept;

    /** The ratios in use. Audio thread. */
    const WarpRatios& getRatios() const noexcept { return ratios; }

    /** Whether mode plays speed by time-stretching alone. Any thread. */
    static bool isPureStretch (int mode, float speed) noexcept;

    /** Whether the time-stretch engine runs: in a stretch mode, unless the pad plays unstretched at its
        own pitch. Audio thread, or under the session lock. */
    bool runsStretcher() const noexcept
    {
        return timeStretch != nullptr && modeApplied != kResampleMode && !stretchBypassed;
    }

    /** Whether a stretch mode plays the media straight, past the time-stretch engine. Audio thread, or
        under the session lock. */
    bool bypassesStretcher() const noexcept
    {
        return timeStretch != nullptr && modeApplied != kResampleMode && stretchBypassed;
    }

    /** The time-stretch source, or null when built without one. */
    ElastiqueAudioSource* getTimeStretchSource() noexcept { return timeStretch.get(); }

    /** The scratch source. */
    ScratchAudioSource& getScratch() noexcept { return *scratch; }

private:
    void updateRatios (float speed, int mode) noexcept;
    bool stretchIsIdentity() const noexcept;
    void updateStretchBypass (bool chainRestarts) noexcept;
    bool canCrossFadeIntoBypass (int frames, bool atTarget) const noexcept;
    juce::int64 crossFadeIntoBypass (const juce::AudioSourceChannelInfo& info, juce::int64 reached);
    juce::int64 crossFadeIntoBypassAt (const juce::AudioSourceChannelInfo& info, juce::int64 target);
    void fadeIntoBypass (const juce::AudioSourceChannelInfo& info, int fadeOffset, juce::int64 resumed);
    int findBypassLag (const juce::AudioSourceChannelInfo& info) const noexcept;

    /** How far either side of the cursor's position the media is searched for the engine's output, and
        over how many of the block's last frames they are matched, as the engine is left. */
    static constexpr int kBypassSearchFrames = 128;
    static constexpr int kBypassMatchFrames = 256;
    void repositionChain (juce::int64 position);
    void restartChain (juce::int64 position) noexcept;
    bool restartFromStandby (juce::int64 position) noexcept;
    void noteRunStart (juce::int64 position) noexcept;
    bool runLoopIsCurrent() const noexcept;
    void resetTimeStretch() noexcept;
    void forgetReadAhead() noexcept;
    void noteRead (int frames) noexcept;
    void noteRead (int frames, double speed) noexcept;
    double hear (int playedFrames) noexcept;
    juce::int64 advancePosition (juce::int64 position);
    void deriveSpeedRampTime() noexcept;
    void renderChain (const juce::AudioSourceChannelInfo& info, int offset, int frames);
    void renderWarped (const juce::AudioSourceChannelInfo& info, bool playingChanged, juce::int64 target);
    void renderGlide (const juce::AudioSourceChannelInfo& info, bool playingChanged, bool glideJustAsked);
    void rebuildGlide (int steps);
    void renderGlideChunk (const juce::AudioSourceChannelInfo& info, int offset, int frames);
    void applyStretchRatios() noexcept;
    juce::int64 takePendingSeek() noexcept
    {
        return pendingSeek.exchange (kNoSeek, std::memory_order_acq_rel);
    }
    void updateEffectiveSpeed() noexcept;

    AudioCursor* cursor = nullptr;
    double pitchRatio = 1.0;
    int modeApplied = kHybridMode;
    float speedApplied = 1.0f;
    double speedRampTimeMs = 0.0;
    int glideStep = 1;
    std::unique_ptr<ParabolicGlide> glide;
    ReversibleAudioSourceConnector connector;
    std::unique_ptr<ElastiqueAudioSource> timeStretch;
    std::unique_ptr<ScratchAudioSource> scratch;
    float effectiveSpeed = 1.0f;
    double rampTimeSetting = kDefaultRampTimeMs;
    bool rampRestore = false;
    MediaSource* mediaSource = nullptr;
    WarpRatios ratios;
    bool reversed = false;
    double targetSpeed = 1.0;
    int warpingMode = kHybridMode;
    double outputSampleRate = 0.0;
    int preparedBlockSize = 0;
    juce::int64 readAheadFrames = 0; // read by the time-stretch engine and not heard yet
    double heardFrames = 0.0;        // the fraction of a frame heard and not yet moved over
    // What the engine read and is still to be heard, oldest first, in spans of one stretch speed: a frame
    // it plays stands for the speed its media was read at, which after a speed change is not yet the
    // speed now (the engine still holds what it read before).
    struct ReadSpan
    {
        double frames;
        double speed;
    };
    static constexpr int kMaxReadSpans = 128;
    std::array<ReadSpan, kMaxReadSpans> readSpans{};
    int firstReadSpan = 0;
    int readSpanCount = 0;
    bool stretchBypassed = false; // a stretch mode playing the media straight into the scratch
    bool glideOn = false;
    bool glideAsked = false;
    bool useCurve = false;
    bool playingSeen = false;
    bool playing = false;
    // A seek may be recorded from another thread. The pending seek is one atomic word, kNoSeek when none,
    // which the audio thread takes with an exchange: a seek is applied once, and the last one wins.
    static constexpr juce::int64 kNoSeek = std::numeric_limits<juce::int64>::min();
    std::atomic<juce::int64> pendingSeek{kNoSeek};
    std::atomic<juce::int64> currentPosition{0};
    // The engine started ahead for the next start: its position (kNoSeek when not), the ratios it was
    // started at, and whether it holds a block's worth yet.
    juce::int64 primedAt = kNoSeek;
    // Where the engine's current run began reading forwards, and its input with it (kNoSeek when not
    // known): a restart there can go on from the second engine.
    juce::int64 runStartedAt = kNoSeek;
    bool runLooping = false;
    core::Interval runLoopRange;
    // Where the next block's first frame belongs if it leaves the engine (requestBypassAtMs), or kNoSeek.
    juce::int64 bypassTarget = kNoSeek;
    float primedStretch = 1.0f;
    double primedPitch = 1.0;
    bool primeDone = false;
    bool startPrimed = false; // this block starts play from the engine started ahead
    MultiWarpingFunction multiFunction;
    juce::AudioBuffer<float> fadeBuffer; // the media under the block that fades into the bypass

    JUCE_DECLARE_NON_COPYABLE (WarpingAudioSource)
};

} // namespace brio
