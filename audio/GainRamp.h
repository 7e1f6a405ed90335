#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace brio
{

/** The gain rule of the gain, volume and balance stages for one channel of n samples: a target that differs
    from the previous gain is reached by a linear ramp over the block (sample k × previous + k·(target −
    previous)/n); an unchanged gain other than 1 multiplies the channel (0 clears it); unity leaves it alone.
    Audio thread: no locks or allocation. */
inline void applyGainRamp (float* data, int n, float target, float previous) noexcept
{
    if (n <= 0)
        return;

    if (target != previous)
    {
        const float step = (target - previous) / static_cast<float> (n);
        for (int k = 0; k < n; ++k)
            data[k] *= previous + static_cast<float> (k) * step;
    }
    else if (target == 0.0f)
    {
        juce::FloatVectorOperations::clear (data, n);
    }
    else if (target != 1.0f)
    {
        juce::FloatVectorOperations::multiply (data, target, n);
    }
}

} // namespace brio
