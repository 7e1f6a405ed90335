// Per 512-frame stereo block at 48 kHz: the look-ahead limiter; the loop roll looping (a 250 ms loop,
// mostly straight copies) and blending (a 512-frame loop, one boundary blend in every block); a
// bypassed tremolo effect against its bare unit. And 60 s of stereo through the limiter against
// ffmpeg's "alimiter" over the same raw file (ffmpeg's time includes its start-up and reading).

#include "effects/BypassScratch.h"
#include "effects/LoopRollFx.h"
#include "effects/TremoloFx.h"
#include "effects/W1LimiterFx.h"
#include "effects/tests/support/SoxRun.h"

#include "effects/bench/support/BlockTimes.h"

#include "dsp/Backend.h"

#include "foundation/tests/support/RunTool.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace concrete_fx_bench
{

/** The filters come from the DSP back end, chosen once as the program does at start-up. */
void useBackend()
{
    // Initialises only while the kind is negative, so every benchmark can call this first,
    // whichever of them are selected to run.
    if (brx::Backend::currentKind() < 0)
        brx::initialiseBackend();
}

constexpr int kFxBlock = 512;
constexpr double kFxRate = 48000.0;

// Both channels carry a sine peaking near 1.5, above full scale. Its rectified peaks lie about 52
// frames apart, closer than the limiter's 64-frame look-ahead, so at a threshold of 1.0 the
// limiter always has a peak to hold down.
juce::AudioBuffer<float> hotBlock()
{
    juce::AudioBuffer<float> block (2, kFxBlock);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kFxBlock; ++i)
            block.setSample (c, i, 1.5f * static_cast<float> (std::sin (0.06 * i)));
    return block;
}

