// Costs of the blink clocks' hot paths: handing one phase change to every element of a clock, and asking
// the refresh manager for a refresh outside a frame (one flag store). Reported per operation.

#include "foundation/vice/Blinker.h"
#include "foundation/vice/Refreshable.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace blinker_bench
{
struct Lamp final : vice::BlinkingElement
{
    void blink (bool on) override { benchmark::DoNotOptimize (lit = on); }
    bool lit = false;
};

struct Idle final : vice::Refreshable
{
    Idle() : vice::Refreshable ("Idle") {}
    void refresh (double) override {}
};
} // namespace blinker_bench

static void BM_BlinkerPhaseDelivery (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    vice::Blinker blinker (500);
    std::vector<blinker_bench::Lamp> lamps (static_cast<size_t> (state.range (0)));

    for (auto& lamp : lamps)
        blinker.addElement (&lamp);

    for (auto _ : state)
        blinker.refresh (0.0);

    for (auto& lamp : lamps)
        blinker.removeElement (&lamp);

    state.SetItemsProcessed (state.iterations() * state.range (0));
}
BENCHMARK (BM_BlinkerPhaseDelivery)->Arg (8)->Arg (64)->Arg (512);

static void BM_RefreshRequestOutsideAFrame (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    blinker_bench::Idle idle;

    for (auto _ : state)
        idle.requestRefresh();
}
BENCHMARK (BM_RefreshRequestOutsideAFrame);
