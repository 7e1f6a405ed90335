/*
 * Turns one balance value into two channel gains and ramps each channel to its gain. setBalance
 * stores the gains in relaxed atomics, and processBlock loads them once per block, keeping the
 * last ones in plain fields as the next ramp's start.
 */
#include "audio/BalanceAudioProcessor.h"

#include "audio/GainRamp.h"

namespace brio
{

BalanceAudioProcessor::BalanceAudioProcessor() : BrioAudioProcessor ("Balance", 2, 2) {}

void BalanceAudioProcessor::setBalance (float x)
{
    if (x == getBalance())
        return;

    // A balance of 0.25 gives left 1 and right 0.5. NaN matches none of the cases, so both gains
    // stay 0.
    float left = 0.0f, right = 0.0f; // NaN
    if (x == 0.5f)
        left = right = 1.0f;
    else if (x < 0.5f)
        left = 1.0f, right = 2.0f * x;
    else if (x > 0.5f)
        left = 2.0f - 2.0f * x, right = 1.0f;

    leftGain.store (left, std::memory_order_relaxed);
    rightGain.store (right, std::memory_order_relaxed);
    balanceValue.store (x, std::memory_order_relaxed);
    sendChangeMessage();
}

void BalanceAudioProcessor::getGains (float& left, float& right) const noexcept
{
    left = leftGain.load (std::memory_order_relaxed);
    right = rightGain.load (std::memory_order_relaxed);
}

void BalanceAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const float targets[2] = {leftGain.load (std::memory_order_relaxed),
                              rightGain.load (std::memory_order_relaxed)};
    float* previous[2] = {&previousLeftGain, &previousRightGain};
    const int channels = std::min (2, buffer.getNumChannels());

    for (int c = 0; c < 2; ++c)
    {
        // Both ends must be 1: a channel returning to unity still needs its ramp.
        const bool unity = targets[c] == 1.0f && *previous[c] == 1.0f;
        if (c < channels && !unity && !buffer.hasBeenCleared())
            applyGainRamp (buffer.getWritePointer (c), buffer.getNumSamples(), targets[c], *previous[c]);
        *previous[c] = targets[c];
    }
}

} // namespace brio
