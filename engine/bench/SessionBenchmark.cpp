// The session's block at 48 kHz / 256 frames (the clock at 120 BPM) with ten stretched 4-beat loops, one per
// column, following the clock's tempo as the pad object makes them, and sixteen one-shots in eight columns
// started again on the next beat after they end (also with the metronome clicking on every beat; every
// block captures the network tempo session's timeline), reported beside the 5.33 ms a block lasts; the idle
// block, with no pad loaded and with every pad loaded and stopped; the block in which eight stretched loops
// start, on one bar or without quantise, beside the steady block; and the sub-block adapter taking a
// 1024-frame device block (four sub-blocks) against calling the same light processor on four 256-frame blocks
// directly. Beside the mean each reports the 99th percentile and the worst block, timed on the thread's CPU
// clock apart from the timed loop.

#include "engine/graph/GroupAudioProcessor.h"
#include "engine/graph/MetronomeAudioProcessor.h"
#include "engine/graph/PadAudioProcessor.h"
#include "engine/graph/SessionAudioProcessor.h"
#include "engine/graph/SessionBeatDevice.h"
#include "engine/graph/VirtualAudioIO.h"
#include "engine/tests/support/FakeAudioDevice.h"
#include "engine/tests/support/PadTestRig.h"
#include "engine/tests/support/SessionProcessorRig.h"

#include "audio/BrioAudioProcessor.h"
#include "dsp/Backend.h"

#include "engine/bench/support/BlockTimes.h"

#include <benchmark/benchmark.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace session_benchmark
{

constexpr double kSessionBenchRate = 48000.0;
constexpr int kSessionBenchBlock = 256;
constexpr double kBlockBudgetUs = 1e6 * kSessionBenchBlock / kSessionBenchRate;
constexpr juce::int64 kSessionLoopFrames = 105840; // 4 beats at 100 BPM, 44.1 kHz
constexpr juce::int64 kOneShotFrames = 11025;      // a quarter of a second

float sessionLoopSample (juce::int64 frame)
{
    const double t = (double)(frame % kSessionLoopFrames) / 44100.0;
    return (float)(0.1 * std::sin (2.0 * M_PI * 220.0 * t) + 0.05 * std::sin (2.0 * M_PI * 1330.0 * t));
}

float oneShotSample (juce::int64 frame)
{
    const double t = (double)frame / 44100.0;
    return (float)(0.2 * std::exp (-12.0 * t) * std::sin (2.0 * M_PI * 180.0 * t));
}

/** A prepared session of ten columns playing the loops and one-shots. */
struct PlayingSession
{
    using Session = torvane_engine::SessionAudioProcessor;

    /** withPads loads the loops and one-shots; started plays the loops and has the one-shots start again
        (off, every pad stays loaded and stopped: an idle program with a pack open). */
    explicit PlayingSession (bool withPads = true, bool metronome = false, int workers = 0, int loops = 10,
                             bool started = true)
    {
        brx::initialiseBackend();
        session = session_rig::makeSessionProcessor (context, 1.0f, 0.3f);
        session->setWorkerThreads (workers);
        for (int g = 0; g < 10 && withPads; ++g)
        {
            auto& group = *session->getGroupProcessor (g);
            if (g < loops)
                group.getPadProcessor (0)->setMediaSource (
                    pad_test::makeFunctionMedia (sessionLoopSample, kSessionLoopFrames, 44100.0), 4, 100.0);
            for (int p = 1; p < 3 && g < 8; ++p)
            {
                auto* pad = group.getPadProcessor (p);
                pad->setMediaSource (pad_test::makeFunctionMedia (oneShotSample, kOneShotFrames, 44100.0), 1,
                                     240.0);
                pad->setPlayMode (1);
                pad->setLooping (false);
                auto& target = shotTargets[(size_t)(2 * g + p - 1)];
                target.processor = pad;
                pad->createQuantizedAction (&target);
            }
        }
        session->prepareToPlay (kSessionBenchRate, kSessionBenchBlock);
        for (int g = 0; g < 10 && withPads; ++g)
            for (int p = 0; p < 3; ++p)
                session->getGroupProcessor (g)->getPadProcessor (p)->followClockTempo (*context.clock);
        if (metronome)
            session->getMetronome()->setEnabled (true, torvane_engine::MetronomeAudioProcessor::kBeatType);
        for (int g = 0; g < loops && withPads && started; ++g)
            session->requestPadPlay (g, 0, true);
        this->pads = withPads && started;
        for (int b = 0; b < 300; ++b) // the clock starts, then the pads, then the stretchers settle
            render();
    }

    ~PlayingSession()
    {
        session->releaseResources();
        session.reset();
    }

    void render()
    {
        // One-shots that have ended are armed to play again on the next beat, two columns a block.
        for (int k = 0; k < 2 && pads; ++k)
        {
            const int g = next++ % 8;
            for (int p = 1; p < 3; ++p)
            {
                auto& target = shotTargets[(size_t)(2 * g + p - 1)];
                if (!target.armed && !target.processor->isPlaying())
                {
                    target.armed = true;
                    target.processor->scheduleQuantizedAction (3, 0.0);
                }
            }
        }
        block.clear();
        session->processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0)[0]);
    }

    juce::ScopedJuceInitialiser_GUI juceRunning; // the message manager the pads and effects post to
    session_rig::ProcessorContext context;
    std::unique_ptr<Session> session;
    juce::AudioBuffer<float> block{2, kSessionBenchBlock};
    juce::MidiBuffer midi;
    std::array<session_rig::StartOnGrid, 16> shotTargets;
    int next = 0;
    bool pads = true;
};

