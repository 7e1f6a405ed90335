#pragma once

#include "effects/ProcessBuffer.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace audio
{

/** Sample-and-hold at a reduced rate and quantisation to a number of bits, over a view of channels.
    Bits and rate are set from any thread; the rest belongs to the audio thread. */
class BitCrusher
{
public:
    /** The held values of `channels` channels, all 0, phase 0, at the stream's rate. Allocates. */
    void prepare (double streamRate, int32_t channels);

    /** Frees the held values; the rate becomes 0. */
    void release() noexcept;

    /** Holds and quantises the view's frames in place in chunks of at most 32. Audio thread. */
    void process (ProcessBuffer<float>& view) noexcept;

    void setBits (int32_t value) noexcept { bits.store (value, std::memory_order_relaxed); }
    int32_t getBits() const noexcept { return bits.load (std::memory_order_relaxed); }
    void setRate (double hz) noexcept { rate.store (hz, std::memory_order_relaxed); }
    double getRate() const noexcept { return rate.load (std::memory_order_relaxed); }

    /** The stream's rate, 0 until prepared. */
    double getSampleRate() const noexcept { return sampleRate; }

    /** The value channel c holds. */
    float getHeld (int c) const noexcept { return held[static_cast<size_t> (c)]; }

private:
    std::atomic<int32_t> bits{8};
    std::atomic<double> rate{4000.0};
    double sampleRate = 0.0;
    float phase = 0.0f;
    int32_t numChannels = 0;
    std::unique_ptr<float[]> held;
};

} // namespace audio
