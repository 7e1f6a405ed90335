#pragma once

// Per-block timing for the effect benchmarks: the mean comes from Google Benchmark, the p99 and the
// worst block from the times collected here (real-time work is judged by its bad blocks).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace fx_bench
{

/** Times each block of a benchmark loop and reports "p99_ns" and "worst_ns". */
class BlockTimes
{
public:
    BlockTimes() { times.reserve (1 << 20); }

    /** Runs one block and records how long it took. */
    template <typename Block> void run (Block&& block)
    {
        const auto start = std::chrono::steady_clock::now();
        block();
        const auto end = std::chrono::steady_clock::now();
        if (times.size() < times.capacity())
            times.push_back (std::chrono::duration<double, std::nano> (end - start).count());
    }

    /** Adds the p99 and the worst block to the state's counters. */
    void report (benchmark::State& state)
    {
        if (times.empty())
            return;
        std::sort (times.begin(), times.end());
        state.counters["p99_ns"] = times[std::min (times.size() - 1, times.size() * 99 / 100)];
        state.counters["worst_ns"] = times.back();
    }

private:
    std::vector<double> times;
};

} // namespace fx_bench
