#pragma once

#include "effects/BusUnit.h"
#include "effects/Lfo.h"

#include <atomic>

namespace audio
{

/** Modulates the gain of every channel with an LFO of four shapes (0 square, 1 sine, 2 triangle,
    3 sawtooth), with depth and inversion; the gain moves once per 32 frames with a linear ramp between.
    Setters store from any thread; a new shape or rate reaches the LFO at the next chunk. */
class TremoloUnit final : public BusUnit
{
public:
    /** Square at 0.5 Hz, depth 0.5. Main thread. */
    explicit TremoloUnit (int32_t channels);

    /** Selects the shape (limited to 0..3); its LFO takes the rate at the next chunk. Any thread. */
    void setShape (int newShape) noexcept;
    int getShape() const noexcept { return shape.load (std::memory_order_relaxed); }

    /** The LFO rate in Hz, applied to the current shape's LFO at the next chunk. Any thread. */
    void setRate (double hz) noexcept;
    double getRate() const noexcept { return rate.load (std::memory_order_relaxed); }

    /** The modulation depth, 0 to 1. Any thread. */
    void setDepth (double newDepth) noexcept { depth.store (newDepth, std::memory_order_relaxed); }
    double getDepth() const noexcept { return depth.load (std::memory_order_relaxed); }

    /** Whether the LFO is turned upside down. Any thread. */
    void setInverted (bool shouldInvert) noexcept
    {
        inverted.store (shouldInvert, std::memory_order_relaxed);
    }
    bool isInverted() const noexcept { return inverted.load (std::memory_order_relaxed); }

    void prepare (const ProcessSetup& setup) override;
    /** Applies the LFO's gain in 32-frame chunks. Audio thread: no locks, allocation or I/O. */
    int process (juce::AudioBuffer<float>& block) override;
    void release() override;

    /** The frequency of the LFO of a shape. Audio thread. */
    double getLfoFrequency (int forShape) const noexcept;

private:
    struct LfoSet
    {
        xfx::Lfo<double, xfx::SquareLfoGenerator<double>> square;
        xfx::Lfo<double, xfx::SineLfoGenerator<double>> sine;
        xfx::Lfo<double, xfx::TriangleLfoGenerator<double>> triangle;
        xfx::Lfo<double, xfx::SawtoothLfoGenerator<double>> sawtooth;
        double sampleRate = 0.0;
        double now = 0.0;
        double lastGain = 1.0;
    };

    std::atomic<int32_t> shape{0};
    std::atomic<double> rate{0.5};
    std::atomic<double> depth{0.5};
    std::atomic<bool> inverted{false};
    std::atomic<bool> rateChanged{true};
    LfoSet lfos;

    void applyRate() noexcept;
    double valueAt (int forShape) noexcept;
};

} // namespace audio
