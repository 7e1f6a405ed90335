// A focus change of the focused pad (the target found, "Focus" posted and every output of the pad in
// focus posted again at family 5 through the control centre, as each focus-on-play costs the MIDI thread),
// and one press of a pad line over 10 loaded pads (half of the presses start the row, half stop it). CPU
// time of the calling thread; the blocks that play the row between presses are not timed.

#include "engine/pads/FocusedPad.h"
#include "engine/pads/PadLine.h"

#include "engine/bench/support/BlockTimes.h"
#include "engine/graph/PadAudioProcessor.h"
#include "engine/tests/support/PadSessionDouble.h"
#include "engine/tests/support/PadTestRig.h"

#include "control/ControlCenter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace focused_pad_benchmark
{

/** Ten loop pads of row 0 on prepared processors in the session double (no video edition: 10 columns),
    loaded with a two-second loop when asked. */
struct FocusGrid
{
    explicit FocusGrid (bool withMedia)
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("selkirt-focus-bench", "")),
          session ((folder.createDirectory(), folder)), block (2, 256)
    {
        session.features.clear();
        session.columns = 10;
        session.context.clock.setSampleRate (44100.0);
        session.context.clock.setTempo (false, 120.0);
        const auto file = folder.getChildFile ("loop.wav");
        pad_test::writePadWav (file, 88200, pad_test::padSine());
        for (int c = 0; c < 10; ++c)
        {
            auto processor =
                std::make_unique<torvane_engine::PadAudioProcessor> ("Pad", false, session.context);
            processor->prepareToPlay (44100.0, 256);
            auto pad =
                std::make_unique<torvane_engine::Pad> (session, nullptr, c, torvane_engine::Pad::loopGrid, 0);
            pad->registerControls();
            pad->setAudioProcessor (processor.get());
            if (withMedia)
                pad->loadMedia (file.getFullPathName());
            session.grid[{0, c, 0}] = pad.get();
            processors.push_back (std::move (processor));
            pads.push_back (std::move (pad));
        }
        for (int tries = 0; withMedia && tries < 500 && !allLoaded(); ++tries)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        for (auto& pad : pads)
        {
            pad->setPlayModeId (0);
            pad->setQuantizeValue (0.0);
        }
    }

    ~FocusGrid()
    {
        session.focusedPads = {};
        focused.reset();
        line.reset();
        pads.clear();
        processors.clear();
        folder.deleteRecursively();
    }

    bool allLoaded() const
    {
        for (auto& processor : processors)
            if (processor->getMediaSource() == nullptr)
                return false;
        return true;
    }

    void render()
    {
        std::vector<torvane_engine::PadAudioProcessor*> playing;
        for (auto& processor : processors)
            playing.push_back (processor.get());
        session.render (playing, block);
    }

    juce::File folder;
    pad_test::PadSessionDouble session;
    juce::AudioBuffer<float> block;
    std::vector<std::unique_ptr<torvane_engine::PadAudioProcessor>> processors;
    std::vector<std::unique_ptr<torvane_engine::Pad>> pads;
    std::unique_ptr<torvane_engine::FocusedPad> focused;
    std::unique_ptr<torvane_engine::PadLine> line;
};

void BM_FocusChange (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceRunning; // the message loop the view update posts to
    control::ControlCenter centre;
    FocusGrid grid (false);
    grid.focused = std::make_unique<torvane_engine::FocusedPad> (grid.session, nullptr, 0);
    auto& focused = *grid.focused;
    int column = 1;
    engine_bench::timeBlocks (state,
                              [&]
                              {
                                  column = column % 10 + 1;
                                  focused.setFocus (column, 1);
                              });
    state.counters["controls"] = focused.getNumControls();
    state.counters["shows_a_pad"] = focused.getTarget() != nullptr ? 1 : 0;
}

void BM_LineToggleOverTenPads (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceRunning;
    control::ControlCenter centre;
    FocusGrid grid (true);
    grid.line = std::make_unique<torvane_engine::PadLine> (grid.session, nullptr, 0);
    for (auto& pad : grid.pads)
        grid.line->addPad (pad.get());
    std::vector<double> times;
    int starts = 0;
    for (auto _ : state)
    {
        const auto started = engine_bench::threadSeconds();
        starts += grid.line->setLineState (true) ? 0 : 1;
        times.push_back (engine_bench::threadSeconds() - started);
        state.PauseTiming();
        grid.render();
        grid.render();
        {
            const std::lock_guard<std::mutex> locked (grid.session.stepMutex);
            grid.session.holdCalls.clear();
            grid.session.focusCalls.clear();
        }
        state.ResumeTiming();
    }
    engine_bench::reportBlockTimes (state, std::move (times));
    state.counters["loaded"] = grid.allLoaded() ? 1 : 0;
    state.counters["starting_presses"] = starts;
}

} // namespace focused_pad_benchmark

BENCHMARK (focused_pad_benchmark::BM_FocusChange)->Unit (benchmark::kMicrosecond);
BENCHMARK (focused_pad_benchmark::BM_LineToggleOverTenPads)
    ->Unit (benchmark::kMicrosecond)
    ->Iterations (2000);