/** The block's mean (seconds), p99 and worst as shares of the block's budget. */
void reportBudgetShares (benchmark::State& state, double mean)
{
    state.counters["budget_share_of_mean"] = mean * 1e6 / kBlockBudgetUs;
    state.counters["budget_share_of_p99"] = state.counters["p99_us"] / kBlockBudgetUs;
    state.counters["budget_share_of_worst"] = state.counters["worst_us"] / kBlockBudgetUs;
}

void BM_SessionBlockTenLoopsSixteenOneShots (benchmark::State& state)
{
    PlayingSession playing;
    const double mean = engine_bench::timeBlocks (
        state, [&] { playing.render(); }, 2000);
    reportBudgetShares (state, mean);
}
BENCHMARK (BM_SessionBlockTenLoopsSixteenOneShots)->Unit (benchmark::kMicrosecond);

void BM_SessionBlockTenLoopsSixteenOneShotsAndMetronome (benchmark::State& state)
{
    PlayingSession playing (true, true);
    const double mean = engine_bench::timeBlocks (
        state, [&] { playing.render(); }, 2000);
    reportBudgetShares (state, mean);
}
BENCHMARK (BM_SessionBlockTenLoopsSixteenOneShotsAndMetronome)->Unit (benchmark::kMicrosecond);

void BM_SessionBlockNoPadPlaying (benchmark::State& state)
{
    PlayingSession idle (false);
    const double mean = engine_bench::timeBlocks (
        state, [&] { idle.render(); }, 2000);
    state.counters["budget_share_of_mean"] = mean * 1e6 / kBlockBudgetUs;
}
BENCHMARK (BM_SessionBlockNoPadPlaying)->Unit (benchmark::kMicrosecond);

void BM_SessionBlockLoadedPadsStopped (benchmark::State& state)
{
    // The idle program with a pack open: every column's pads hold their media (a stretched loop and two
    // one-shots with their quantised actions), none plays or waits.
    PlayingSession idle (true, false, 0, 10, false);
    const double mean = engine_bench::timeBlocks (
        state, [&] { idle.render(); }, 2000);
    reportBudgetShares (state, mean);
}
BENCHMARK (BM_SessionBlockLoadedPadsStopped)->Unit (benchmark::kMicrosecond);

void BM_SessionBlockWorkers (benchmark::State& state)
{
    // Wall clock: the workers' share of the block counts. Arguments: loops (10: the ten-loop session; 8:
    // eight columns each with a stretched loop and two one-shots), then the workers.
    const auto loops = (int)state.range (0);
    const auto workers = (int)state.range (1);
    PlayingSession playing (true, false, workers, loops);
    const double mean = engine_bench::timeBlocks (
        state, [&] { playing.render(); }, 2000, true);
    state.counters["workers"] = (double)playing.session->getWorkerThreadCount();
    reportBudgetShares (state, mean);
}
BENCHMARK (BM_SessionBlockWorkers)
    ->Unit (benchmark::kMicrosecond)
    ->UseRealTime()
    ->ArgsProduct ({{10, 8}, {0, 1, 3, 5, 7}});

