#pragma once

#include "audio/LockFreeResamplingAudioSource.h"
#include "audio/ReversibleAudioSource.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace brio
{

/** The pad's transport, the last source before the pad's gain stages: starts and stops its source with
    optional short fades, applies a gain that ramps over one block when it changes, converts between the
    source's sample rate and the output rate when given a source rate, and broadcasts a change message
    whenever playback actually starts or stops. Its flags are plain fields: configure it on the audio
    thread or under the session lock that the audio thread holds for its block. */
class ReversibleAudioTransportSource : public ReversibleAudioSource, public juce::ChangeBroadcaster
{
public:
    /** The longest start or stop fade, in frames; shorter blocks fade over the whole block. */
    static constexpr int maxFadeFrames = 256;

    /** Plays the source (not owned); a source rate of 0 plays it at the output rate without a
        resampler. Message thread, or under the session lock. */
    ReversibleAudioTransportSource (juce::PositionableAudioSource* source, double sourceSampleRate);

    /** Releases the playing source and deletes the resampler; the source itself is not deleted. Not while
        the audio thread plays the transport. */
    ~ReversibleAudioTransportSource() override;

    /** Plays another source (not owned) from position 0, as the constructor does. Message thread, or under
        the session lock. */
    void setSource (juce::PositionableAudioSource* source, double sourceSampleRate);

    /** Asks for playback; the next block starts it, faded in over its first frames when fadeIn is true.
        Audio thread, or under the session lock. */
    void start (bool fadeIn);

    /** Asks playback to end; the next block is silent, apart from a fade-out of the source's sound over
        its first frames when fadeOut is true. Audio thread, or under the session lock. */
    void stop (bool fadeOut);

    /** What the owner last asked for: false once stop was called. Audio thread, or under the lock. */
    bool isPlaying() const noexcept { return playing; }

    /** The gain reached at the end of the next block. Audio thread, or under the session lock. */
    void setGain (float newGain) noexcept { gain = newGain; }

    /** Seeks to a time in milliseconds at the output rate; nothing before prepareToPlay. Audio thread,
        or under the session lock. */
    void setPositionMs (double milliseconds);

    /** The play position in milliseconds at the output rate; 0 before prepareToPlay. Audio thread, or
        under the session lock. */
    double getPositionMs() const;

    /** Prepares the resampler or the source for the output rate. Message thread, or under the lock. */
    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;

    /** Releases the playing source. Message thread, or under the session lock. */
    void releaseResources() override;

    /** Renders the block, applying start and stop fades and the gain. Audio thread: no locks,
        allocation or I/O (the change message is posted asynchronously). */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    /** Seeks to a position in output frames. Audio thread, or under the session lock. */
    void setNextReadPosition (juce::int64 newPosition) override;

    /** The source's position in output frames. Audio thread, or under the session lock. */
    juce::int64 getNextReadPosition() const override;

    /** The source's length in output frames. Audio thread, or under the session lock. */
    juce::int64 getTotalLength() const override;

    /** The source's looping state. Audio thread, or under the session lock. */
    bool isLooping() const override;

    /** Looping belongs to the sources below: does nothing. */
    void setLooping (bool) override {}

    /** The source's direction, or the transport's own without a reversible source. Audio thread, or
        under the session lock. */
    bool isReversed() const override;

    /** Hands the direction to the source and keeps it for later sources. Audio thread, or under the
        session lock. */
    void setReversed (bool shouldBeReversed) override;

private:
    double conversionFactor() const noexcept;
    void markStopped (bool nowStopped);

    juce::PositionableAudioSource* source = nullptr;
    ReversibleAudioSource* reversibleSource = nullptr; // the source when it can play backwards
    std::unique_ptr<LockFreeResamplingAudioSource> resampler;
    juce::AudioSource* masterSource = nullptr;
    float gain = 1.0f;
    float lastGain = 1.0f;
    bool playing = false;
    bool stopped = true;
    double sourceSampleRate = 0.0;
    double outputSampleRate = 0.0;
    bool fadeInOnStart = false;
    bool fadeOutOnStop = false;
    bool reversed = false;

    JUCE_DECLARE_NON_COPYABLE (ReversibleAudioTransportSource)
};

} // namespace brio
