/*
 * Scales audio by a target gain that control threads store in a relaxed atomic. Each block reads
 * the target once and ramps towards it from previousGain, which only processBlock touches and so
 * needs no atomic.
 */
#include "audio/GainStageAudioProcessor.h"

#include "audio/GainRamp.h"

namespace brio
{

GainStageAudioProcessor::GainStageAudioProcessor (int numChannels, float maximum, float minimum)
    : BrioAudioProcessor ("Gain", numChannels, numChannels), rangeMin (minimum), rangeMax (maximum)
{
}

void GainStageAudioProcessor::setGain (float newGain)
{
    if (gain.load (std::memory_order_relaxed) == newGain)
        return;

    gain.store (newGain, std::memory_order_relaxed);
    sendChangeMessage();
}

void GainStageAudioProcessor::setGainNormalised (float normalised)
{
    // Linear and unclamped: over a range of 0 to 2, 0.5 gives 1.
    setGain (rangeMin + (rangeMax - rangeMin) * normalised);
}

float GainStageAudioProcessor::getGainNormalised() const noexcept
{
    // The range's ends must differ, as their distance is the divisor.
    return (getGain() - rangeMin) / (rangeMax - rangeMin);
}

void GainStageAudioProcessor::getGainRange (float& minimum, float& maximum) const noexcept
{
    minimum = rangeMin;
    maximum = rangeMax;
}

void GainStageAudioProcessor::resetGain()
{
    if (getGain() != 1.0f)
        setGain (1.0f);
}

void GainStageAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const float target = getGain();
    const int n = buffer.getNumSamples();

    // Both gains must be silent: with a previous gain of 1, a target of 0 still needs its fade-out
    // block.
    if (!(target > 0.0f) && !(previousGain > 0.0f))
    {
        if (!buffer.hasBeenCleared())
            buffer.clear();
        return;
    }

    if (target == 1.0f && previousGain == 1.0f)
        return;

    if (!buffer.hasBeenCleared())
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            applyGainRamp (buffer.getWritePointer (c), n, target, previousGain);

    // Stored even when a cleared buffer skipped the ramp, so sound returning later starts at the
    // current gain.
    previousGain = target;
}

} // namespace brio
