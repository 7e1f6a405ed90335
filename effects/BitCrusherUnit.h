#pragma once

#include "effects/BitCrusher.h"
#include "effects/BusUnit.h"
#include "effects/ChannelsBuffer.h"
#include "effects/FilterSet.h"
#include "effects/IIRShelfDesc.h"
#include "effects/ProcessBuffer.h"

#include <atomic>

namespace audio
{

/** Filters the signal with a high shelf tuned to the reduced rate, holds and quantises it, and mixes
    the result with the dry signal. Setters store from any thread; the filter follows at the next block. */
class BitCrusherUnit final : public BusUnit
{
public:
    /** 8 bits at 4000 Hz, mix 0.5, shelf Q 0.5 and gain 1. Main thread; allocates. */
    explicit BitCrusherUnit (int32_t channels);

    void setMix (double value) noexcept { mix.store (value, std::memory_order_relaxed); }
    double getMix() const noexcept { return mix.load (std::memory_order_relaxed); }
    void setFilterQ (double value) noexcept;
    double getFilterQ() const noexcept { return filterQ.load (std::memory_order_relaxed); }
    void setFilterGain (double value) noexcept;
    double getFilterGain() const noexcept { return filterGain.load (std::memory_order_relaxed); }
    /** The reduced rate in Hz; the shelf follows it at the next block. Any thread. */
    void setRate (double hz) noexcept;
    double getRate() const noexcept { return crusher.getRate(); }
    void setBits (int value) noexcept { crusher.setBits (value); }
    int getBits() const noexcept { return crusher.getBits(); }

    void prepare (const ProcessSetup& setup) override;
    /** mix × crush (shelf (x)) + (1 − mix) × x, in pieces of the prepared block size; before prepare
        the block passes. Audio thread: no locks, allocation or I/O. */
    int process (juce::AudioBuffer<float>& block) override;
    void release() override;

    /** The crusher. */
    const BitCrusher& getCrusher() const noexcept { return crusher; }

private:
    std::atomic<double> mix{0.5};
    std::atomic<double> filterQ{0.5};
    std::atomic<double> filterGain{1.0};
    ChannelsBuffer<float> dry;
    ProcessBuffer<float> view;
    brx::IIRShelfDesc desc;
    std::unique_ptr<FilterSet> filters;
    BitCrusher crusher;
    double sampleRate = 0.0;
    std::atomic<bool> dirty{true};

    void processPiece (juce::AudioBuffer<float>& block) noexcept;
};

} // namespace audio
