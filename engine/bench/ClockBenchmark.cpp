// The work a pad asks of the clock each block (the block's advance and one previous/next grid pair), and
// the pad processor's per-block envelope rebuild (normalise, then the absolute form in samples).
// Repeated runs report the mean beside the 99th percentile and the worst run.

#include "engine/graph/BeatClock.h"
#include "engine/pads/AdsrSettings.h"

#include "foundation/bench/support/RunStatistics.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{

using bench_support::percentile99;
using bench_support::worst;

void BM_ClockAdvanceAndGridPair (benchmark::State& state)
{
    torvane_engine::BeatClock clock;
    clock.setSampleRate (48000.0);
    clock.start (0.0);
    juce::AudioBuffer<float> block (2, static_cast<int> (state.range (0)));
    int type = 0;
    for (auto _ : state)
    {
        clock.advance (block);
        benchmark::DoNotOptimize (clock.previousGridPointMs (type, 2.0));
        benchmark::DoNotOptimize (clock.nextGridPointMs (type, 2.0));
        type = (type + 1) % 10;
    }
}

void BM_EnvelopeRebuild (benchmark::State& state)
{
    torvane_engine::AdsrSettings settings (
        torvane_engine::AdsrParameters (0.1f, 0.9f, 0.05f, 0.2f, 0.7f, 0.1f));
    float length = 441000.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (settings.normalise (true));
        benchmark::DoNotOptimize (settings.toTimes (length));
        length += 1.0f;
    }
}

} // namespace

BENCHMARK (BM_ClockAdvanceAndGridPair)
    ->Arg (256)
    ->Repetitions (30)
    ->ComputeStatistics ("p99", percentile99)
    ->ComputeStatistics ("worst", worst);
BENCHMARK (BM_EnvelopeRebuild)
    ->Repetitions (30)
    ->ComputeStatistics ("p99", percentile99)
    ->ComputeStatistics ("worst", worst);
