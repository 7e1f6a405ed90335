// The skin's script engine: asynchronous scripts per second through the script thread's queue, the
// synchronous round trip from the message thread (median, 99th percentile and worst call), building a
// context with every global function, and compiling and running a 100 KB script. Repeated runs report the
// mean beside the 99th percentile and the worst run.

#include "skin/script/V8ScriptEngine.h"
#include "skin/tree/GuiActionManager.h"

#include "foundation/bench/support/RunStatistics.h"

#include "skin/bench/support/BenchGui.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace
{
using bench_support::percentile99;
using bench_support::worst;
using maquillage::GuiActionManager;

/** A manager over V8 with its context made; the caller holds JUCE's message thread. */
std::unique_ptr<GuiActionManager> makeScripts()
{
    auto actions = std::make_unique<GuiActionManager>();
    actions->setDefaultEngineFactory ([] (GuiActionManager& manager)
                                      { return std::make_unique<maquillage::V8ScriptEngine> (manager); });
    actions->executeSkinScript ("var counter = 0;", "bench");
    actions->waitUntilIdle (10000);
    return actions;
}

void BM_AsynchronousScriptsThroughTheQueue (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    auto actions = makeScripts();
    const auto count = static_cast<int> (state.range (0));
    juce::String ignored;

    for (auto _ : state)
    {
        for (int i = 0; i < count; ++i)
            actions->executeScript ("counter++", ignored, "bench", 0, false);

        actions->waitUntilIdle (60000);
    }

    state.SetItemsProcessed (state.iterations() * count);
}

void BM_SynchronousRoundTripFromTheMessageThread (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    auto actions = makeScripts();
    std::vector<double> calls;
    calls.reserve (100000);
    juce::String result;

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        actions->executeScript ("counter", result, "bench", 0, true);
        calls.push_back (
            std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - start).count());
    }

    std::sort (calls.begin(), calls.end());
    state.counters["p50_us"] = calls[calls.size() / 2];
    state.counters["p99_us"] = percentile99 (calls);
    state.counters["worst_us"] = worst (calls);
}

void BM_ContextBuildWithEveryFunction (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    auto actions = makeScripts();
    maquillage::V8ScriptEngine engine (*actions);
    engine.createContext();

    for (auto _ : state)
        benchmark::DoNotOptimize (engine.createContext());

    engine.disposeContext();
}

void BM_HundredKilobyteScriptCompiledAndRun (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    auto actions = makeScripts();
    maquillage::V8ScriptEngine engine (*actions);
    engine.createContext();

    juce::String script ("var total = 0;\n");

    for (int i = 0; script.length() < 100 * 1024; ++i)
        script << "function step" << i << " (x) { var s = 'item " << i << "'; return x + s.length; }\n"
               << "total = step" << i << " (total);\n";

    juce::String result;
    maquillage::ScriptError error;
    int run = 0;

    // Each run's text differs in its first line, so V8 compiles it afresh instead of reusing its cache.
    for (auto _ : state)
        benchmark::DoNotOptimize (
            engine.execute ("// run " + juce::String (run++) + "\n" + script, "bench", result, error));

    state.SetBytesProcessed (state.iterations() * static_cast<int64_t> (script.getNumBytesAsUTF8()));
    engine.disposeContext();
}
} // namespace

BENCHMARK (BM_AsynchronousScriptsThroughTheQueue)
    ->Arg (1000)
    ->UseRealTime()
    ->Unit (benchmark::kMillisecond)
    ->Repetitions (10)
    ->ComputeStatistics ("p99", percentile99)
    ->ComputeStatistics ("worst", worst);
BENCHMARK (BM_SynchronousRoundTripFromTheMessageThread)->Unit (benchmark::kMicrosecond)->Iterations (5000);
BENCHMARK (BM_ContextBuildWithEveryFunction)
    ->Unit (benchmark::kMicrosecond)
    ->Repetitions (10)
    ->ComputeStatistics ("p99", percentile99)
    ->ComputeStatistics ("worst", worst);
BENCHMARK (BM_HundredKilobyteScriptCompiledAndRun)
    ->Unit (benchmark::kMillisecond)
    ->Repetitions (10)
    ->ComputeStatistics ("p99", percentile99)
    ->ComputeStatistics ("worst", worst);
