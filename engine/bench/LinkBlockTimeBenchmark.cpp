// The network session's block timing, once a device block: the line fitted through a full window of the
// blocks' frames and clock readings, with the readings scattered as the audio thread wakes.
// Repeated runs report the mean beside the 99th percentile and the worst run.

#include "engine/graph/LinkBlockTime.h"

#include "foundation/bench/support/RunStatistics.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace
{

using bench_support::percentile99;
using bench_support::worst;

void BM_LinkBlockTimeOfAFullWindow (benchmark::State& state)
{
    ableton_link_wrapper::BlockTimeFilter filter;
    std::int64_t frame = 0;
    std::uint32_t scatter = 1;
    const auto readingAt = [&]
    {
        scatter = scatter * 1664525u + 1013904223u;
        return std::chrono::microseconds (1'000'000'000 + frame * 1'000'000 / 48000 + (scatter >> 25));
    };
    for (int i = 0; i < ableton_link_wrapper::BlockTimeFilter::kPoints; ++i, frame += 256)
        filter.blockTime (frame, 48000.0, readingAt());
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (filter.blockTime (frame, 48000.0, readingAt()));
        frame += 256;
    }
}

} // namespace

BENCHMARK (BM_LinkBlockTimeOfAFullWindow)
    ->Repetitions (30)
    ->ComputeStatistics ("p99", percentile99)
    ->ComputeStatistics ("worst", worst);
