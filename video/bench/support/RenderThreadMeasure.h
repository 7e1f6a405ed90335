#pragma once

#include "video/core/Core.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

// Measuring on the render thread of a core without views, and reporting the measured times.
namespace video_bench
{

/** Runs the measurement once in a pass of a started core's render thread and waits for it. Message
    thread. */
inline void measureOnRenderThread (const std::function<void()>& measurement)
{
    juce::ScopedJuceInitialiser_GUI gui;
    std::atomic<bool> finished{false};
    video::Core core (64);
    core.getRenderTree().setPassHook (
        [&] (video::SamplerCoreRenderTree&)
        {
            if (finished)
                return;
            measurement();
            finished = true;
        });
    core.start();
    while (!finished)
        juce::Thread::sleep (10);
    core.stop();
}

/** Adds the times' mean, p99 and worst, in unit, as the counters prefix + "mean", "p99" and "worst". */
inline void reportSpread (benchmark::State& state, const std::string& prefix, std::vector<double> times,
                          double unit)
{
    std::sort (times.begin(), times.end());
    if (times.empty())
        return;
    const auto mean = std::accumulate (times.begin(), times.end(), 0.0) / (double)times.size();
    state.counters[prefix + "mean"] = mean * unit;
    state.counters[prefix + "p99"] = times[std::min (times.size() - 1, times.size() * 99 / 100)] * unit;
    state.counters[prefix + "worst"] = times.back() * unit;
}

/** Hands the times to the benchmark one per iteration and adds the mean, p99 and worst, in unit. */
inline void reportTimes (benchmark::State& state, const std::vector<double>& times, double unit)
{
    for (auto _ : state)
        state.SetIterationTime (times.empty() ? 0.0 : times[(size_t)state.iterations() % times.size()]);
    reportSpread (state, "", times, unit);
}

} // namespace video_bench
