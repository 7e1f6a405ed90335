// The reads every subsystem makes of its settings, and the cost of a write that changes nothing.

#include "settings/SettingsManager.h"
#include "settings/tests/support/TestEngineSettingsProvider.h"
#include "settings/tests/support/TestProgramSettingsProvider.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

namespace settings_manager_bench
{
using settings_test_support::TestEngineSettingsProvider;

// A manager with both stand-in blocks, on a thread that is the message thread for the run.
struct BenchManager
{
    BenchManager()
    {
        settings_test_support::TestProgramSettingsProvider program;
        manager.addProvider (program);
        TestEngineSettingsProvider engine;
        manager.addProvider (engine);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    settings::SettingsManager manager;
};

void BM_GetLiveValueOnTheMessageThread (benchmark::State& state)
{
    BenchManager bench;

    for (auto _ : state)
        benchmark::DoNotOptimize (
            bench.manager.getValue (TestEngineSettingsProvider::kMasterGainId).getDouble());
}
BENCHMARK (BM_GetLiveValueOnTheMessageThread);

void BM_GetValueCopy (benchmark::State& state)
{
    BenchManager bench;

    for (auto _ : state)
        benchmark::DoNotOptimize (
            bench.manager.getValueCopy (TestEngineSettingsProvider::kMasterGainId).getDouble());
}
BENCHMARK (BM_GetValueCopy);

void BM_SetValueThatChangesNothing (benchmark::State& state)
{
    BenchManager bench;
    const settings::PropertyValue same (0.75);

    for (auto _ : state)
        bench.manager.setValue (TestEngineSettingsProvider::kMasterGainId, same);
}
BENCHMARK (BM_SetValueThatChangesNothing);

} // namespace settings_manager_bench
