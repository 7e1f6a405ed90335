// A pack's full refresh: 64 loop and 64 drum pads loaded from their rows in a real library in a folder of
// its own, each refreshed from its track and pad rows; and one envelope drag step ("StartPosition" moved
// by one step, written to the track row and posted). CPU time of the calling thread.

#include "engine/pads/Pad.h"

#include "engine/bench/support/PadBenchLibrary.h"
#include "engine/graph/PadAudioProcessor.h"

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
    {
        for (int i = 0; i < 2 * kPadsPerGrid; ++i)
        {
            const bool drum = i >= kPadsPerGrid;
            const int cell = i % kPadsPerGrid;
            auto processor =
                std::make_unique<torvane_engine::PadAudioProcessor> ("Pad", false, lib.session.context);
            processor->prepareToPlay (44100.0, 256);
            auto pad = std::make_unique<torvane_engine::Pad> (
                lib.session, nullptr, cell / 8 + (drum ? 8 : 0),
                drum ? torvane_engine::Pad::drumGrid : torvane_engine::Pad::loopGrid, cell % 8);
            pad->setAudioProcessor (processor.get());
            pad->setMediaId ("sampleTracks:" + juce::String (lib.track));
            processors.push_back (std::move (processor));
            pads.push_back (std::move (pad));
        }
    }

    engine_bench::PadBenchLibrary lib{"selkirt-refresh-bench"};
    std::vector<std::unique_ptr<torvane_engine::PadAudioProcessor>> processors;
    std::vector<std::unique_ptr<torvane_engine::Pad>> pads; // before the processors and the library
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
