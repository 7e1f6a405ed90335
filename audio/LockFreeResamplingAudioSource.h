#pragma once

#include "audio/ResamplingLowPass.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <vector>

namespace brio
{

/** Plays its input at another rate: linear interpolation between the input's frames, with a two-pole
    low-pass filter on the input when it slows the output down and on the output when it speeds it up,
    sample for sample as juce::ResamplingAudioSource renders. Unlike that source it takes no lock and never
    allocates while it plays: its buffer is sized by prepareToPlay, and blocks that would need more are
    rendered in pieces. */
class LockFreeResamplingAudioSource : public juce::AudioSource
{
public:
    /** Resamples the input (not owned) over the given number of channels. Not on the audio thread. */
    LockFreeResamplingAudioSource (juce::AudioSource* input, int numChannels);

    /** Sets the input frames read per output frame (above 0; 1 passes the input through). Any thread. */
    void setResamplingRatio (double inputFramesPerOutputFrame) noexcept;

    /** The ratio last set. Any thread. */
    double getResamplingRatio() const noexcept { return ratio.load (std::memory_order_relaxed); }

    /** Drops the input read ahead and the filters' history. Audio thread, or while no block plays. */
    void flushBuffers() noexcept;

    /** Sizes the buffer for blocks of up to samplesPerBlockExpected output frames at the ratio set and
        prepares the input at the scaled size and rate. Not while a block plays: allocates. */
    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;

    /** Releases the input and the buffer. Not while a block plays. */
    void releaseResources() override;

    /** Renders the block from the input. Audio thread: no lock, no allocation. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

private:
    using FilterState = ResamplingLowPass::State;

    /** One block that fits the buffer. */
    void renderPiece (const juce::AudioSourceChannelInfo& info, double localRatio) noexcept;
    void createLowPass (double frequencyRatio) noexcept { lowPass.compute (frequencyRatio); }
    void applyFilter (float* samples, int count, FilterState& state) const noexcept
    {
        lowPass.apply (samples, count, state);
    }
    /** Filters the first `channels` channels of `buffer` from `start` on, two at a time where it can. */
    void applyFilters (juce::AudioBuffer<float>& buffer, int start, int count, int channels) noexcept;

    juce::AudioSource* input;
    const int numChannels;
    std::atomic<double> ratio{1.0};
    static_assert (std::atomic<double>::is_always_lock_free);
    double lastRatio = 1.0;
    juce::AudioBuffer<float> buffer;
    int bufferPos = 0;
    int sampsInBuffer = 0;
    double subSampleOffset = 0.0;
    ResamplingLowPass lowPass;
    std::vector<FilterState> filterStates;

    JUCE_DECLARE_NON_COPYABLE (LockFreeResamplingAudioSource)
};

} // namespace brio
