#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace engine_bench
{

/** The calling thread's CPU time in seconds, for timing single blocks. */
inline double threadSeconds()
{
    timespec now{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

/** Reports the mean, the 99th percentile and the worst of blocks timed one by one (seconds), in µs. */
inline void reportBlockTimes (benchmark::State& state, std::vector<double> times)
{
    if (times.empty())
        return;

    std::sort (times.begin(), times.end());
    double sum = 0.0;

    for (const auto t : times)
        sum += t;

    state.counters["mean_us"] = sum / (double)times.size() * 1e6;
    state.counters["p99_us"] = times[std::min (times.size() - 1, times.size() * 99 / 100)] * 1e6;
    state.counters["worst_us"] = times.back() * 1e6;
}

} // namespace engine_bench
