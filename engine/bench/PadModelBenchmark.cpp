// Loading a pack's 64 loop pads from their "samplePads" rows in a real library (each pad reads its pad and
// track rows and asks the reader factory for its media; the time runs until every pad plays from its
// reader), and 1000 setter calls on one pad row object (each stores the value and marks the row for the
// deferred save). Wall time, since the readers are made on the factory's threads.

#include "engine/pads/Pad.h"

#include "engine/bench/support/PadBenchLibrary.h"
#include "engine/graph/PadAudioProcessor.h"
#include "library/SamplePad.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace pad_model_benchmark
{

constexpr int kPackPads = 64;

/** A library with a pack, one track, 64 pad rows naming it, and 64 empty pads. */
struct RowPack
{
    RowPack()
    {
        for (int cell = 0; cell < kPackPads; ++cell)
        {
            padRows.push_back (library_testing::insertRow (*lib.db, "samplePads",
                                                           {{"sampleGridId", pad_test::kPackLoopGridId},
                                                            {"columnNo", cell / 8},
                                                            {"rowNo", cell % 8},
                                                            {"mixerChannel", cell / 8},
                                                            {"playModeId", 0},
                                                            {"sampleTrackId", lib.track}}));
            auto processor =
                std::make_unique<torvane_engine::PadAudioProcessor> ("Pad", false, lib.session.context);
            processor->prepareToPlay (44100.0, 256);
            auto pad = std::make_unique<torvane_engine::Pad> (lib.session, nullptr, cell / 8,
                                                              torvane_engine::Pad::loopGrid, cell % 8);
            pad->setAudioProcessor (processor.get());
            processors.push_back (std::move (processor));
            pads.push_back (std::move (pad));
        }
    }

    /** Loads every pad from its row and waits until each plays from its reader; false on a time-out. */
    bool loadAll()
    {
        for (size_t i = 0; i < pads.size(); ++i)
            pads[i]->loadFromRow (lib.db->getSamplePadItem (padRows[i]), false, false);
        const auto deadline = juce::Time::getMillisecondCounter() + 10000;
        while (juce::Time::getMillisecondCounter() < deadline)
        {
            bool settled = true;
            for (size_t i = 0; i < pads.size() && settled; ++i)
                settled = !pads[i]->isMediaLoading() && processors[i]->getMediaSource() != nullptr;
            if (settled)
                return true;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }
        return false;
    }

    /** Drops every pad's media, keeping the rows. */
    void unloadAll()
    {
        for (auto& pad : pads)
            pad->unload (false);
    }

    engine_bench::PadBenchLibrary lib{"selkirt-pad-model-bench"};
    std::vector<juce::int64> padRows;
    std::vector<std::unique_ptr<torvane_engine::PadAudioProcessor>> processors;
    std::vector<std::unique_ptr<torvane_engine::Pad>> pads;
};

void BM_LoadPackOf64PadsFromRows (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceRunning; // the message manager the pads' timers need
    RowPack pack;
    int failures = 0;
    for (auto _ : state)
    {
        failures += pack.loadAll() ? 0 : 1;
        state.PauseTiming();
        pack.unloadAll();
        state.ResumeTiming();
    }
    state.counters["timeouts"] = failures;
}

void BM_ThousandSettersOnOnePadRow (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceRunning;
    RowPack pack;
    samples::SamplePad row (pack.lib.db->getSamplePadItem (pack.padRows.front()));
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
            row.setGain ((i & 1) != 0 ? 0.5 : 0.25, true);
    benchmark::DoNotOptimize (row.getGain());
}

} // namespace pad_model_benchmark

BENCHMARK (pad_model_benchmark::BM_LoadPackOf64PadsFromRows)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (pad_model_benchmark::BM_ThousandSettersOnOnePadRow)->Unit (benchmark::kMicrosecond);
