/*
 * Mirrors a range of samples in place, one channel at a time.
 */
#include "audio/ReverseChannels.h"

#include "dsp/VectorKernels.h"

namespace brio
{

void reverseChannels (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept
{
    // Returning before getWritePointer leaves a cleared buffer's clear flag set.
    if (numSamples < 2)
        return;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        brx::flip32f (buffer.getWritePointer (channel, startSample), numSamples);
}

} // namespace brio
