#pragma once

#include "audio/BrioAudioProcessor.h"

#include <atomic>

namespace brio
{

/** Scales every channel in place by a gain reached with a one-block ramp ("Gain"). The gain is set on control
    threads (a relaxed atomic) and picked up at the next block. */
class GainStageAudioProcessor : public BrioAudioProcessor
{
public:
    /** A stage of numChannels channels whose normalised range maps 0..1 onto rangeMin..rangeMax (maximum
        first). Message thread. */
    GainStageAudioProcessor (int numChannels, float rangeMax, float rangeMin);

    /** Sets the target gain; a different value (NaN counts as different) sends a change message. Any thread.
     */
    void setGain (float newGain);

    /** Sets the gain from 0..1 over the range. Any thread. */
    void setGainNormalised (float normalised);

    /** The gain as 0..1 over the range. Any thread. */
    float getGainNormalised() const noexcept;

    /** The range's ends. Any thread. */
    void getGainRange (float& minimum, float& maximum) const noexcept;

    /** Back to unity; a change message when the gain was not 1. Any thread. */
    void resetGain();

    /** The target gain. Any thread. */
    float getGain() const noexcept { return gain.load (std::memory_order_relaxed); }

    void prepareToPlay (double, int) override {}
    void releaseResources() override {}

    /** Applies the gain to every channel. Audio thread: no locks or allocation. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

private:
    std::atomic<float> gain{1.0f};
    float previousGain = 1.0f;
    const float rangeMin;
    const float rangeMax;
};

} // namespace brio
