// The rebuild of the instrument pair lists ("data://focusedSampleInstrumentsloop" and "...drum") from a
// library of 1,000 instrument rows, as a table change brings it on the message thread. Repeated runs
// report the mean beside the 99th percentile and the worst run.

#include "engine/bench/support/PadBenchLibrary.h"
#include "engine/session/DataSourceRegistrar.h"
#include "datasources/bench/support/DeliverPosted.h"

#include "foundation/bench/support/RunStatistics.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace data_source_registrar_bench
{

using bench_support::percentile99;
using bench_support::worst;

using data_source_bench::deliverPosted;

static void BM_InstrumentPairRebuildOfAThousandRows (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceRunning;
    engine_bench::PadBenchLibrary library ("DataSourceRegistrarBench");
    for (int i = 0; i < 1000; ++i)
        library_testing::insertRow (*library.db, "sampleInstrument",
                                    {{"name", "Instrument " + juce::String (i)}});

    auto* registrar = torvane_engine::DataSourceRegistrar::getInstance (nullptr);
    deliverPosted();
    for (auto _ : state)
    {
        registrar->tableChanged (0, {}, "sampleInstrument", 0);
        registrar->deliverPendingRebuild();
        state.PauseTiming();
        deliverPosted(); // the lists' change notices
        state.ResumeTiming();
    }
    state.counters["rows"] =
        (double)registrar->getList ("data://focusedSampleInstrumentsloop")->getNumItems();
    torvane_engine::DataSourceRegistrar::deleteInstance();
}

} // namespace data_source_registrar_bench

BENCHMARK (data_source_registrar_bench::BM_InstrumentPairRebuildOfAThousandRows)
    ->Unit (benchmark::kMillisecond)
    ->Repetitions (20)
    ->ComputeStatistics ("p99", data_source_registrar_bench::percentile99)
    ->ComputeStatistics ("worst", data_source_registrar_bench::worst);
