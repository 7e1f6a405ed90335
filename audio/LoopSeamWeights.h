#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace brio
{

/** Multiplies `length` samples from `offset` in every channel of the null-terminated pointer list by
    startWeight, startWeight + step, ...; a constant weight of 1 leaves the samples alone and one of 0 clears
    them. Any thread; no allocation. */
inline void weighSeamRun (float* const* channels, int offset, int length, double startWeight,
                          double step) noexcept
{
    if (length <= 0)
        return;

    for (auto* const* channel = channels; *channel != nullptr; ++channel)
    {
        auto* samples = *channel + offset;

        if (step == 0.0 && startWeight == 1.0)
            continue;

        if (step == 0.0 && startWeight == 0.0)
        {
            juce::FloatVectorOperations::clear (samples, length);
            continue;
        }

        for (int i = 0; i < length; ++i)
            samples[i] *= (float)(startWeight + step * i);
    }
}

} // namespace brio