void BM_SessionBlockWorkersNothingPlaying (benchmark::State& state)
{
    // Wall clock, as the idle program's audio thread meets it: no pad loaded or playing, with the workers
    // given (their wake-ups, if any, count in the block).
    PlayingSession idle (false, false, (int)state.range (0));
    const auto* pool = idle.session->getWorkerPool();
    const auto wokenBefore = pool != nullptr ? pool->getWorkersWoken() : 0;
    const double mean = engine_bench::timeBlocks (
        state, [&] { idle.render(); }, 2000, true);
    state.counters["workers"] = (double)idle.session->getWorkerThreadCount();
    state.counters["woken_per_block"] = pool != nullptr ? (double)(pool->getWorkersWoken() - wokenBefore) /
                                                              (double)(state.iterations() + 2000)
                                                        : 0.0;
    reportBudgetShares (state, mean);
}
BENCHMARK (BM_SessionBlockWorkersNothingPlaying)
    ->Unit (benchmark::kMicrosecond)
    ->UseRealTime()
    ->Arg (0)
    ->Arg (7);

/** Eight columns of stretched loops, each started by its own quantised action, and a ninth whose loop keeps
    the clock running. */
struct EightOnABar
{
    using Session = torvane_engine::SessionAudioProcessor;
    static constexpr int kPads = 8;

    EightOnABar()
    {
        brx::initialiseBackend();
        session = session_rig::makeSessionProcessor (context, 1.0f, 0.1f);
        session->setWorkerThreads (0); // one core, as the block ran before the workers
        for (int g = 0; g <= kPads; ++g)
            session->getGroupProcessor (g)->getPadProcessor (0)->setMediaSource (
                pad_test::makeFunctionMedia (sessionLoopSample, kSessionLoopFrames, 44100.0), 4,
                g < kPads ? 100.0 : 120.0);
        for (int g = 0; g < kPads; ++g)
        {
            targets[(size_t)g].processor = pad (g);
            pad (g)->createQuantizedAction (&targets[(size_t)g]);
        }
        session->prepareToPlay (kSessionBenchRate, kSessionBenchBlock);
        for (int g = 0; g <= kPads; ++g)
            pad (g)->followClockTempo (*context.clock);
        session->requestPadPlay (kPads, 0, true);
        for (int b = 0; b < 100; ++b)
            render();
    }

    ~EightOnABar()
    {
        session->releaseResources();
        session.reset();
    }

    torvane_engine::PadAudioProcessor* pad (int g)
    {
        return session->getGroupProcessor (g)->getPadProcessor (0);
    }

    bool anyPlaying()
    {
        for (int g = 0; g < kPads; ++g)
            if (pad (g)->isPlaying())
                return true;
        return false;
    }

    double render()
    {
        block.clear();
        const auto started = engine_bench::threadSeconds();
        session->processBlock (block, midi);
        const auto took = engine_bench::threadSeconds() - started;
        benchmark::DoNotOptimize (block.getReadPointer (0)[0]);
        return took;
    }

    juce::ScopedJuceInitialiser_GUI juceRunning;
    session_rig::ProcessorContext context;
    std::unique_ptr<Session> session;
    std::array<session_rig::StartOnGrid, kPads> targets;
    juce::AudioBuffer<float> block{2, kSessionBenchBlock};
    juce::MidiBuffer midi;
};

/** Each round starts the eight pads, times the block they start in and the 100 blocks after it, then
    stops them: on the next bar (quantised), or without quantise once they have waited a beat stopped
    (time for a stopped pad to prime its stretcher, in the middle of a bar). */
