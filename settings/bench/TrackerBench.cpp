// Usage analytics: hits queued per second by 8 threads at once (the queue alone), and the cost of building
// and queuing one event hit with the common parameters.

#include "settings/HitQueue.h"
#include "settings/Tracker.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

namespace tracker_bench
{
google_analytics::HitQueue<int> sharedQueue;
} // namespace tracker_bench

static void BM_HitQueuePushFromEightThreads (benchmark::State& state)
{
    for (auto _ : state)
        tracker_bench::sharedQueue.push (std::make_unique<int> (1));

    state.SetItemsProcessed (state.iterations());

    if (state.thread_index() == 0)
        state.counters["hits_per_s"] =
            benchmark::Counter (static_cast<double> (state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK (BM_HitQueuePushFromEightThreads)->Threads (8)->Iterations (200000)->UseRealTime();

static void BM_BuildAndQueueOneEventHit (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // Never dispatched: the endpoint is not contacted.
    google_analytics::Tracker tracker ("UA-12345678-01", "1f2e3d4c5b6a", 0, "", true, "http://127.0.0.1:9");
    tracker.setAppName ("Selkirt");
    tracker.setAppVersion ("1.4.10.3 (64bits)");
    tracker.setCustomDimension (1, "Standalone");

    for (auto _ : state)
        tracker.sendEvent ("SESSION", "Grid Size", "4x8", 0, true);
}

BENCHMARK (BM_BuildAndQueueOneEventHit)->Iterations (20000)->Unit (benchmark::kMicrosecond);
