#pragma once

#include "foundation/bench/support/CountingOperatorNew.h"
#include "foundation/bench/support/RunStatistics.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace midi_bench
{

/** Runs the step the given number of times with a rising step number, timing each run, then reports the
    99th percentile and the worst run in nanoseconds and the heap allocations per step made on this
    thread. */
template <typename Step> void timeSteps (benchmark::State& state, int timed, Step&& step)
{
    std::vector<double> times;
    times.reserve (static_cast<size_t> (timed));
    const auto allocationsBefore = bench_support::threadAllocations();
    for (int i = 0; i < timed; ++i)
    {
        const auto started = std::chrono::steady_clock::now();
        step (i);
        times.push_back (
            std::chrono::duration<double, std::nano> (std::chrono::steady_clock::now() - started).count());
    }
    state.counters["p99_ns"] = bench_support::percentile99 (times);
    state.counters["worst_ns"] = bench_support::worst (times);
    state.counters["allocs_per_step"] =
        double (bench_support::threadAllocations() - allocationsBefore) / timed;
}

} // namespace midi_bench
