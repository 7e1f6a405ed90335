// One pad processor's block (256 frames at 48 kHz, under the audio lock, the clock at 120 BPM) playing a
// 4-beat loop of 44.1 kHz media at 100 BPM, time-stretched to the clock's tempo and resampled; then a
// session-sized load of 10 stretched loops and 16 one-shots together. Beside the mean each reports the
// 99th percentile and the worst block, timed on the thread's CPU clock apart from the timed loop.
// Then Rubber Band's command-line tool (real-time mode, the faster engine that the pads use) on the same
// loop at the same ratio, as CPU per second of audio against the stretched pad's.

#include "engine/tests/support/PadTestRig.h"

#include "engine/bench/support/BlockTimes.h"

#include "foundation/tests/support/RunTool.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

namespace pad_benchmark
{

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;
constexpr double kBlockSeconds = kBlock / kRate;
constexpr double kMediaRate = 44100.0;
constexpr juce::int64 kLoopFrames = 105840; // 4 beats at 100 BPM
constexpr double kToolSeconds = 24.0;       // ten loops, so that the tool's start costs little

float loopSample (juce::int64 frame)
{
    const double t = (double)(frame % kLoopFrames) / kMediaRate;
    return (float)(0.3 * std::sin (2.0 * M_PI * 220.0 * t) + 0.2 * std::sin (2.0 * M_PI * 1330.0 * t));
}

/** The pads of one benchmark in one session double, all started together. */
struct PadSet
{
    PadSet (int loops, int shots, bool stretch)
    {
        context.clock.setSampleRate (kRate);
        context.clock.setTempo (false, 120.0);
        context.clock.start (0.0);
        for (int i = 0; i < loops; ++i)
        {
            auto pad = std::make_unique<torvane_engine::PadAudioProcessor> ("Loop", stretch, context);
            pad->prepareToPlay (kRate, kBlock);
            pad->setMediaSource (pad_test::makeFunctionMedia (loopSample, kLoopFrames, kMediaRate), 4, 100.0);
            pad->followClockTempo (context.clock);
            pad->startPlayback (true);
            pads.push_back (std::move (pad));
        }
        for (int i = 0; i < shots; ++i)
        {
            auto pad = std::make_unique<torvane_engine::PadAudioProcessor> ("DrummingPad", false, context);
            pad->prepareToPlay (kRate, kBlock);
            pad->setMediaSource (pad_test::makeFunctionMedia (loopSample, 22050, kMediaRate), 0, 0.0);
            pad->setLooping (false);
            pad->setPlayMode (1);
            pad->startPlayback (false);
            shotPads.push_back (pad.get());
            pads.push_back (std::move (pad));
        }
    }

    /** One session block: the clock moves, every pad plays; one-shots that ended start again. */
    void render()
    {
        context.clock.advance (block);
        const juce::ScopedLock audio (context.lock);
        for (auto& pad : pads)
        {
            block.clear();
            pad->processBlock (block, midi);
            benchmark::DoNotOptimize (block.getReadPointer (0)[0]);
        }
        for (auto* shot : shotPads)
            if (!shot->isPlaying())
                shot->startPlayback (false);
    }

    pad_test::TestEngineContext context;
    std::vector<std::unique_ptr<torvane_engine::PadAudioProcessor>> pads;
    std::vector<torvane_engine::PadAudioProcessor*> shotPads;
    juce::AudioBuffer<float> block{2, kBlock};
    juce::MidiBuffer midi;
};

void runPadBlocks (benchmark::State& state, int loops, int shots, bool stretch)
{
    PadSet set (loops, shots, stretch);
    for (int i = 0; i < 200; ++i) // past the stretcher's start
        set.render();

    const auto mean = engine_bench::timeBlocks (state, [&] { set.render(); });
    state.counters["cpu_ms_per_audio_s"] = mean / kBlockSeconds * 1e3;
}

void BM_PadBlockStretched (benchmark::State& state)
{
    runPadBlocks (state, 1, 0, true);
}
BENCHMARK (BM_PadBlockStretched)->Unit (benchmark::kMicrosecond);

void BM_PadBlockResampled (benchmark::State& state)
{
    runPadBlocks (state, 1, 0, false);
}
BENCHMARK (BM_PadBlockResampled)->Unit (benchmark::kMicrosecond);

void BM_PadBlockTenLoopsSixteenShots (benchmark::State& state)
{
    runPadBlocks (state, 10, 16, true);
}
BENCHMARK (BM_PadBlockTenLoopsSixteenShots)->Unit (benchmark::kMicrosecond);

/** Ten loops of the media as a WAV file at the media rate, written once. */
const juce::File& toolInput()
{
    static juce::TemporaryFile file (".wav");
    static const bool written = pad_test::writePadWav (
        file.getFile(), (juce::int64) (kToolSeconds * kMediaRate), loopSample, kMediaRate);
    juce::ignoreUnused (written);
    return file.getFile();
}

void BM_RubberBandToolSameLoopAndRatio (benchmark::State& state)
{
    const auto& input = toolInput();
    juce::TemporaryFile output (".wav");
    // 100 BPM media at a 120 BPM clock: the time ratio 100 / 120.
    const juce::StringArray command{"rubberband",
                                    "-R",
                                    "-2",
                                    "-q",
                                    "-t",
                                    juce::String (100.0 / 120.0, 6),
                                    input.getFullPathName(),
                                    output.getFile().getFullPathName()};
    for (auto _ : state)
    {
        if (!testing_support::runToolForOutput (command).started)
        {
            state.SkipWithError ("the rubberband tool is not installed");
            return;
        }
    }
    // Per second of the audio it wrote (the media's seconds at the new tempo), process start included.
    const double outputSeconds = kToolSeconds * 100.0 / 120.0;
    state.counters["audio_s_per_s"] =
        benchmark::Counter ((double)state.iterations() * outputSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK (BM_RubberBandToolSameLoopAndRatio)->UseRealTime()->Unit (benchmark::kMillisecond)->Iterations (3);

} // namespace pad_benchmark
