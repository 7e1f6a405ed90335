#pragma once

#include "audio/ResamplingLowPass.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace kez
{

/** Turns stereo blocks at one rate into frames at another, fed block by block: linear interpolation with
    a second-order low-pass filter, as juce::ResamplingAudioSource does when it pulls from a source. The
    audio thread. */
class LinkResampler
{
public:
    LinkResampler() = default;

    /** Sizes the buffers for blocks of blockSize frames and clears all state. Allocates. */
    void prepare (int blockSize, double sampleRate);

    /** Input frames per output frame (not below 0). */
    void setRatio (double newRatio) noexcept { ratio = juce::jmax (0.0, newRatio); }
    double getRatio() const noexcept { return ratio; }

    /** Resamples the first numInput frames of channels 0 and 1 of input into destination, at most maxOutput
        frames; answers how many were made. Grows its buffer only when a block does not fit. */
    int process (const juce::AudioBuffer<float>& input, int numInput, juce::AudioBuffer<float>& destination,
                 int maxOutput);

private:
    using FilterState = brio::ResamplingLowPass::State;

    static constexpr int channels = 2;

    void computeFilter (double forRatio);

    int expectedBlockSize = 128;
    double sampleRate = 44100.0;
    double ratio = 1.0, filterRatio = 0.0;
    juce::AudioBuffer<float> circular{channels, 0};
    double offset = 0.0;
    int readPosition = 0;
    int buffered = 0;
    brio::ResamplingLowPass filter;
    std::array<FilterState, channels> filterStates{};
};

} // namespace kez
