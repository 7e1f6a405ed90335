#pragma once

#include "effects/DspInstance.h"
#include "effects/InterpolatedDelay.h"
#include "effects/Lfo.h"
#include "effects/Ramp.h"

namespace xfx
{

/** The "Flanger" block: a short feedback delay swept by one of five LFOs, added to the dry signal.
    Parameters (real index): 0 "Level", 1 unused, 2 "Delay (ms)", 3 "Sweep delay", 4 "Feedback (%)",
    5 "LFO" (1 sine … 5 random), 6 "Depth (%)", 7 "Speed" (LFO period in ms). */
class FlangerBlock final : public DspInstance
{
public:
    /** The block type. */
    static const DspDescriptor& descriptor();

    /** The block type's prototype. */
    static const DspInstance& prototype();

    void describe() const override;
    DspInstance* create (int32_t rate, int32_t channelCount, float beatsPerMinute) const override;
    void setActive (int32_t on, const float* newValues) override;
    void process (float* samples, int32_t frames) noexcept override;
    void parameterChanged (int32_t index, float value) override;

    /** The delay. */
    const InterpolatedDelay& getDelay() const noexcept { return delay; }

    /** The sine LFO (every LFO runs at the same rate). */
    const Lfo<double, SineLfoGenerator<double>>& getSine() const noexcept { return sine; }

    /** The owner's clock in ms. */
    double getNow() const noexcept { return now; }

private:
    FlangerBlock();

    InterpolatedDelay delay;
    Ramp delayTime{0.0f};
    Ramp level{0.0f};
    Ramp feedbackRamp{0.0f};
    Ramp speed{5000.0f};
    Lfo<double, SineLfoGenerator<double>> sine;
    Lfo<double, TriangleLfoGenerator<double>> triangle;
    Lfo<double, SawtoothLfoGenerator<double>> sawtooth;
    Lfo<double, SquareLfoGenerator<double>> square;
    Lfo<double, RandomLfoGenerator<double>> random;
    double now = 0.0;

    void limitSweep() noexcept;
    float sweep() noexcept;
};

} // namespace xfx
