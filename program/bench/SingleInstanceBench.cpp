// A second start handing its arguments to the running instance: from the later process's claim to the
// arguments reaching the first one's message thread.

#include "program/SingleInstance.h"

#include "foundation/tests/support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace single_instance_bench
{

using Clock = std::chrono::steady_clock;

static void BM_SecondStartHandsOverItsArguments (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    testing_support::TempDirectory folder;
    program::SingleInstance first ("com.halvorn.bench", folder.getFolder());
    first.claim ({});
    std::atomic<int> heard{0};
    first.listen ([&heard] (const juce::StringArray&) { heard.fetch_add (1); });
    std::vector<double> times;

    for (auto _ : state)
    {
        const int before = heard.load();
        const auto started = Clock::now();
        std::thread later (
            [&folder]
            {
                program::SingleInstance second ("com.halvorn.bench", folder.getFolder());
                benchmark::DoNotOptimize (second.claim ({"/tmp/a pack.tvnl", "/tmp/b.zip"}));
            });

        while (heard.load() == before)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        const auto seconds = std::chrono::duration<double> (Clock::now() - started).count();
        later.join();

        state.SetIterationTime (seconds);
        times.push_back (seconds * 1.0e3);
    }

    std::sort (times.begin(), times.end());
    state.counters["p99_ms"] = times[(times.size() * 99) / 100];
    state.counters["worst_ms"] = times.back();
}
BENCHMARK (BM_SecondStartHandsOverItsArguments)
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (200);

} // namespace single_instance_bench
