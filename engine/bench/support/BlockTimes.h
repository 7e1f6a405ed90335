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

/** The monotonic wall clock in seconds, for timing blocks that other threads help with. */
inline double wallSeconds()
{
    timespec now{};
    clock_gettime (CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

/** Reports the mean, the 99th percentile and the worst of blocks timed one by one (seconds), in µs;
    returns the mean in seconds (0 for no blocks). */
inline double reportBlockTimes (benchmark::State& state, std::vector<double> times)
{
    if (times.empty())
        return 0.0;

    std::sort (times.begin(), times.end());
    double sum = 0.0;

    for (const auto t : times)
        sum += t;

    state.counters["mean_us"] = sum / (double)times.size() * 1e6;
    state.counters["p99_us"] = times[std::min (times.size() - 1, times.size() * 99 / 100)] * 1e6;
    state.counters["worst_us"] = times.back() * 1e6;
    return sum / (double)times.size();
}

/** Runs the benchmark's timed loop over `step`, then times `blocks` more steps one by one on the
    thread's CPU clock (a system call, kept out of the timed loop), or on the wall clock when wallClock is
    set, and reports them; returns the mean. On the wall clock the calling thread's own CPU time over those
    blocks is reported too (thread_cpu_mean_us): what a thread that waits for helpers spends waiting on
    its core rather than asleep. */
template <typename Step>
double timeBlocks (benchmark::State& state, Step&& step, int blocks = 2000, bool wallClock = false)
{
    for (auto _ : state)
        step();

    std::vector<double> times;
    times.reserve (static_cast<size_t> (blocks));
    const auto cpuBefore = threadSeconds();

    for (int b = 0; b < blocks; ++b)
    {
        const auto started = wallClock ? wallSeconds() : threadSeconds();
        step();
        times.push_back ((wallClock ? wallSeconds() : threadSeconds()) - started);
    }

    if (wallClock && blocks > 0)
        state.counters["thread_cpu_mean_us"] = (threadSeconds() - cpuBefore) / blocks * 1e6;

    return reportBlockTimes (state, std::move (times));
}

} // namespace engine_bench