void timeEightStretchedStarts (benchmark::State& state, bool quantised)
{
    EightOnABar session;
    std::vector<double> starts, steady;
    for (auto _ : state)
    {
        for (int b = 0; b < 50 && session.anyPlaying(); ++b)
            session.render();
        double took = 0.0;
        if (quantised)
        {
            for (int g = 0; g < EightOnABar::kPads; ++g)
                session.pad (g)->scheduleQuantizedAction (5, 0.0);
            for (int b = 0; b < 2000 && !session.pad (0)->isPlaying(); ++b)
                took = session.render();
        }
        else
        {
            for (int b = 0; b < 94; ++b)
                session.render();
            for (int g = 0; g < EightOnABar::kPads; ++g)
                session.session->requestPadPlay (g, 0, true);
            took = session.render();
            if (!session.pad (0)->isPlaying())
                state.SkipWithError ("the pads did not start in the block after their request");
        }
        starts.push_back (took);
        for (int b = 0; b < 100; ++b)
            steady.push_back (session.render());
        for (int g = 0; g < EightOnABar::kPads; ++g)
            session.session->requestPadPlay (g, 0, false);
        for (int b = 0; b < 4; ++b)
            session.render();
    }
    std::sort (starts.begin(), starts.end());
    double startSum = 0.0;
    for (const auto t : starts)
        startSum += t;
    const double startMean = starts.empty() ? 0.0 : startSum / (double)starts.size();
    state.counters["start_block_mean_us"] = startMean * 1e6;
    state.counters["start_block_worst_us"] = starts.empty() ? 0.0 : starts.back() * 1e6;
    const double steadyMean = engine_bench::reportBlockTimes (state, steady);
    state.counters["start_over_steady_mean"] = steadyMean > 0.0 ? startMean / steadyMean : 0.0;
    state.counters["start_share_of_budget"] = startMean * 1e6 / kBlockBudgetUs;
}

void BM_SessionBlockEightStretchedPadsStartOnOneBar (benchmark::State& state)
{
    timeEightStretchedStarts (state, true);
}
BENCHMARK (BM_SessionBlockEightStretchedPadsStartOnOneBar)->Unit (benchmark::kMicrosecond)->Iterations (12);

void BM_SessionBlockEightStretchedPadsStartWithoutQuantise (benchmark::State& state)
{
    timeEightStretchedStarts (state, false);
}
BENCHMARK (BM_SessionBlockEightStretchedPadsStartWithoutQuantise)
    ->Unit (benchmark::kMicrosecond)
    ->Iterations (12);

/** A light processor: a gain on both channels. */
class GainProcessor : public brio::BrioAudioProcessor
{
public:
    GainProcessor() : brio::BrioAudioProcessor ("Gain", 2, 2) {}
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        buffer.applyGain (0.5f);
    }
};

void BM_AdapterOn1024FrameDeviceBlock (benchmark::State& state)
{
    fake_device::Control control;
    control.rate = kSessionBenchRate;
    control.blockSize = 1024;
    GainProcessor processor;
    torvane_engine::VirtualAudioIO adapter (2, 2);
    fake_device::Device device ("Fake A", control);
    adapter.setProcessor (&processor);
    adapter.audioDeviceAboutToStart (&device);
    std::vector<float> in (1024, 0.25f), left (1024), right (1024);
    const float* inputs[] = {in.data(), in.data()};
    float* outputs[] = {left.data(), right.data()};
    engine_bench::timeBlocks (
        state,
        [&]
        {
            adapter.audioDeviceIOCallback (inputs, 2, outputs, 2, 1024);
            benchmark::DoNotOptimize (left[0]);
        },
        5000);
    adapter.audioDeviceStopped();
}
BENCHMARK (BM_AdapterOn1024FrameDeviceBlock)->Unit (benchmark::kMicrosecond);

void BM_ProcessorDirectlyOnFour256FrameBlocks (benchmark::State& state)
{
    GainProcessor processor;
    juce::AudioBuffer<float> block (2, 256);
    juce::MidiBuffer midi;
    std::vector<float> in (1024, 0.25f), left (1024), right (1024);
    engine_bench::timeBlocks (
        state,
        [&]
        {
            for (int s = 0; s < 4; ++s)
            {
                for (int c = 0; c < 2; ++c)
                    block.copyFrom (c, 0, in.data() + 256 * s, 256);
                processor.processBlock (block, midi);
                juce::FloatVectorOperations::copy (left.data() + 256 * s, block.getReadPointer (0), 256);
                juce::FloatVectorOperations::copy (right.data() + 256 * s, block.getReadPointer (1), 256);
            }
            benchmark::DoNotOptimize (left[0]);
        },
        5000);
}
BENCHMARK (BM_ProcessorDirectlyOnFour256FrameBlocks)->Unit (benchmark::kMicrosecond);

} // namespace session_benchmark