void BM_W1LimiterBlock (benchmark::State& state)
{
    useBackend();
    // False leaves out the polling of the limit amount, so no listener work is set up.
    core::Ref<fx::W1LimiterFx> limiter (new fx::W1LimiterFx (false));
    limiter->prepare ({kFxRate, kFxBlock});
    const auto source = hotBlock();
    juce::AudioBuffer<float> block (source);
    fx_bench::BlockTimes times;
    for (auto _ : state)
    {
        // The limiter writes in place, so each pass needs the hot signal restored; otherwise it
        // would be fed its own limited output. The copy stays outside the callable given to
        // BlockTimes.
        block.makeCopyOf (source, true);
        times.run ([&] { limiter->process (block); });
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    times.report (state);
}

// Shared body of the two loop roll benchmarks, which differ only in loop length. The scratch is
// prepared before the roll runs and released after it.
void loopRollBlock (benchmark::State& state, double lengthMs)
{
    useBackend();
    fx::prepareBypassScratch (kFxBlock);
    core::Ref<fx::LoopRollFx> roll (new fx::LoopRollFx (new audio::LoopRollUnit (2, false)));
    roll->prepare ({kFxRate, kFxBlock});
    roll->setEffectTweak (0, fx::MultiTweak<1u> (fx::LoopRollFx::normaliseLength (lengthMs)));
    roll->setActivation (2);
    auto block = hotBlock();
    // These 2000 blocks are 1,024,000 frames, about 21 s, or some 85 passes of a 250 ms loop, and
    // they run before any timing starts.
    for (int i = 0; i < 2000; ++i) // past the first pass: the loop runs
        roll->process (block);
    fx_bench::BlockTimes times;
    for (auto _ : state)
    {
        times.run ([&] { roll->process (block); });
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    times.report (state);
    roll->release();
    fx::releaseBypassScratch();
}

void BM_LoopRollLooping (benchmark::State& state)
{
    useBackend();
    // 250 ms is 12,000 frames, about 23.4 blocks, so most blocks contain no loop boundary.
    loopRollBlock (state, 250.0);
}

void BM_LoopRollBlending (benchmark::State& state)
{
    useBackend();
    // Works out at 512 * 1000 / 48000 = 10.667 ms, the exact duration of one block.
    loopRollBlock (state, kFxBlock * 1000.0 / kFxRate);
}

// Measures the effect as constructed, without a call to setBypassed. Subtracting the time of
// BM_TremoloUnitBare, which uses the same rate, block size and starting signal, leaves the cost of
// the effect layer.
void BM_TremoloFxBypassed (benchmark::State& state)
{
    useBackend();
    fx::prepareBypassScratch (kFxBlock);
    core::Ref<fx::TremoloFx> tremolo (new fx::TremoloFx (new audio::TremoloUnit (2)));
    tremolo->prepare ({kFxRate, kFxBlock});
    auto block = hotBlock();
    fx_bench::BlockTimes times;
    for (auto _ : state)
    {
        times.run ([&] { tremolo->process (block); });
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    times.report (state);
    // The effect is released before the scratch it was prepared with.
    tremolo->release();
    fx::releaseBypassScratch();
}

void BM_TremoloUnitBare (benchmark::State& state)
{
    useBackend();
    audio::TremoloUnit unit (2);
    unit.prepare ({kFxRate, kFxBlock});
    auto block = hotBlock();
    fx_bench::BlockTimes times;
    for (auto _ : state)
    {
        times.run ([&] { unit.process (block); });
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    times.report (state);
}

constexpr int kLimiterSixtySeconds = 60 * 48000;

// Gives both sixty-second benchmarks the same input: a 440 Hz sine peaking at 1.5, as 2,880,000
// frames of left and right samples in turn.
std::vector<float> sixtySecondsInterleaved()
{
    std::vector<float> samples (static_cast<size_t> (kLimiterSixtySeconds) * 2);
    for (int i = 0; i < kLimiterSixtySeconds; ++i)
        samples[static_cast<size_t> (2 * i)] = samples[static_cast<size_t> (2 * i + 1)] =
            1.5f * static_cast<float> (std::sin (2.0 * M_PI * 440.0 * i / kFxRate));
    return samples;
}

void BM_W1LimiterSixtySeconds (benchmark::State& state)
{
    useBackend();
    const auto interleaved = sixtySecondsInterleaved();
    juce::AudioBuffer<float> all (2, kLimiterSixtySeconds);
    // Splits the interleaved samples into one array per channel, as the limiter expects; frame i
    // of channel c sits at 2 * i + c. This happens before the timed loop.
    for (int i = 0; i < kLimiterSixtySeconds; ++i)
        for (int c = 0; c < 2; ++c)
            all.setSample (c, i, interleaved[static_cast<size_t> (2 * i + c)]);
    core::Ref<fx::W1LimiterFx> limiter (new fx::W1LimiterFx (false));
    limiter->prepare ({kFxRate, kFxBlock});
    for (auto _ : state)
    {
        // 2,880,000 frames make exactly 5625 blocks of 512, so the last piece ends at the buffer's
        // end. A block size that does not divide the total would need a shorter last piece.
        for (int start = 0; start < kLimiterSixtySeconds; start += kFxBlock)
        {
            // Refers to the samples of the long buffer from this offset on, so cutting it into
            // blocks copies no audio.
            juce::AudioBuffer<float> piece (all.getArrayOfWritePointers(), 2, start, kFxBlock);
            limiter->process (piece);
        }
        benchmark::DoNotOptimize (all.getReadPointer (0));
    }
    // As a rate, the counter is divided by the elapsed time: 3 iterations in 1.5 s give 180 / 1.5
    // = 120 times real time.
    state.counters["realtime_x"] =
        benchmark::Counter (60.0 * static_cast<double> (state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FfmpegAlimiterSixtySeconds (benchmark::State& state)
{
    useBackend();
    const auto in = juce::File::getSpecialLocation (juce::File::tempDirectory)
                        .getNonexistentChildFile ("selkirt-alimiter", ".f32");
    // Written once before the loop, so creating the file is not timed.
    testing_support::writeRawFloats (in, sixtySecondsInterleaved());
    for (auto _ : state)
    {
        // Raw floats have no header, so format, rate and channel count must be given before the
        // input they describe. The null output discards the result, which keeps encoding and
        // writing out of the time.
        const juce::StringArray args{"ffmpeg",
                                     "-v",
                                     "error",
                                     "-f",
                                     "f32le",
                                     "-ar",
                                     "48000",
                                     "-ac",
                                     "2",
                                     "-i",
                                     in.getFullPathName(),
                                     "-af",
                                     "alimiter",
                                     "-f",
                                     "null",
                                     "-"};
        if (!testing_support::runToolForOutput (args, {.withErrors = true}).started)
        {
            state.SkipWithError ("ffmpeg did not start");
            // SkipWithError does not leave the loop by itself. Breaking, rather than returning,
            // still reaches the deletion of the temporary file.
            break;
        }
    }
    state.counters["realtime_x"] =
        benchmark::Counter (60.0 * static_cast<double> (state.iterations()), benchmark::Counter::kIsRate);
    in.deleteFile();
}

} // namespace concrete_fx_bench

BENCHMARK (concrete_fx_bench::BM_W1LimiterBlock);
BENCHMARK (concrete_fx_bench::BM_LoopRollLooping);
BENCHMARK (concrete_fx_bench::BM_LoopRollBlending);
BENCHMARK (concrete_fx_bench::BM_TremoloFxBypassed);
BENCHMARK (concrete_fx_bench::BM_TremoloUnitBare);
BENCHMARK (concrete_fx_bench::BM_W1LimiterSixtySeconds)->Unit (benchmark::kMillisecond)->UseRealTime();
// The work happens in a child process, whose CPU time is not charged to this one, so wall time is
// what makes the rate meaningful. The count is fixed at three because each iteration starts the
// tool and processes the whole minute.
BENCHMARK (concrete_fx_bench::BM_FfmpegAlimiterSixtySeconds)
    ->Unit (benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations (3);
