// One column group's block (256 frames at 48 kHz, under the audio lock, the clock at 120 BPM) mixing 8 or 10
// playing time-stretched pads through gain, EQ, column filter, mini effect and loop roll, with and without
// the past-audio ring and spectrum; the spectrum alone; and ten groups one after the other (one pad each),
// as the session runs them. Beside the mean each reports the 99th percentile and the worst block, timed on
// the thread's CPU clock apart from the timed loop.

#include "engine/graph/GroupAudioProcessor.h"
#include "engine/graph/PadAudioProcessor.h"
#include "engine/tests/support/PadTestRig.h"

#include "dsp/Backend.h"
#include "effects/BypassScratch.h"
#include "effects/LoopRollFx.h"
#include "effects/MiniFx.h"
#include "effects/TorvaneMiniFxFactory.h"

#include "engine/bench/support/BlockTimes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

namespace group_benchmark
{

constexpr double kGroupBenchRate = 48000.0;
constexpr int kGroupBenchBlock = 256;
constexpr juce::int64 kGroupLoopFrames = 105840; // 4 beats at 100 BPM, 44.1 kHz

float groupLoopSample (juce::int64 frame)
{
    const double t = (double)(frame % kGroupLoopFrames) / 44100.0;
    return (float)(0.2 * std::sin (2.0 * M_PI * 220.0 * t) + 0.1 * std::sin (2.0 * M_PI * 1330.0 * t));
}

/** Groups of playing stretched pads, each with its mini effect and loop roll, in one session double. */
struct GroupSet
{
    GroupSet (int numGroups, int padsPerGroup, bool fft) : factory (catalogs.data())
    {
        brx::initialiseBackend();
        fx::prepareBypassScratch (kGroupBenchBlock);
        context.clock.setSampleRate (kGroupBenchRate);
        context.clock.setTempo (false, 120.0);
        context.clock.start (0.0);
        ProductFeatures features;
        features.selkirt = true;
        for (int g = 0; g < numGroups; ++g)
        {
            minis.emplace_back (new brio::MiniFx (factory, 1));
            rolls.emplace_back (new fx::LoopRollFx (new audio::LoopRollUnit (2, false)));
            minis.back()->prepare ({kGroupBenchRate, kGroupBenchBlock});
            rolls.back()->prepare ({kGroupBenchRate, kGroupBenchBlock});
            auto group = std::make_unique<torvane_engine::GroupAudioProcessor> (
                "Col" + juce::String (g + 1), g, padsPerGroup, minis.back().get(), rolls.back().get(),
                context, features);
            for (int p = 0; p < padsPerGroup; ++p)
                group->getPadProcessor (p)->setMediaSource (
                    pad_test::makeFunctionMedia (groupLoopSample, kGroupLoopFrames, 44100.0), 4, 100.0);
            group->prepareToPlay (kGroupBenchRate, kGroupBenchBlock);
            for (int p = 0; p < padsPerGroup; ++p)
            {
                group->getPadProcessor (p)->followClockTempo (context.clock);
                group->getPadProcessor (p)->startPlayback (true);
            }
            group->setLocalParameter (torvane_engine::GroupAudioProcessor::needFftParam, false,
                                      fft ? 1.0f : 0.0f);
            group->setLocalParameter (torvane_engine::GroupAudioProcessor::biFilterParam, false, 0.3f);
            groups.push_back (std::move (group));
        }
    }

    ~GroupSet()
    {
        for (auto& group : groups)
            group->releaseResources();
        groups.clear();
        for (auto& m : minis)
            m->release();
        for (auto& r : rolls)
            r->release();
        fx::releaseBypassScratch();
    }

    void render()
    {
        context.clock.advance (out);
        const juce::ScopedLock audio (context.lock);
        out.clear();
        for (auto& group : groups)
            group->processBlock (out, midi);
        benchmark::DoNotOptimize (out.getReadPointer (0)[0]);
    }

    juce::ScopedJuceInitialiser_GUI juceRunning; // the message manager the effects post to
    pad_test::TestEngineContext context;
    std::array<fx::TweakSheetCatalog, 2> catalogs;
    torvane_engine::TorvaneMiniFxFactory factory;
    std::vector<core::Ref<brio::MiniFx>> minis;
    std::vector<core::Ref<fx::LoopRollFx>> rolls;
    std::vector<std::unique_ptr<torvane_engine::GroupAudioProcessor>> groups;
    juce::AudioBuffer<float> out{2, kGroupBenchBlock};
    juce::MidiBuffer midi;
};

void runGroups (benchmark::State& state, int numGroups, int pads, bool fft)
{
    GroupSet set (numGroups, pads, fft);
    for (int i = 0; i < 200; ++i) // past the stretchers' start
        set.render();
    engine_bench::timeBlocks (
        state, [&] { set.render(); }, 1000);
}

void BM_GroupEightPads (benchmark::State& state)
{
    runGroups (state, 1, 8, false);
}
BENCHMARK (BM_GroupEightPads)->Unit (benchmark::kMicrosecond);

void BM_GroupEightPadsWithSpectrum (benchmark::State& state)
{
    runGroups (state, 1, 8, true);
}
BENCHMARK (BM_GroupEightPadsWithSpectrum)->Unit (benchmark::kMicrosecond);

void BM_GroupTenPads (benchmark::State& state)
{
    runGroups (state, 1, 10, false);
}
BENCHMARK (BM_GroupTenPads)->Unit (benchmark::kMicrosecond);

void BM_GroupTenPadsWithSpectrum (benchmark::State& state)
{
    runGroups (state, 1, 10, true);
}
BENCHMARK (BM_GroupTenPadsWithSpectrum)->Unit (benchmark::kMicrosecond);

void BM_TenGroupsOnePadEachWithSpectrum (benchmark::State& state)
{
    runGroups (state, 10, 1, true);
}
BENCHMARK (BM_TenGroupsOnePadEachWithSpectrum)->Unit (benchmark::kMicrosecond);

void BM_ComputeSpectrum (benchmark::State& state)
{
    torvane_engine::FFTProvider provider;
    provider.prepare (kGroupBenchRate);
    juce::AudioBuffer<float> block (2, kGroupBenchBlock);
    for (int i = 0; i < kGroupBenchBlock; ++i)
        block.setSample (0, i, groupLoopSample (i));
    for (int i = 0; i < 20; ++i)
        provider.pushPastAudio (block);
    engine_bench::timeBlocks (
        state, [&] { provider.computeSpectrum(); }, 5000);
}
BENCHMARK (BM_ComputeSpectrum)->Unit (benchmark::kMicrosecond);

} // namespace group_benchmark
