#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace fx
{

/** True when every sample of the block is a finite number (a buffer flagged clear is). One pass over the
    block: a NaN or an infinity turns the product with 0 into NaN. Any thread; no allocation. */
inline bool hasOnlyFiniteSamples (const juce::AudioBuffer<float>& block) noexcept
{
    if (block.hasBeenCleared())
        return true;

    float probe = 0.0f;

    for (int c = 0; c < block.getNumChannels(); ++c)
    {
        const auto* samples = block.getReadPointer (c);

        for (int i = 0; i < block.getNumSamples(); ++i)
            probe += samples[i] * 0.0f;
    }

    return probe == 0.0f;
}

/** Replaces every NaN or infinite sample of the block by 0, leaving the others as they are. Any thread;
    no allocation. */
inline void silenceNonFiniteSamples (juce::AudioBuffer<float>& block) noexcept
{
    for (int c = 0; c < block.getNumChannels(); ++c)
    {
        auto* samples = block.getWritePointer (c);

        for (int i = 0; i < block.getNumSamples(); ++i)
            if (!std::isfinite (samples[i]))
                samples[i] = 0.0f;
    }
}

} // namespace fx
