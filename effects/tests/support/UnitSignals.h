#pragma once

// Blocks for the audio-unit tests (header only).

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace fx_test
{

/** A block of `channels` × n frames, every sample v. */
inline juce::AudioBuffer<float> constantBlock (int channels, int n, float v)
{
    juce::AudioBuffer<float> block (channels, n);
    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::fill (block.getWritePointer (c), v, n);
    return block;
}

/** A block of a sine at hz (rate fs) on every channel, amplitude a, starting at frame `offset`. */
inline juce::AudioBuffer<float> sineBlock (int channels, int n, double hz, double fs, float a = 0.5f,
                                           int offset = 0)
{
    juce::AudioBuffer<float> block (channels, n);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < n; ++i)
            block.setSample (c, i, a * static_cast<float> (std::sin (2.0 * M_PI * hz * (i + offset) / fs)));
    return block;
}

/** The mean and RMS of channel c of a block. */
inline void meanAndRms (const juce::AudioBuffer<float>& block, int c, double& mean, double& rms)
{
    double sum = 0.0, squares = 0.0;
    const int n = block.getNumSamples();
    for (int i = 0; i < n; ++i)
    {
        const double v = block.getSample (c, i);
        sum += v;
        squares += v * v;
    }
    mean = sum / n;
    rms = std::sqrt (squares / n);
}

/** Lets denormal numbers through on this thread for its life, as an audio thread without flush-to-zero
    would, and puts the thread's setting back after. */
struct ScopedDenormalsAllowed
{
    ScopedDenormalsAllowed() { juce::FloatVectorOperations::disableDenormalisedNumberSupport (false); }
    ~ScopedDenormalsAllowed() { juce::FloatVectorOperations::disableDenormalisedNumberSupport (wasDisabled); }
    ScopedDenormalsAllowed (const ScopedDenormalsAllowed&) = delete;
    ScopedDenormalsAllowed& operator= (const ScopedDenormalsAllowed&) = delete;
    const bool wasDisabled = juce::FloatVectorOperations::areDenormalsDisabled();
};

} // namespace fx_test
