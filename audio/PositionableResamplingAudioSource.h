#pragma once

#include "audio/LockFreeResamplingAudioSource.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace brio
{

/** Plays its input at the output sample rate through a LockFreeResamplingAudioSource, and converts
    positions between the input's (media) frames and output frames. Every position it reports or takes is
    in output frames. Configure it on the audio thread or under the session lock; it plays on the audio
    thread. */
class PositionableResamplingAudioSource : public juce::PositionableAudioSource
{
public:
    /** Resamples the input (deleted with this source when ownsInput is set), whose rate is
        sourceSampleRate; ratio 1 until prepared. Moves the input to 0. Not on the audio thread. */
    PositionableResamplingAudioSource (juce::PositionableAudioSource* input, bool ownsInput,
                                       double sourceSampleRate);

    /** Releases and deletes the resampler, then the input when owned. Not while the audio thread plays. */
    ~PositionableResamplingAudioSource() override;

    /** Sets the ratio from the source and output rates and prepares the resampler and the input for
        blocks of up to samplesPerBlockExpected output frames. Under the session lock: allocates. */
    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;

    /** Releases the resampler and the input. Under the session lock. */
    void releaseResources() override;

    /** Renders the block, also one longer than prepared. Audio thread: no lock, no allocation. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    /** Moves the input to the media frame of the output position and drops the resampler's look-ahead.
        Audio thread, or under the session lock. */
    void setNextReadPosition (juce::int64 newPosition) override;

    /** The input's position in output frames. Audio thread, or under the session lock. */
    juce::int64 getNextReadPosition() const override;

    /** The input's length in output frames. Audio thread, or under the session lock. */
    juce::int64 getTotalLength() const override;

    /** The input's looping state. Audio thread, or under the session lock. */
    bool isLooping() const override;

    /** Does nothing: looping belongs to the sources below. */
    void setLooping (bool) override {}

    /** Media frames in output frames, rounded to nearest (ties to even). Any thread that may play. */
    int toOutputFrames (int mediaFrames) const noexcept;

    /** Output frames in media frames, rounded to nearest (ties to even). Any thread that may play. */
    int toMediaFrames (int outputFrames) const noexcept;

    /** Moves to the time in seconds at the output rate; nothing before prepareToPlay. Audio thread, or
        under the session lock. */
    void setPositionSeconds (double seconds);

    /** The position in seconds at the output rate; 0 before prepareToPlay. Audio thread, or under the
        session lock. */
    double getPositionSeconds() const;

    /** Sets the resampler's ratio directly (media frames per output frame). Audio thread, or under the
        session lock. */
    void setResamplingRatio (double newRatio);

    /** The resampler's ratio. Audio thread, or under the session lock. */
    double getResamplingRatio() const noexcept;

    /** Media frames per output frame as set by prepareToPlay. Audio thread, or under the session lock. */
    double getRatio() const noexcept { return ratio; }

    /** The output rate given to prepareToPlay, 0 before. Audio thread, or under the session lock. */
    double getOutputSampleRate() const noexcept { return outputSampleRate; }

private:
    juce::PositionableAudioSource* input;
    std::unique_ptr<LockFreeResamplingAudioSource> resampler;
    double sourceSampleRate;
    double outputSampleRate = 0.0;
    bool ownsInput;
    double ratio = 1.0;
    bool resamplerHoldsInput = false;

    JUCE_DECLARE_NON_COPYABLE (PositionableResamplingAudioSource)
};

} // namespace brio
