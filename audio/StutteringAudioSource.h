#pragma once

#include "audio/ForwardingReversibleAudioSource.h"

namespace brio
{

/** Repeats a short slice of its input, captured at the cue position, for as long as stutter is on, and
    is transparent otherwise. The slice is faded at both ends so its repeats do not click. A slice of
    length 0 plays silence. Configure it under the session lock; it plays on the audio thread. */
class StutteringAudioSource : public ForwardingReversibleAudioSource
{
public:
    /** The slice length it starts with: 70 ms at 44,100 Hz. */
    static constexpr int initialSliceLength = 3087;

    /** Stutters the input, deleting it on destruction when ownsInput is true. Not on the audio thread:
        allocates the slice. */
    StutteringAudioSource (ReversibleAudioSource* input, bool ownsInput);

    /** Deletes the input when owned. Not while the audio thread plays this source. */
    ~StutteringAudioSource() override;

    /** Replaces the input, preparing it when this source is prepared; the old one is deleted when it was
        owned. Under the session lock, not on the audio thread. */
    void setInput (ReversibleAudioSource* newInput, bool ownsNewInput);

    /** Sets the slice to 70 ms at the present rate. Under the session lock: allocates. */
    void resetSliceLength();

    /** Sets the slice length in frames; a negative length counts as 0. Under the session lock. */
    void setSliceLength (int frames);

    /** Sets the slice length in milliseconds at the present rate. Under the session lock. */
    void setSliceLengthMs (double milliseconds);

    /** The slice length in milliseconds at the present rate. Audio thread, or under the session lock. */
    double getSliceLengthMs() const noexcept;

    /** Starts repeating a slice captured at the cue position from the next block on. Audio thread, or
        under the session lock. */
    void startStuttering() noexcept;

    /** Plays the input again from the next block on. Audio thread, or under the session lock. */
    void stopStuttering() noexcept { stuttering = false; }

    /** True while stutter is on. Audio thread, or under the session lock. */
    bool isStuttering() const noexcept { return stuttering; }

    /** Where the present slice was captured. Audio thread, or under the session lock. */
    juce::int64 getCapturePosition() const noexcept { return capturePosition; }

    /** Prepares the input and rescales the slice to the new rate. Under the session lock: allocates. */
    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;

    /** Releases the input. Under the session lock. */
    void releaseResources() override;

    /** Plays the input, or the slice while stuttering. Audio thread: no locks or allocation. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    /** Moves the input and the cue point; the next block captures a new slice there. Audio thread, or
        under the session lock. */
    void setNextReadPosition (juce::int64 newPosition) override;

    /** The cue position while stuttering, else the input's. Audio thread, or under the session lock. */
    juce::int64 getNextReadPosition() const override;

    /** True while stuttering, else the input's answer. Audio thread, or under the session lock. */
    bool isLooping() const override;

private:
    ReversibleAudioSource* getForwardedSource() const noexcept override { return input; }
    void resizeSlice (int frames, bool keepContent);
    void captureSlice();
    void playSlice (const juce::AudioSourceChannelInfo& info) noexcept;

    ReversibleAudioSource* input;
    bool ownsInput;
    bool stuttering = false;
    int sliceLength = initialSliceLength;
    juce::int64 cuePosition = 0;
    juce::int64 capturePosition = 0;
    int playIndex = 0;
    bool prepared = false;
    double sampleRate = 44100.0;
    int blockSize = 512;
    juce::AudioBuffer<float> slice;
    bool capturePending = true;
    bool positionMoved = false;

    JUCE_DECLARE_NON_COPYABLE (StutteringAudioSource)
};

} // namespace brio
