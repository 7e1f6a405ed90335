// A pack's full refresh: 64 loop and 64 drum pads loaded from their rows in a real library in a folder of
// its own, each refreshed from its track and pad rows; and one envelope drag step ("StartPosition" moved
// by one step, written to the track row and posted). CPU time of the calling thread.

#include "engine/pads/Pad.h"

#include "engine/graph/PadAudioProcessor.h"
#include "engine/tests/support/PadSessionDouble.h"
#include "engine/tests/support/PadTestRig.h"
#include "library/Collection.h"
#include "library/LibraryEnvironment.h"
#include "library/tests/support/LibraryTestSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace pad_refresh_benchmark
{

constexpr int kPadsPerGrid = 64;

/** A library in a new temporary folder with a pack, one track and 128 pads holding it. */
struct RefreshPack
{
    RefreshPack()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("selkirt-refresh-bench", "")),
          session ((folder.createDirectory(), folder))
    {
        auto& environment = samples::LibraryEnvironment::get();
        saved = environment;
        const auto data = folder;
        environment.dataFolder = [data] { return data; };
        environment.featureEnabled = [] (const juce::String& name) { return name == "Selkirt"; };
        environment.saveSettings = [] {};

        auto* collection = samples::Collection::getInstance();
        collection->openDatabase();
        auto& db = *collection->getDatabase();
        const auto pack = library_testing::insertRow (db, "samplePacks", {{"name", "pack"}});
        const auto sampleSession = library_testing::insertRow (
            db, "sampleSessions", {{"samplePackId", pack}, {"rowCount", 8}, {"columnCount", 8}});
        library_testing::insertRow (db, "sampleGrids", {{"id", 7}, {"sampleSessionId", sampleSession}});
        library_testing::insertRow (db, "sampleGrids",
                                    {{"id", 8}, {"sampleSessionId", sampleSession}, {"gridType", 1}});
        session.loopGridId = 7;
        session.drumGridId = 8;

        const auto file = folder.getChildFile ("loop.wav");
        pad_test::writePadWav (file, 88200, pad_test::padSine());
        const auto track = library_testing::insertRow (db, "sampleTracks",
                                                       {{"name", "loop"},
                                                        {"filePath", file.getFullPathName()},
                                                        {"duration", 2.0},
                                                        {"bpm", 120.0},
                                                        {"beats", 4},
                                                        {"mediaTypeId", 1},
                                                        {"partialStart", 0.0},
                                                        {"partialLength", 1.0}});
        for (int i = 0; i < 2 * kPadsPerGrid; ++i)
        {
            const bool drum = i >= kPadsPerGrid;
            const int cell = i % kPadsPerGrid;
            auto processor =
                std::make_unique<torvane_engine::PadAudioProcessor> ("Pad", false, session.context);
            processor->prepareToPlay (44100.0, 256);
            auto pad = std::make_unique<torvane_engine::Pad> (
                session, nullptr, cell / 8 + (drum ? 8 : 0),
                drum ? torvane_engine::Pad::drumGrid : torvane_engine::Pad::loopGrid, cell % 8);
            pad->setAudioProcessor (processor.get());
            pad->setMediaId ("sampleTracks:" + juce::String (track));
            processors.push_back (std::move (processor));
            pads.push_back (std::move (pad));
        }
    }

    ~RefreshPack()
    {
        pads.clear();
        processors.clear();
        samples::Collection::deleteInstance();
        samples::LibraryEnvironment::get() = saved;
        folder.deleteRecursively();
    }

    juce::File folder;
    pad_test::PadSessionDouble session;
    samples::LibraryEnvironment saved;
    std::vector<std::unique_ptr<torvane_engine::PadAudioProcessor>> processors;
    std::vector<std::unique_ptr<torvane_engine::Pad>> pads;
};

void BM_RefreshFromRowsOfAPack (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceRunning; // the message manager the pads' timers need
    RefreshPack pack;
    for (auto _ : state)
        for (auto& pad : pack.pads)
            pad->refreshFromRows();
    int withRows = 0;
    for (auto& pad : pack.pads)
        withRows += pad->getTrackRow() != nullptr && pad->getPadRow() != nullptr ? 1 : 0;
    state.counters["pads_with_rows"] = withRows;
}

void BM_EnvelopeDragStep (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceRunning;
    RefreshPack pack;
    auto& pad = *pack.pads.front();
    bool up = true;
    for (auto _ : state)
    {
        pad.setStartPosition (up ? 1.0 : 0.0);
        up = pad.getStartPosition() < 0.5 ? up : !up;
        if (pad.getStartPosition() <= 0.0)
            up = true;
    }
}

} // namespace pad_refresh_benchmark

BENCHMARK (pad_refresh_benchmark::BM_RefreshFromRowsOfAPack)->Unit (benchmark::kMillisecond);
BENCHMARK (pad_refresh_benchmark::BM_EnvelopeDragStep)->Unit (benchmark::kMicrosecond);
