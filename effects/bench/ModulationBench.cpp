// The tempo refresh the mini-effect slot makes once per block (a tempo change on an effect with four
// tempo-capable parameters) and a macro's fan-out (one Amount change through a micro modulator over a
// ten-tweak target).

#include "effects/MultiMicroModulator.h"
#include "effects/ParametersWrapper.h"
#include "effects/tests/support/TestUnits.h"

#include <benchmark/benchmark.h>

namespace
{

/** Four tempo-capable parameters of 1 to 2000 ms that swallow the values they are given. */
class FourTimesWrapper final : public fx::ParametersWrapper
{
public:
    bool hasTimeTweaks() const override { return true; }
    bool needsTweakPoller() const override { return false; }
    int getNumParameters() const override { return 4; }
    void describeParameters (std::vector<fx::ParameterDescription>& out) const override
    {
        out = {{"A", 1, 0.5}, {"B", 1, 0.5}, {"C", 1, 0.5}, {"D", 1, 0.5}};
    }
    bool getTimeRange (int, double* minMs, double* maxMs) const override
    {
        *minMs = 1.0;
        *maxMs = 2000.0;
        return true;
    }
    void setTimeValue (int, bool, double value) override { benchmark::DoNotOptimize (sink += value); }

    double sink = 0.0;
};

class FourTimesFx final : public fx::UnitFx
{
public:
    FourTimesFx() : UnitFx ("FourTimes", new fx_test::GainTestUnit(), new FourTimesWrapper()) {}

protected:
    int getNumEffectTweaks() const override { return 4; }
    const fx::TweakInfo& getEffectTweakInfo (int) const override
    {
        static const fx::TweakInfo info{"T", 1, 1, 3, 0.5, 1};
        return info;
    }
    const fx::Tweak& getEffectTweak (int index) const override { return tweakAt (index); }
    void setEffectTweak (int index, const fx::Tweak& value) override { tweakAt (index).assign (value); }
};

/** Ten numeric tweaks that store what they are given. */
class TenTweaks final : public fx::Tweakable
{
public:
    int getNumTweaks() const override { return 10; }
    const fx::TweakInfo& getTweakInfo (int) const override
    {
        static const fx::TweakInfo info{"P", 1, 0, 3, 0.0, 1};
        return info;
    }
    const fx::Tweak& getTweak (int i) const override { return values[i]; }
    void setTweak (int i, const fx::Tweak& v) override { values[i].assign (v); }

    fx::MultiTweak<1u> values[10];
};

void BM_TempoChangeOnFourTimeParameters (benchmark::State& state)
{
    core::Ref<FourTimesFx> effect (new FourTimesFx());
    double beat = 500.0;
    for (auto _ : state)
    {
        beat = beat == 500.0 ? 501.0 : 500.0;
        effect->setBeatDuration (false, beat);
    }
}

void BM_MacroAmountOverTenTweaks (benchmark::State& state)
{
    core::Ref<TenTweaks> target (new TenTweaks());
    core::Ref<fx::MultiMicroModulator<2u>> micro (new fx::MultiMicroModulator<2u> (target.get()));
    for (int i = 0; i < 10; ++i)
        micro->setTweak (1 + 10 * i + 1, fx_test::twoValues (1.0, 1.0)); // every "Active"
    double amount = 0.0;
    for (auto _ : state)
    {
        amount = amount > 0.9 ? 0.0 : amount + 0.01;
        micro->setTweak (0, fx_test::twoValues (amount, 1.0 - amount));
    }
    benchmark::DoNotOptimize (target->values[9].getValue());
}

} // namespace

BENCHMARK (BM_TempoChangeOnFourTimeParameters);
BENCHMARK (BM_MacroAmountOverTenTweaks);
