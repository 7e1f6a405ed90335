#pragma once

#include "effects/BusUnit.h"

#include <atomic>

namespace audio
{

/** Applies a gain to all its channels, moving from one gain to the next with a short linear ramp
    (each block covers a quarter of the remaining distance) instead of a jump. The gain and the bypass
    are set from any thread and read once per block. */
class GainUnit final : public BusUnit
{
public:
    /** At unity. Main thread. */
    explicit GainUnit (int32_t channels);

    /** The gain to move to (linear). Any thread. */
    void setGain (double newGain) noexcept { gain.store (newGain, std::memory_order_relaxed); }

    /** The gain asked for. Any thread. */
    double getGain() const noexcept { return gain.load (std::memory_order_relaxed); }

    /** When set, moves to and stays at unity whatever the gain. Any thread. */
    void setBypassed (bool shouldBeBypassed) noexcept
    {
        bypassed.store (shouldBeBypassed, std::memory_order_relaxed);
    }

    /** The gain reached at the end of the last block. Audio thread. */
    double getCurrentGain() const noexcept { return currentGain; }

    void prepare (const ProcessSetup& setup) override;
    /** Ramps from the last gain towards the goal and holds the rest of the block. Audio thread: no
        locks, allocation or I/O. */
    int process (juce::AudioBuffer<float>& block) override;
    void release() override {}

private:
    std::atomic<double> gain{1.0};
    double smoothing = 1.0;
    double currentGain = 1.0;
    std::atomic<bool> bypassed{false};
};

} // namespace audio
