#pragma once

#include "audio/Scratch.h"
#include "audio/ScratchGain.h"
#include "audio/SincInterpolator.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace brio
{

/** The streaming resampler of a scratch: pulls its input forwards from a source and turns it into output
    at the current speed, in chunks of 8 frames, each with its own ramp step, fetch and gain ramp. Stereo.
    Every buffer is allocated at construction; process never allocates. Used by one thread at a time. */
class ScratchMethod : public Scratch
{
public:
    static constexpr int kChunkFrames = 8;
    /** Frames kept behind the read position: the kernel's reach at the maximum speed, plus one. */
    static constexpr int kHistoryFrames = SincInterpolator::kZeroCrossings * (int)kMaxSpeed + 1;
    /** The most input one chunk can step over. */
    static constexpr int kMaxChunkInput = kChunkFrames * (int)kMaxSpeed;
    /** Frames of the work and history buffers. */
    static constexpr int kBufferFrames = 2 * kHistoryFrames + kMaxChunkInput;
    /** The most input frames one pull asks for, until prepare says otherwise. */
    static constexpr int kDefaultPullFrames = 2048;

    /** A method for numChannels channels; the scratch is stereo, so anything else is taken as 2. */
    explicit ScratchMethod (int numChannels = 2);
    ~ScratchMethod() override;

    /** Sets the input (not owned); when it differs from the current one and resetWhenChanged is set, the
        history is emptied. */
    void setSource (juce::AudioSource* source, bool resetWhenChanged) noexcept;

    /** Whether an input is set. */
    bool hasSource() const noexcept { return source != nullptr; }

    /** The input, or null. */
    juce::AudioSource* getSource() const noexcept { return source; }

    /** Sizes the input buffer: a pull asks the source for at most maxInputFramesPerPull frames, which
        the source must be prepared for. Not on the audio thread: allocates. */
    void prepare (int maxInputFramesPerPull);

    /** Renders frames interleaved stereo frames into out; returns the frames produced (0 without input).
        The input is pulled once per call (in a few pieces at high speeds, as the pull buffer holds),
        then stepped through in chunks of 8 frames. Audio thread: no locks or allocation. */
    virtual int process (float* out, int frames) noexcept;

    /** The input frames that numOutputSamples output frames step over at the current speed. */
    virtual int getNumInputSamples (int numOutputSamples) const noexcept;

    /** Empties the history and the work buffer and puts the read position back at the history's end. */
    virtual void reset() noexcept;

    /** Evaluates the gain curve at overrideGain instead of the speed from now on. */
    void setGainOverride (float overrideGain) noexcept
    {
        gainOverride = overrideGain;
        gainOverrideActive = true;
    }

    /** Evaluates the gain curve at the speed again. */
    void clearGainOverride() noexcept { gainOverrideActive = false; }

    /** The speed-to-gain ramp. */
    ScratchGain& getGain() noexcept { return gain; }

    /** Frames fetched from the input and not yet played past (kept ahead of the read position). */
    int getHeldLookAhead() const noexcept { return heldLookAhead; }

    /** Forgets the frames fetched ahead, keeping the history: the input was moved, and they belong to
        where it was. */
    void dropLookAhead() noexcept { heldLookAhead = 0; }

    /** The fractional history frame of the next output frame. */
    double getReadPosition() const noexcept { return readPosition; }

    /** The input frames fetched since last asked, then 0: what the input below has played, so that an
        owner can follow the input's position. A reset does not clear it. */
    int takeConsumedInputFrames() noexcept
    {
        const int frames = consumedInputFrames;
        consumedInputFrames = 0;
        return frames;
    }

private:
    /** What a chunk of frames at speed does from read position and held look-ahead. */
    struct ChunkStep
    {
        float speed = 0.0f;
        double end = 0.0;
        int endFrame = 0;
        int toFetch = 0;
        int shift = 0;
        int held = 0;
        int validFrames = 0;
    };

    static ChunkStep chunkStep (float speed, double position, int held, int frames) noexcept;
    int planPull (int frames, int& input) const noexcept;
    bool copiesThrough() const noexcept;
    void renderChunk (float* out, int frames) noexcept;

    float* workBuffer = nullptr;
    int workBufferSize = 0;
    float* historyBuffer = nullptr;
    int historyBufferSize = 0;
    SincInterpolator interpolator;
    double readPosition = kHistoryFrames;
    int heldLookAhead = 0;
    int consumedInputFrames = 0;
    int numChannels = 2;
    juce::AudioSource* source = nullptr;
    juce::AudioBuffer<float> pullBuffer;
    int pulledFrames = 0;
    int pulledUsed = 0;
    float gainOverride = 1.0f;
    bool gainOverrideActive = false;
    ScratchGain gain;

    JUCE_DECLARE_NON_COPYABLE (ScratchMethod)
};

} // namespace brio
