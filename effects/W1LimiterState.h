#pragma once

#include "effects/W1LimiterCore.h"

#include <atomic>
#include <memory>
#include <vector>

namespace fx
{

/** What the limiter effect owns: the core, the three parameter ranges (threshold and ceiling as linear
    gains, release in seconds), the last block's deepest gain and the rate. Range values are set on
    callers' threads and read when parameters are applied; the limit amount is written by the audio
    thread and read anywhere. */
struct W1LimiterState
{
    /** One parameter's range and value. Values are read and written as relaxed atomics. */
    struct Range
    {
        double min = 0.0;
        double max = 0.0;
        double value = 0.0;

        /** The value. Any thread. */
        double get() const noexcept
        {
            return std::atomic_ref<double> (const_cast<double&> (value)).load (std::memory_order_relaxed);
        }

        /** Sets the value. Any thread. */
        void set (double v) noexcept { std::atomic_ref<double> (value).store (v, std::memory_order_relaxed); }
    };

    /** Range indexes. */
    enum : int
    {
        threshold = 0,
        ceiling = 1,
        release = 2
    };

    std::unique_ptr<W1LimiterCore> core;
    std::vector<Range> ranges;
    std::atomic<float> limitAmount{0.0f};
    std::atomic<double> sampleRate{44100.0};

    /** A new core, the three ranges at 0 dB, 0 dB and 0.2 s, applied at 44,100 Hz. Main thread. */
    W1LimiterState();

    /** Applies the range values at the current rate to the core. Any thread. */
    void applyParameters() noexcept;
};

} // namespace fx
