// The headline audio figure: how many pads one core plays in real time. One pad's whole chain (transport,
// warping source with the time-stretch source and the scratch, the media source with looping and the
// resampling to the output rate) renders 512-frame stereo blocks at 48 kHz from 44.1 kHz media at speed
// 1.25, with the player cursor handed over around every block as the pad processor does.
//
// Keep these settings as they are, so that later changes compare against the same work. "pads_per_core"
// is the real-time duration of the blocks rendered divided by the CPU time they took.

#include "audio/tests/support/WarpTestChain.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

constexpr int kPadBenchBlock = 512;
constexpr double kPadBenchOutputRate = 48000.0;
constexpr double kPadBenchMediaRate = 44100.0;
constexpr double kPadBenchSpeed = 1.25;
constexpr juce::int64 kPadBenchMediaFrames = 4 * 44100;

/** Four seconds of a two-tone signal, computed once: the reader only copies. */
const std::vector<float>& padBenchTable()
{
    static const std::vector<float> table = []
    {
        std::vector<float> values ((size_t)kPadBenchMediaFrames);
        for (size_t i = 0; i < values.size(); ++i)
        {
            const double t = (double)i / kPadBenchMediaRate;
            values[i] =
                (float)(0.4 * std::sin (2.0 * M_PI * 440.0 * t) + 0.1 * std::sin (2.0 * M_PI * 3520.0 * t));
        }
        return values;
    }();
    return table;
}

std::unique_ptr<warp_test::PadChain> makeBenchPad (bool withTimeStretch, bool efficient)
{
    const auto& table = padBenchTable();
    auto* reader =
        new warp_test::FunctionReader ([&table] (juce::int64 frame) { return table[(size_t)frame]; },
                                       kPadBenchMediaFrames, kPadBenchMediaRate);
    auto pad = std::make_unique<warp_test::PadChain> (reader, withTimeStretch, kPadBenchBlock,
                                                      kPadBenchOutputRate, efficient);
    pad->media->startLooping();
    pad->start();
    // Past the engine's start-up, the first loop seam and the media reader's first reads.
    for (int b = 0; b < 400; ++b)
        pad->renderBlock (kPadBenchSpeed);
    return pad;
}

void runPadBench (benchmark::State& state, bool withTimeStretch, bool efficient)
{
    auto pad = makeBenchPad (withTimeStretch, efficient);
    for (auto _ : state)
    {
        const auto& block = pad->renderBlock (kPadBenchSpeed);
        benchmark::DoNotOptimize (block.getReadPointer (0)[0]);
    }
    const double blockSeconds = kPadBenchBlock / kPadBenchOutputRate;
    state.counters["pads_per_core"] =
        benchmark::Counter ((double)state.iterations() * blockSeconds, benchmark::Counter::kIsRate);
}

void BM_PadChainEfficientStretch (benchmark::State& state)
{
    runPadBench (state, true, true);
}

void BM_PadChainNormalStretch (benchmark::State& state)
{
    runPadBench (state, true, false);
}

void BM_PadChainResampleOnly (benchmark::State& state)
{
    runPadBench (state, false, true);
}

} // namespace

BENCHMARK (BM_PadChainEfficientStretch)
    ->Unit (benchmark::kMicrosecond)
    ->MinTime (2.0)
    ->Repetitions (5)
    ->ReportAggregatesOnly (true);
BENCHMARK (BM_PadChainNormalStretch)
    ->Unit (benchmark::kMicrosecond)
    ->MinTime (2.0)
    ->Repetitions (5)
    ->ReportAggregatesOnly (true);
BENCHMARK (BM_PadChainResampleOnly)
    ->Unit (benchmark::kMicrosecond)
    ->MinTime (2.0)
    ->Repetitions (5)
    ->ReportAggregatesOnly (true);
