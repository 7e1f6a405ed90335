// One 512-frame stereo block through a unit effect, bypassed (the unit runs on a copy in the bypass
// scratch) and active (in place); the difference is the bypass copy's cost. Also the ring's write and
// read throughput in 512-frame stereo blocks.

#include "effects/BypassScratch.h"
#include "effects/RingBuffer.h"
#include "effects/tests/support/TestUnits.h"

#include "effects/bench/support/BlockTimes.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr int kUnitBlock = 512;

void unitFxBlock (benchmark::State& state, bool bypassed)
{
    fx::prepareBypassScratch (kUnitBlock);
    core::Ref<fx_test::GainTestFx> effect (new fx_test::GainTestFx());
    effect->unit->gain = 1.0f;
    effect->prepare ({48000.0, kUnitBlock});
    effect->setBypassed (bypassed);
    juce::AudioBuffer<float> block (2, kUnitBlock);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kUnitBlock; ++i)
            block.setSample (c, i, 0.25f);

    fx_bench::BlockTimes times;
    for (auto _ : state)
    {
        times.run ([&] { effect->process (block); });
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    times.report (state);
    effect->release();
    fx::releaseBypassScratch();
}

void BM_UnitFxActive (benchmark::State& state)
{
    unitFxBlock (state, false);
}

void BM_UnitFxBypassed (benchmark::State& state)
{
    unitFxBlock (state, true);
}

void BM_RingWriteRead (benchmark::State& state)
{
    audio::RingBuffer<float> ring;
    ring.allocate (2, 8192);
    juce::AudioBuffer<float> block (2, kUnitBlock);
    block.clear();
    juce::AudioBuffer<float> out (2, kUnitBlock);
    for (auto _ : state)
    {
        ring.write (block.getArrayOfReadPointers(), kUnitBlock);
        ring.read (out.getArrayOfWritePointers(), kUnitBlock, true);
        benchmark::DoNotOptimize (out.getReadPointer (0));
    }
    state.SetItemsProcessed (state.iterations() * kUnitBlock * 2);
}

} // namespace

BENCHMARK (BM_UnitFxActive);
BENCHMARK (BM_UnitFxBypassed);
BENCHMARK (BM_RingWriteRead);
