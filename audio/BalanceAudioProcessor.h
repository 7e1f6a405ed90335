#pragma once

#include "audio/BrioAudioProcessor.h"

#include <atomic>

namespace brio
{

/** A stereo balance ("Balance"): 0 left only, 0.5 centre, 1 right only, each channel's gain reached with a
    one-block ramp. Values are set on control threads (relaxed atomics) and picked up at the next block. */
class BalanceAudioProcessor : public BrioAudioProcessor
{
public:
    /** A centred stage of 2 channels. Message thread. */
    BalanceAudioProcessor();

    /** Sets the balance; a different value sends a change message. Any thread. */
    void setBalance (float balance);

    /** The balance. Any thread. */
    float getBalance() const noexcept { return balanceValue.load (std::memory_order_relaxed); }

    /** The target gains of channels 0 and 1. Any thread. */
    void getGains (float& left, float& right) const noexcept;

    void prepareToPlay (double, int) override {}
    void releaseResources() override {}

    /** Applies the two gains to channels 0 and 1. Audio thread: no locks or allocation. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

private:
    std::atomic<float> leftGain{1.0f};
    std::atomic<float> rightGain{1.0f};
    float previousLeftGain = 1.0f;
    float previousRightGain = 1.0f;
    std::atomic<float> balanceValue{0.5f};
};

} // namespace brio
