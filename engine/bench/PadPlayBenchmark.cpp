// The grid-point path of pads: 64 loop pads armed on the same eighth-beat grid point fire in one 256-frame
// sub-block (their quantised actions, the starts or stops of their processors and the session's step grid);
// the two blocks around the grid point are timed on the thread's CPU clock, and beside the mean it reports
// the 99th percentile and the worst. Then the registration of the controls of 64 loop and 64 drum pads with a
// control centre.

#include "engine/pads/Pad.h"

#include "engine/bench/support/BlockTimes.h"
#include "engine/tests/support/PadSessionDouble.h"
#include "engine/tests/support/PadTestRig.h"

#include "control/ControlCenter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace pad_play_benchmark
{

constexpr int kBlock = 256;
constexpr int kPads = 64;

/** The session double with the session audio processor's lock-free step grid. */
struct StepGridSession : pad_test::PadSessionDouble
{
    using PadSessionDouble::PadSessionDouble;

    void setSequenceStep (int column, int row, bool play) override
    {
        steps[static_cast<size_t> ((column & 7) * 8 + (row & 7))].store (play ? 1 : 0,
                                                                         std::memory_order_relaxed);
    }

    std::array<std::atomic<int>, kPads> steps{};
};

struct GridOfPads
{
    explicit GridOfPads (bool withSources)
        : session (juce::File::getSpecialLocation (juce::File::tempDirectory)), block (2, kBlock)
    {
        media = juce::File::createTempFile (".wav");
        pad_test::writePadWav (media, 4410, pad_test::padSine());
        session.context.clock.setSampleRate (44100.0);
        session.context.clock.setTempo (false, 120.0);
        session.context.clock.start (0.0);
        for (int i = 0; i < kPads; ++i)
        {
            processors.push_back (
                std::make_unique<torvane_engine::PadAudioProcessor> ("Pad", false, session.context));
            processors.back()->prepareToPlay (44100.0, kBlock);
            pads.push_back (std::make_unique<torvane_engine::Pad> (session, nullptr, i / 8,
                                                                   torvane_engine::Pad::loopGrid, i % 8));
            auto& pad = *pads.back();
            pad.setAudioProcessor (processors.back().get());
            pad.setFocusOnPlay (false);
            pad.setPlayModeId (0);
            pad.setQuantizeValue (0.125);
            // The pad's own reader never arrives (no message loop runs): the processor gets a source here.
            pad.loadMedia (media.getFullPathName());
            if (withSources)
            {
                processors.back()->setMediaPending (false);
                processors.back()->setMediaSource (pad_test::makeFunctionMedia (pad_test::padSine(), 88200),
                                                   4, 120.0);
            }
        }
    }

    ~GridOfPads()
    {
        pads.clear();
        media.deleteFile();
    }

    void render()
    {
        session.context.clock.advance (block);
        const juce::ScopedLock audio (session.context.lock);
        for (auto& processor : processors)
            processor->processBlock (block, midi);
    }

    /** Arms every pad, then renders up to the block before the next grid point. */
    void armAndApproach()
    {
        for (auto& pad : pads)
            pad->setPlay (!pad->isPlaying());
        const double eighthMs = 62.5;
        const double position = session.context.clock.getPositionMs();
        const double next = (std::floor (position / eighthMs) + 1.0) * eighthMs;
        while (session.context.clock.getPositionMs() + 2.0 * kBlock * 1000.0 / 44100.0 < next)
            render();
    }

    StepGridSession session;
    juce::File media;
    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi;
    std::vector<std::unique_ptr<torvane_engine::PadAudioProcessor>> processors;
    std::vector<std::unique_ptr<torvane_engine::Pad>> pads;
};

void BM_GridPointOf64Pads (benchmark::State& state)
{
    GridOfPads grid (state.range (0) != 0);
    std::vector<double> times;
    int waiting = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        grid.armAndApproach();
        state.ResumeTiming();
        const auto started = engine_bench::threadSeconds();
        grid.render();
        grid.render(); // the grid point falls in one of these two
        times.push_back (engine_bench::threadSeconds() - started);
        for (auto& pad : grid.pads)
            waiting += pad->isQuantizePending() ? 1 : 0;
    }
    engine_bench::reportBlockTimes (state, std::move (times));
    // Without sources the processors defer their starts, so the pads keep waiting; with them 0: every
    // action fired.
    state.counters["still_waiting"] = static_cast<double> (waiting);
}

void BM_RegisterControlsOf64LoopAnd64DrumPads (benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto centre = std::make_unique<control::ControlCenter>();
        pad_test::PadSessionDouble session (juce::File::getSpecialLocation (juce::File::tempDirectory));
        std::vector<std::unique_ptr<torvane_engine::Pad>> pads;
        for (int i = 0; i < 2 * kPads; ++i)
        {
            const int kind = i < kPads ? torvane_engine::Pad::loopGrid : torvane_engine::Pad::drumGrid;
            pads.push_back (std::make_unique<torvane_engine::Pad> (session, nullptr, i / 8, kind, i % 8));
        }
        state.ResumeTiming();
        for (auto& pad : pads)
            pad->registerControls();
        state.PauseTiming();
        pads.clear();
        centre.reset();
        state.ResumeTiming();
    }
}

} // namespace pad_play_benchmark

// 0: the grid-point path alone (processors without sources); 1: with 64 playing loops rendered too.
BENCHMARK (pad_play_benchmark::BM_GridPointOf64Pads)->Arg (0)->Arg (1)->Iterations (300);
BENCHMARK (pad_play_benchmark::BM_RegisterControlsOf64LoopAnd64DrumPads)->Unit (benchmark::kMillisecond);
