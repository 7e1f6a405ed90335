// Time per 256-frame stereo block of the looping source over a 100-frame sine held in memory, split into the
// blocks that meet a seam and the blocks that do not: a loop of whole cycles (its seam goes on smoothly and
// is left alone) against one cut at the crest (its end rings out over the next pass's first 48 frames).
// Counters: mean, p99 and worst of each kind, in microseconds, and the seam blocks' mean over the others'.

#include "audio/LoopingAudioSource.h"
#include "audio/ReversibleAudioSourceAdapter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace
{

constexpr int kLoopBenchBlock = 256;

/** 8,192 frames of a 100-frame sine, stereo: more than a pass and its seam read. */
juce::AudioBuffer<float> sineFrames()
{
    juce::AudioBuffer<float> frames (2, 8192);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < frames.getNumSamples(); ++i)
            frames.setSample (c, i, (float)std::sin (2.0 * M_PI * (double)i / 100.0));
    return frames;
}

struct BlockFigures
{
    double mean = 0.0, p99 = 0.0, worst = 0.0;
};

BlockFigures figuresOf (std::vector<double>& micros)
{
    BlockFigures f;
    if (micros.empty())
        return f;
    std::sort (micros.begin(), micros.end());
    for (const auto m : micros)
        f.mean += m;
    f.mean /= (double)micros.size();
    f.p99 = micros[std::min (micros.size() - 1, micros.size() * 99 / 100)];
    f.worst = micros.back();
    return f;
}

void BM_LoopingSourceSeamBlock (benchmark::State& state)
{
    const bool cut = state.range (0) != 0;
    const juce::int64 loopEnd = cut ? 4825 : 4800; // 48.25 cycles end at the crest; 48 meet the start
    auto frames = sineFrames();
    juce::MemoryAudioSource sine (frames, false);
    brio::ReversibleAudioSourceAdapter adapter (&sine, false);
    brio::LoopingAudioSource looping (&adapter, false);
    looping.prepareToPlay (kLoopBenchBlock, 48000.0);
    looping.setLoopStart (0);
    looping.setLoopEnd (loopEnd);
    looping.setNextReadPosition (0);
    looping.startLooping();
    juce::AudioBuffer<float> block (2, kLoopBenchBlock);

    std::vector<double> seamMicros, plainMicros;
    juce::int64 played = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        looping.getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, kLoopBenchBlock));
        const auto micros =
            std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - start);
        benchmark::DoNotOptimize (block.getReadPointer (0)[0]);
        // A block meets a seam when a pass ends inside it or its ring-out still runs from the last one.
        const auto into = played % loopEnd;
        const bool seam =
            into + kLoopBenchBlock > loopEnd || into < brio::LoopingAudioSource::seamCrossfadeFrames;
        (seam ? seamMicros : plainMicros).push_back (micros.count());
        played += kLoopBenchBlock;
    }
    const auto seam = figuresOf (seamMicros), plain = figuresOf (plainMicros);
    state.counters["seam_mean_us"] = seam.mean;
    state.counters["seam_p99_us"] = seam.p99;
    state.counters["seam_worst_us"] = seam.worst;
    state.counters["plain_mean_us"] = plain.mean;
    state.counters["plain_p99_us"] = plain.p99;
    state.counters["plain_worst_us"] = plain.worst;
    state.counters["seam_over_plain"] = plain.mean > 0.0 ? seam.mean / plain.mean : 0.0;
    state.SetLabel (cut ? "cut at the crest: rings out" : "whole cycles: smooth");
}
BENCHMARK (BM_LoopingSourceSeamBlock)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

} // namespace
