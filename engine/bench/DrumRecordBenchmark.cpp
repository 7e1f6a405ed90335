// The drumming grid's block step and the sample recorder against plain pad rendering, 512 frames at
// 44.1 kHz under the audio lock. The grid step takes the queued route changes (none, or one per block) and
// answers the 100 "Hand"-group questions of a 10 x 10 grid; the recorder renders its target pad (a drum
// pad looping a 2-beat sample) and records it with the input into a 20-second take (prepared again when it
// fills). Beside the mean each reports the 99th percentile and the worst block, timed on the thread's CPU
// clock.

#include "engine/graph/DrummingGrid.h"
#include "engine/graph/RecordSampleAudioProcessor.h"
#include "engine/graph/SessionAudioProcessor.h"
#include "engine/pads/Pad.h"
#include "engine/tests/support/PadSessionDouble.h"
#include "engine/tests/support/PadTestRig.h"

#include "engine/bench/support/BlockTimes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace drum_record_benchmark
{

constexpr double kDrumRate = 44100.0;
constexpr int kDrumBlock = 512;

// A 180 Hz sine of amplitude 0.3 whose value depends only on the frame number, so the source can
// be read at whatever position the loop has reached. One cycle is 44100 / 180 = 245 frames.
float drumSample (juce::int64 frame)
{
    return (float)(0.3 * std::sin (2.0 * M_PI * 180.0 * (double)frame / kDrumRate));
}

/** A drum pad processor looping two beats at 120 BPM. */
struct DrumPad
{
    DrumPad() : pad ("DrummingPad1", false, context), block (2, kDrumBlock)
    {
        context.clock.setSampleRate (kDrumRate);
        context.clock.setTempo (false, 120.0);
        context.clock.start (0.0);
        pad.prepareToPlay (kDrumRate, kDrumBlock);
        // 44100 frames at 44.1 kHz last one second, which is two beats at 120 BPM (0.5 s each).
        // The sample length, the beat count and the clock tempo above therefore agree; change them
        // together.
        pad.setMediaSource (pad_test::makeFunctionMedia (drumSample, 44100, kDrumRate), 2, 120.0);
        pad.setLooping (true);
        pad.startPlayback (false);
    }

    // Declared before the pad, which is built from it: members are constructed in this order and
    // destroyed in reverse, so the context is there for the pad's whole life.
    pad_test::TestEngineContext context;
    torvane_engine::PadAudioProcessor pad;
    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi;
};

// Gives the recorder a fixed tempo and the rig's own lock, and leaves the other callbacks without
// effect: -1 stands in for a track number, as nothing is stored.
class BenchRecorderHost : public torvane_engine::RecordSampleAudioProcessor::Host
{
public:
    explicit BenchRecorderHost (juce::CriticalSection& l) : lock (l) {}
    double getTempo() override { return 120.0; }
    void startClockOnPlay() noexcept override {}
    // The benchmark already holds this lock around processBlock. A juce::CriticalSection is
    // re-entrant, so the same thread may take it again without blocking.
    juce::CriticalSection& getAudioLock() noexcept override { return lock; }
    juce::int64 insertRecordedTrack (bool) override { return -1; }
    void finishRecording (bool) override {}

    juce::CriticalSection& lock;
};

// Builds real pads for the grid but leaves the routing and channel callbacks empty, so the timed
// step holds the grid's own work and none of a host's.
class BenchGridHost : public torvane_engine::DrummingGrid::Host
{
public:
    explicit BenchGridHost (pad_test::PadSessionDouble& s) : padSession (s) {}
    int getNumColumns() const override { return 10; }
    bool hasMixerChannel (int) const override { return true; }
    void addChannelGroup (int, torvane_engine::GroupAudioProcessor*) override {}
    std::unique_ptr<torvane_engine::Pad> createDrumPad (int column, int row,
                                                        torvane_engine::PadAudioProcessor&) override
    {
        return std::make_unique<torvane_engine::Pad> (padSession, nullptr, column,
                                                      torvane_engine::Pad::drumGrid, row);
    }
    void addRoutedPad (int, torvane_engine::Pad&) override {}
    void removeRoutedPad (int, torvane_engine::Pad&) override {}
    void sendChannelStates (int) override {}

    pad_test::PadSessionDouble& padSession;
};

} // namespace drum_record_benchmark

