/*
 * Scales a block by a gain that follows its goal gradually. While the two differ, each block moves
 * currentGain a fixed fraction of the way, with a linear ramp first and a constant gain after it.
 * Bypassing makes the goal 1, so it takes the same gradual path.
 */
#include "effects/GainUnit.h"

#include "dsp/VectorKernels.h"

#include <cmath>

namespace audio
{

GainUnit::GainUnit (int32_t channels) : BusUnit (channels) {}

void GainUnit::prepare (const ProcessSetup&)
{
    smoothing = 0.25;
}

int GainUnit::process (juce::AudioBuffer<float>& block)
{
    const int n = block.getNumSamples();
    const int channels = juce::jmin (numChannels, block.getNumChannels());
    const double goal =
        bypassed.load (std::memory_order_relaxed) ? 1.0 : gain.load (std::memory_order_relaxed);

    if (goal == currentGain)
    {
        if (currentGain == 1.0 || block.hasBeenCleared())
            return 0;
        for (int c = 0; c < channels; ++c)
            brx::multiplyByConstant32f (block.getWritePointer (c), static_cast<float> (currentGain),
                                        static_cast<size_t> (n));
        return 0;
    }

    const double diff = goal - currentGain;
    // With 512 samples, a gain of 1 and a goal of 0, next is 0.75 and d is 128: 128 samples ramp
    // and 384 are held at 0.75. The following block reaches 0.5625 with a ramp of 96.
    const double next = currentGain + diff * smoothing;
    // The ramp is as long as the distance it covers allows, never longer than the block.
    const int d =
        static_cast<int> (juce::jmin (static_cast<double> (n), std::trunc (smoothing * std::abs (diff) * n)));
    const int r = n - d;
    const auto start = static_cast<float> (currentGain);
    const auto end = static_cast<float> (next);

    // A block known to be silent stays silent whatever it is scaled by.
    if (!block.hasBeenCleared())
    {
        for (int c = 0; c < channels; ++c)
        {
            float* samples = block.getWritePointer (c);
            if (d > 0)
            {
                // The gains differ as doubles but can round to the same float.
                if (start == end)
                {
                    if (start == 0.0f)
                        brx::zero32f (samples, static_cast<size_t> (d));
                    else if (start != 1.0f)
                        brx::multiplyByConstant32f (samples, start, static_cast<size_t> (d));
                }
                else
                {
                    const float step = (end - start) / static_cast<float> (d);
                    float factor = start;
                    for (int j = 0; j < d; ++j)
                    {
                        samples[j] *= factor;
                        factor += step;
                    }
                }
            }
            // When the distance is too small for a ramp of even one sample, d is 0 and the whole
            // block takes the new gain.
            if (r > 0 && end != 1.0f)
            {
                if (end == 0.0f)
                    brx::zero32f (samples + d, static_cast<size_t> (r));
                else
                    brx::multiplyByConstant32f (samples + d, end, static_cast<size_t> (r));
            }
        }
    }

    // This also happens for a silent block, so the gain keeps moving towards its goal.
    currentGain = next;
    return 0;
}

} // namespace audio
