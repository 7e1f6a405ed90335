// The headline audio figure: how many pads one core plays in real time. One pad's whole chain (transport,
// warping source with the time-stretch source and the scratch, the media source with looping and the
// resampling to the output rate) renders 512-frame stereo blocks at 48 kHz from 44.1 kHz media at speed
// 1.25, with the player cursor handed over around every block as the pad processor does.
//
// Beside it: the same pad slowed to speed 0.8, so that the resampling reads the media more slowly than
// the output plays (its narrow kernel); rate conversion alone (44.1 kHz media at speed 1) and a pad that
// needs no conversion (48 kHz media at speed 1), without and with the time-stretch source in the chain. Each
// runs with 1 pad, and with 8 and 32 pads started together, as a session starts them, so that their heavy
// blocks fall together.
//
// Keep these settings as they are, so that later changes compare against the same work. "pads_per_core"
// is the real-time duration of the blocks rendered divided by the CPU time they took; the "_p99" and
// "_worst" counters divide it by the 99th percentile and by the worst block's thread CPU time instead.

#include "audio/tests/support/WarpTestChain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

namespace
{

constexpr int kPadBenchBlock = 512;
constexpr double kPadBenchOutputRate = 48000.0;
constexpr double kPadBenchMediaRate = 44100.0;
constexpr double kPadBenchSpeed = 1.25;
constexpr double kPadBenchSeconds = 4.0;

/** Four seconds of a two-tone signal at a media rate, computed once: the reader only copies. */
const std::vector<float>& padBenchTable (double rate)
{
    const auto make = [] (double mediaRate)
    {
        std::vector<float> values ((size_t)(kPadBenchSeconds * mediaRate));
        for (size_t i = 0; i < values.size(); ++i)
        {
            const double t = (double)i / mediaRate;
            values[i] =
                (float)(0.4 * std::sin (2.0 * M_PI * 440.0 * t) + 0.1 * std::sin (2.0 * M_PI * 3520.0 * t));
        }
        return values;
    };
    static const std::vector<float> at44 = make (44100.0);
    static const std::vector<float> at48 = make (48000.0);
    return rate == 48000.0 ? at48 : at44;
}

/** What one pad of a benchmark plays. */
struct PadBenchSetting
{
    bool withTimeStretch = false;
    bool efficient = true;
    double mediaRate = kPadBenchMediaRate;
    double speed = kPadBenchSpeed;
};

std::unique_ptr<warp_test::PadChain> makeBenchPad (const PadBenchSetting& setting)
{
    const auto& table = padBenchTable (setting.mediaRate);
    auto* reader =
        new warp_test::FunctionReader ([&table] (juce::int64 frame) { return table[(size_t)frame]; },
                                       (juce::int64)table.size(), setting.mediaRate);
    auto pad = std::make_unique<warp_test::PadChain> (reader, setting.withTimeStretch, kPadBenchBlock,
                                                      kPadBenchOutputRate, setting.efficient);
    pad->media->startLooping();
    pad->start();
    // Past the engine's start-up, the first loop seam and the media reader's first reads.
    for (int b = 0; b < 400; ++b)
        pad->renderBlock (setting.speed);
    return pad;
}

/** The CPU time of the calling thread, in seconds. */
double threadSeconds() noexcept
{
    timespec now{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

/** Renders `pads` pads started together, one block of each per iteration, and reports beside the mean
    the 99th percentile and the worst of the blocks' CPU time, and the pads one core holds at each:
    real time has to hold at the worst blocks, not on average. */
void runPadBench (benchmark::State& state, const PadBenchSetting& setting, int pads = 1)
{
    std::vector<std::unique_ptr<warp_test::PadChain>> chain;
    for (int p = 0; p < pads; ++p)
        chain.push_back (makeBenchPad (setting));

    for (auto _ : state)
        for (auto& pad : chain)
        {
            const auto& block = pad->renderBlock (setting.speed);
            benchmark::DoNotOptimize (block.getReadPointer (0)[0]);
        }

    const double blockSeconds = kPadBenchBlock / kPadBenchOutputRate;
    state.counters["pads_per_core"] =
        benchmark::Counter ((double)state.iterations() * blockSeconds * pads, benchmark::Counter::kIsRate);

    // Then, apart from the timed loop (reading the thread's CPU clock is a system call), 2,000 blocks
    // (20 seconds) each timed on its own; fewer, but at least 200, for many pads.
    std::vector<double> blockTimes;
    const int timedBlocks = std::max (200, 2000 / pads);
    for (int b = 0; b < timedBlocks; ++b)
    {
        const double started = threadSeconds();
        for (auto& pad : chain)
        {
            const auto& block = pad->renderBlock (setting.speed);
            benchmark::DoNotOptimize (block.getReadPointer (0)[0]);
        }
        blockTimes.push_back (threadSeconds() - started);
    }

    if (blockTimes.empty())
        return;

    std::sort (blockTimes.begin(), blockTimes.end());
    const double p99 = blockTimes[std::min (blockTimes.size() - 1, blockTimes.size() * 99 / 100)];
    const double worst = blockTimes.back();
    double sum = 0.0;
    for (double t : blockTimes)
        sum += t;
    const double mean = sum / (double)blockTimes.size();

    state.counters["mean_us"] = mean * 1e6;
    state.counters["p99_us"] = p99 * 1e6;
    state.counters["worst_us"] = worst * 1e6;
    state.counters["p99_over_mean"] = p99 / mean;
    state.counters["pads_per_core_p99"] = blockSeconds * pads / p99;
    state.counters["pads_per_core_worst"] = blockSeconds * pads / worst;
}

void BM_PadChainEfficientStretch (benchmark::State& state)
{
    runPadBench (state, {true, true}, (int)state.range (0));
}

void BM_PadChainNormalStretch (benchmark::State& state)
{
    runPadBench (state, {true, false}, (int)state.range (0));
}

void BM_PadChainResampleOnly (benchmark::State& state)
{
    runPadBench (state, {false, true}, (int)state.range (0));
}

/** As BM_PadChainResampleOnly at speed 0.8: the interpolator's narrow kernel instead of its wide one. */
void BM_PadChainResampleOnlySlowed (benchmark::State& state)
{
    runPadBench (state, {false, true, kPadBenchMediaRate, 0.8}, (int)state.range (0));
}

/** Rate conversion alone: 44.1 kHz media at speed 1. */
void BM_PadChainRateOnly (benchmark::State& state)
{
    runPadBench (state, {false, true, kPadBenchMediaRate, 1.0}, (int)state.range (0));
}

/** A pad that needs no conversion: media at the output rate, speed 1. */
void BM_PadChainBypass (benchmark::State& state)
{
    runPadBench (state, {false, true, kPadBenchOutputRate, 1.0}, (int)state.range (0));
}

/** A stretched pad that needs no conversion: media at the output rate, speed 1, the engine bypassed. */
void BM_PadChainStretchBypass (benchmark::State& state)
{
    runPadBench (state, {true, true, kPadBenchOutputRate, 1.0}, (int)state.range (0));
}

} // namespace

// Argument: the pads rendered together in each block (1, and 8 and 32 as a session starts them).
#define SELKIRT_PAD_BENCH(name)                                                                              \
    BENCHMARK (name)                                                                                         \
        ->Arg (1)                                                                                            \
        ->Unit (benchmark::kMicrosecond)                                                                     \
        ->MinTime (2.0)                                                                                      \
        ->Repetitions (5)                                                                                    \
        ->ReportAggregatesOnly (true);                                                                       \
    BENCHMARK (name)->Arg (8)->Arg (32)->Unit (benchmark::kMicrosecond)->MinTime (2.0)

SELKIRT_PAD_BENCH (BM_PadChainEfficientStretch);
SELKIRT_PAD_BENCH (BM_PadChainNormalStretch);
SELKIRT_PAD_BENCH (BM_PadChainResampleOnly);
SELKIRT_PAD_BENCH (BM_PadChainResampleOnlySlowed);
SELKIRT_PAD_BENCH (BM_PadChainRateOnly);
SELKIRT_PAD_BENCH (BM_PadChainBypass);
SELKIRT_PAD_BENCH (BM_PadChainStretchBypass);
