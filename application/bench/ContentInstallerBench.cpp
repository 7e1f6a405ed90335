// Bringing content onto the machine: the first-start import of the shipped sample packs into a fresh
// library, and one plug-in bundle installed over an earlier one, each beside `cp -r` of the same tree in
// the same run (the counter "ratio" is ours over cp's).

#include "application/ContentInstaller.h"

#include "foundation/bench/support/RunStatistics.h"
#include "foundation/tests/support/TestSupport.h"
#include "application/tests/support/FirstStartWorld.h"
#include "sharing/ServiceManager.h"

#include "foundation/tests/support/RunTool.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{

using Clock = std::chrono::steady_clock;

double millisecondsSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

/** `cp -r` of the tree to the destination, in milliseconds. */
double copyWithCp (const juce::File& source, const juce::File& destination)
{
    destination.deleteRecursively();
    const auto start = Clock::now();
    if (!testing_support::runTool ({"cp", "-r", source.getFullPathName(), destination.getFullPathName()}))
        return -1.0;
    return millisecondsSince (start);
}

/** A bundle of 64 files of 64 KiB in 8 folders. */
juce::File makeBundle (const juce::File& bundle)
{
    juce::MemoryBlock data (65536);
    for (int folder = 0; folder < 8; ++folder)
        for (int file = 0; file < 8; ++file)
        {
            auto f =
                bundle.getChildFile ("Contents/part" + juce::String (folder) + "/lib" + juce::String (file));
            f.getParentDirectory().createDirectory();
            f.replaceWithData (data.getData(), data.getSize());
        }
    return bundle;
}

void BM_FirstStartImportOfTheShippedPacks (benchmark::State& state)
{
    const juce::File shipped (SELKIRT_DEFAULT_SAMPLE_PACKS);
    windows_test_support::NamedProgram program;
    testing_support::TempDirectory scratch;
    double ours = 0.0, cp = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        windows_test_support::FirstStartWorld world (shipped);
        state.ResumeTiming();

        const auto start = Clock::now();
        world.runFirstStart();
        ours += millisecondsSince (start);

        state.PauseTiming();
        cp += copyWithCp (shipped, scratch.file ("copy"));
        state.ResumeTiming();
    }
    state.counters["ratio"] = cp > 0.0 ? ours / cp : 0.0;
    remote_media::ServiceManager::shutdown();
}

void BM_PluginBundleInstalledOverAnEarlierOne (benchmark::State& state)
{
    testing_support::TempDirectory scratch;
    const auto source = makeBundle (scratch.file ("Resources/selkirt_plugin.vst3"));
    const auto destination = scratch.file ("home/.vst3/Selkirt.vst3");
    torvane_program::ContentInstaller::replaceFolder (source, destination);
    double ours = 0.0, cp = 0.0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        benchmark::DoNotOptimize (torvane_program::ContentInstaller::replaceFolder (source, destination));
        ours += millisecondsSince (start);

        state.PauseTiming();
        cp += copyWithCp (source, scratch.file ("copy.vst3"));
        state.ResumeTiming();
    }
    state.counters["ratio"] = cp > 0.0 ? ours / cp : 0.0;
}

/** Ten runs, each reported in milliseconds with its p99 and worst. */
void installRunsInMilliseconds (benchmark::internal::Benchmark* b)
{
    b->Iterations (10)
        ->Repetitions (10)
        ->UseRealTime()
        ->Unit (benchmark::kMillisecond)
        ->ComputeStatistics ("p99", bench_support::percentile99)
        ->ComputeStatistics ("worst", bench_support::worst);
}
} // namespace

BENCHMARK (BM_FirstStartImportOfTheShippedPacks)->Apply (installRunsInMilliseconds);
BENCHMARK (BM_PluginBundleInstalledOverAnEarlierOne)->Apply (installRunsInMilliseconds);
