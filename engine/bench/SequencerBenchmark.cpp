// A pad's sequencer step with a 2,000-event pattern playing (each iteration one audio block of a loop of
// 200 blocks), and one quantisation of those 2,000 events. Beside the mean, 2,000 blocks are timed one
// by one on the thread's CPU clock for the 99th percentile and the worst block.

#include "engine/bench/support/BlockTimes.h"
#include "engine/pads/Sequencer.h"

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace
{

class SilentOwner : public torvane_engine::Sequencer::SequenceOwner
{
public:
    void sequenceEvent (bool, int padIndex) override { benchmark::DoNotOptimize (padIndex); }
    void sequencePlaybackEnded() override {}
    void sequenceRecorded (const juce::String&) override {}
    void sequenceRecordingFailed() override {}
};

juce::File writeBusyPattern()
{
    torvane_engine::Sequencer::Sequence sequence;
    sequence.length = 16 * torvane_engine::Sequencer::kTicksPerBeat;

    for (int i = 0; i < 2000; ++i)
        sequence.events.push_back ({i % 2, true, false, (i * 7) % 100, i * 4.0 + 1.3 * (i % 3)});

    auto file =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("sequencer-bench.mid");
    torvane_engine::Sequencer::writeMidiFile (file, sequence);
    return file;
}

void BM_SequencerBlockPlaying2000Events (benchmark::State& state)
{
    SilentOwner owner;
    torvane_engine::Sequencer sequencer (owner);
    sequencer.loadSequence (writeBusyPattern());
    sequencer.setQuantize (0.25);
    sequencer.startPlayback();
    int block = 0;

    auto step = [&]
    {
        sequencer.process ((block % 200) / 200.0, block * 0.08);
        ++block;
    };

    engine_bench::timeBlocks (state, step);
}
BENCHMARK (BM_SequencerBlockPlaying2000Events);

void BM_SequencerQuantise2000Events (benchmark::State& state)
{
    SilentOwner owner;
    torvane_engine::Sequencer sequencer (owner);
    sequencer.loadSequence (writeBusyPattern());
    sequencer.startPlayback();
    sequencer.process (0.0, 0.0);
    bool coarse = false;

    // Each block sees a new quantum, so each one quantises the whole copy again.
    auto step = [&]
    {
        coarse = !coarse;
        sequencer.setQuantize (coarse ? 1.0 : 0.25);
        sequencer.process (0.0, 0.0);
    };

    engine_bench::timeBlocks (state, step);
}
BENCHMARK (BM_SequencerQuantise2000Events);

} // namespace