using namespace drum_record_benchmark;

// The baseline for the recorder benchmark below, which renders the same rig. Taking the lock and
// clearing the block are part of the measured step.
static void BM_DrumPadBlockPlain (benchmark::State& state)
{
    DrumPad rig;
    engine_bench::timeBlocks (state,
                              [&]
                              {
                                  const juce::ScopedLock audio (rig.context.lock);
                                  rig.block.clear();
                                  rig.pad.processBlock (rig.block, rig.midi);
                                  benchmark::DoNotOptimize (rig.block.getReadPointer (0));
                              });
}
BENCHMARK (BM_DrumPadBlockPlain)->Unit (benchmark::kMicrosecond);

static void BM_RecorderBlockOverdubbingTheSamePad (benchmark::State& state)
{
    DrumPad rig;
    // The order of these locals matters: the recorder keeps to a host and a pad that were made
    // before it, and so is destroyed before them.
    BenchRecorderHost host (rig.context.lock);
    torvane_engine::RecordSampleAudioProcessor recorder (host);
    recorder.prepareToPlay (kDrumRate, kDrumBlock);
    // 40 beats at the host's 120 BPM make 20 seconds, or 882000 frames, so a take lasts about
    // 1,723 blocks of 512.
    recorder.prepareRecording (&rig.pad, std::make_unique<juce::MemoryOutputStream>(), 40, false, true);
    recorder.startRecording();
    engine_bench::timeBlocks (
        state,
        [&]
        {
            const juce::ScopedLock audio (rig.context.lock);
            // The block is both input and output, so the constant 0.1 input is written afresh each
            // time instead of feeding the last output back in.
            for (int c = 0; c < 2; ++c)
                juce::FloatVectorOperations::fill (rig.block.getWritePointer (c), 0.1f, kDrumBlock);
            recorder.processBlock (rig.block, rig.midi);
            benchmark::DoNotOptimize (rig.block.getReadPointer (0));
            // Once a take is full the recorder stops by itself, and later blocks would no longer
            // measure recording. The restart runs inside the measured step, so its new stream
            // counts in that block's time.
            if (!recorder.isRecording())
            {
                recorder.cancelRecording();
                recorder.prepareRecording (&rig.pad, std::make_unique<juce::MemoryOutputStream>(), 40, false,
                                           true);
                recorder.startRecording();
            }
        });
    recorder.cancelRecording();
}
BENCHMARK (BM_RecorderBlockOverdubbingTheSamePad)->Unit (benchmark::kMicrosecond);

static void BM_GridStepWithHundredAreaQueries (benchmark::State& state)
{
    // Nothing is written under the data folder here.
    pad_test::PadSessionDouble padSession (juce::File::getSpecialLocation (juce::File::tempDirectory));
    padSession.features = juce::StringArray{"Drumming"};
    ProductFeatures features;
    features.drumming = true;
    torvane_engine::SessionAudioProcessor session (0, 2, padSession.context, nullptr, features);
    BenchGridHost host (padSession);
    torvane_engine::DrummingGrid grid (host, session, features);
    grid.setActiveArea (6, 6);
    // Argument 0 leaves the route queue empty and 1 queues one change per block; the difference
    // between the two runs is the cost of a route change.
    const bool routing = state.range (0) != 0;
    int step = 0;
    engine_bench::timeBlocks (state,
                              [&]
                              {
                                  // Steps 0 to 99 give pads 0 to 99 the value 0, step 100 gives
                                  // pad 0 the value 1, and step 1000 starts again at 0. After the
                                  // first pass, each call thus differs from the pad's previous
                                  // one.
                                  if (routing)
                                      grid.setPadRouteAt (step % 100, (step / 100) % 10);
                                  ++step;
                                  grid.applyPendingRoutes();
                                  // The answers are summed and the sum is handed to DoNotOptimize,
                                  // so that the compiler can't drop the queries.
                                  int active = 0;
                                  for (int k = 0; k < 100; ++k)
                                      active += grid.isPadProcessorActive (grid.getPadProcessor (k)) ? 1 : 0;
                                  benchmark::DoNotOptimize (active);
                              });
}
BENCHMARK (BM_GridStepWithHundredAreaQueries)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
