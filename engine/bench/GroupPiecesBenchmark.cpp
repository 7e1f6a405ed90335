// The per-block work of the session's own pieces: the network tempo session's capture, the metronome on a
// 256-frame block at 48 kHz, and one autopilot step on a 10 × 10 grid (line and random models). Beside the
// mean, 2,000 calls are timed one by one on the thread's CPU clock for the 99th percentile and the worst.

#include "engine/graph/AutopilotModelLine.h"
#include "engine/graph/AutopilotModelRandom.h"
#include "engine/graph/BeatClock.h"
#include "engine/graph/LinkWrapperImpl.h"
#include "engine/graph/MetronomeAudioProcessor.h"

#include "engine/bench/support/BlockTimes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace group_pieces_bench
{

// Each benchmark here sets its object up first and hands timeBlocks a lambda that does one call's
// work, so the setup stays out of the figures. State such as the call count, the clock and the
// beat position lives outside the lambda and carries on from call to call. The two autopilot
// benchmarks share one stepping routine and this grid stub, which answers its queries with
// constants and drops play requests, so they differ only in the model.
struct FullGrid : torvane_engine::AutopilotGrid
{
    int getColumnCount() const noexcept override { return 10; }
    int getRowCount() const noexcept override { return 10; }
    bool hasPad (int, int) const noexcept override { return true; }
    bool hasMedia (int, int) const noexcept override { return true; }
    int getQuantizeIndex (int, int) const noexcept override { return 5; }
    int getPlayModeId (int, int) const noexcept override { return 0; }
    void autopilotPlayRequest (int, int, bool, int) override {}
};

void BM_LinkProcessAudioTimeline (benchmark::State& state)
{
    ableton_link_wrapper::LinkWrapperImpl link;
    link.setQuantum (640.0);
    int calls = 0;
    engine_bench::timeBlocks (state,
                              [&]
                              {
                                  // A tempo request goes in on each hundredth call: call 100 asks
                                  // for 102, call 200 for 104, call 300 for 106 and call 400 for
                                  // 101, so successive requests differ.
                                  if (++calls % 100 == 0)
                                      link.requestTempo (100.0 + calls % 7);
                                  benchmark::DoNotOptimize (link.processAudioTimeline());
                              });
}
BENCHMARK (BM_LinkProcessAudioTimeline);

void BM_MetronomeBlock (benchmark::State& state)
{
    torvane_engine::BeatClock clock;
    clock.setSampleRate (48000.0);
    clock.setTempo (false, 120.0);
    clock.start (0.0);
    torvane_engine::MetronomeAudioProcessor metronome;
    // The metronome is given the clock's address, so the clock is declared first and outlives it.
    metronome.setClock (&clock);
    metronome.prepareToPlay (48000.0, 256);
    metronome.setEnabled (true, torvane_engine::MetronomeAudioProcessor::kBeatType);
    juce::AudioBuffer<float> block (2, 256);
    juce::MidiBuffer midi;
    engine_bench::timeBlocks (state,
                              [&]
                              {
                                  // The clock moves before the metronome plays the block. At 120
                                  // BPM a beat lasts 24,000 frames, or 93.75 blocks, so the mean
                                  // is mostly that of blocks in which no beat falls.
                                  clock.advance (block);
                                  block.clear();
                                  metronome.processBlock (block, midi);
                                  benchmark::DoNotOptimize (block.getReadPointer (0));
                              });
}
BENCHMARK (BM_MetronomeBlock);

template <typename Model> void stepModel (benchmark::State& state, Model& model)
{
    model.rebuild (4.0);
    model.setPadCount (4);
    double beats = 0.0;
    torvane_engine::AutopilotAction action;
    engine_bench::timeBlocks (state,
                              [&]
                              {
                                  // A sixteenth is exact in binary, so the position gathers no
                                  // rounding error: step 16 lands on exactly 1.0 and step 64 on
                                  // 4.0.
                                  beats += 1.0 / 16.0;
                                  model.advance (beats);
                                  model.swapQueues();
                                  // Emptying the queue within the step keeps actions from being
                                  // left for a later step, whose time would then include them.
                                  while (model.popAction (action))
                                      benchmark::DoNotOptimize (action);
                              });
}

void BM_AutopilotLineStep10x10 (benchmark::State& state)
{
    FullGrid grid;
    torvane_engine::AutopilotModelLine model ("Lines", grid);
    stepModel (state, model);
}
BENCHMARK (BM_AutopilotLineStep10x10);

void BM_AutopilotRandomStep10x10 (benchmark::State& state)
{
    FullGrid grid;
    torvane_engine::AutopilotModelRandom model (grid);
    stepModel (state, model);
}
BENCHMARK (BM_AutopilotRandomStep10x10);

} // namespace group_pieces_bench
