// CPU time of the time-stretch source per 512-frame stereo block, against Rubber Band's own processing of
// the same audio called directly; the ratio of the two is the layer's overhead. Beside them, the source
// while its transposition is turned: a new pitch every fourth block, each block's thread CPU time taken
// on its own, for the mean, the 99th percentile and the worst block.

#include "audio/ElastiqueAudioSource.h"

#include <benchmark/benchmark.h>
#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

namespace
{

constexpr int kStretchBenchBlock = 512;
constexpr double kStretchBenchRate = 44100.0;
constexpr float kStretchBenchSpeed = 1.25f;

float stretchBenchSample (long frame)
{
    return 0.4f * (float)std::sin (2.0 * M_PI * 440.0 * (double)frame / kStretchBenchRate) +
           0.1f * (float)std::sin (2.0 * M_PI * 3520.0 * (double)frame / kStretchBenchRate);
}

/** Two seconds of a two-tone signal, looped. */
class StretchBenchSource : public juce::AudioSource
{
public:
    StretchBenchSource() : table (88200)
    {
        for (size_t i = 0; i < table.size(); ++i)
            table[i] = stretchBenchSample ((long)i);
    }

    void prepareToPlay (int, double) override {}
    void releaseResources() override {}
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
    {
        for (int i = 0; i < info.numSamples; ++i)
        {
            const float s = table[position];
            position = (position + 1) % table.size();
            info.buffer->setSample (0, info.startSample + i, s);
            info.buffer->setSample (1, info.startSample + i, s);
        }
    }

    std::vector<float> table;
    size_t position = 0;
};

/** The time-stretch source over the bench signal at the bench speed, and its block. */
struct StretchBenchPlayer
{
    explicit StretchBenchPlayer (bool efficient) : source (new StretchBenchSource(), true)
    {
        source.setEfficientMode (efficient);
        source.prepareToPlay (kStretchBenchBlock, kStretchBenchRate);
        source.setSpeedRatio (kStretchBenchSpeed);
    }

    void renderBlock()
    {
        source.beginBlock();
        source.getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, kStretchBenchBlock));
        source.endBlock();
        benchmark::DoNotOptimize (block.getReadPointer (0)[0]);
    }

    brio::ElastiqueAudioSource source;
    juce::AudioBuffer<float> block{2, kStretchBenchBlock};
};

void BM_ElastiqueAudioSourceBlock (benchmark::State& state)
{
    const bool efficient = state.range (0) != 0;
    StretchBenchPlayer player (efficient);
    for (auto _ : state)
        player.renderBlock();
    state.SetLabel (efficient ? "efficient" : "normal");
}

void BM_RubberBandDirectBlock (benchmark::State& state)
{
    using Stretcher = RubberBand::RubberBandStretcher;
    const bool efficient = state.range (0) != 0;
    Stretcher stretcher ((size_t)kStretchBenchRate, 2,
                         Stretcher::OptionProcessRealTime | Stretcher::OptionThreadingNever |
                             (efficient ? Stretcher::OptionEngineFaster : Stretcher::OptionEngineFiner),
                         1.0 / kStretchBenchSpeed, 1.0);
    StretchBenchSource input;
    juce::AudioBuffer<float> inputBuffer (2, 8192), output (2, kStretchBenchBlock);

    for (auto _ : state)
    {
        // Feed what Rubber Band asks for until a block of output is ready, then take it.
        while (stretcher.available() < kStretchBenchBlock)
        {
            const int required = std::max (1, (int)stretcher.getSamplesRequired());
            input.getNextAudioBlock (juce::AudioSourceChannelInfo (&inputBuffer, 0, required));
            stretcher.process (inputBuffer.getArrayOfReadPointers(), (size_t)required, false);
        }
        stretcher.retrieve (output.getArrayOfWritePointers(), kStretchBenchBlock);
        benchmark::DoNotOptimize (output.getReadPointer (0)[0]);
    }
    state.SetLabel (efficient ? "efficient" : "normal");
}

/** The CPU time of the calling thread, in seconds. */
double stretchBenchThreadSeconds() noexcept
{
    timespec now{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

void BM_ElastiqueAudioSourceTransposing (benchmark::State& state)
{
    const bool efficient = state.range (0) != 0;
    StretchBenchPlayer player (efficient);
    int blocks = 0;
    const auto render = [&]
    {
        // Pitches a knob turned to and fro over an octave either way passes through (below the octave up,
        // where Rubber Band changes its window).
        if (blocks % 4 == 0)
            player.source.setPitchRatio (std::pow (2.0f, (float)((blocks / 4 * 37) % 199 - 99) / 100.0f));
        ++blocks;
        player.renderBlock();
    };
    for (int b = 0; b < 400; ++b)
        render();

    std::vector<double> blockTimes;
    for (auto _ : state)
    {
        const double started = stretchBenchThreadSeconds();
        render();
        blockTimes.push_back (stretchBenchThreadSeconds() - started);
    }
    std::sort (blockTimes.begin(), blockTimes.end());
    double sum = 0.0;
    for (const double t : blockTimes)
        sum += t;
    state.counters["mean_us"] = sum / (double)blockTimes.size() * 1e6;
    state.counters["p99_us"] =
        blockTimes[std::min (blockTimes.size() - 1, blockTimes.size() * 99 / 100)] * 1e6;
    state.counters["worst_us"] = blockTimes.back() * 1e6;
    state.SetLabel (efficient ? "efficient" : "normal");
}

} // namespace

BENCHMARK (BM_ElastiqueAudioSourceBlock)->Arg (1)->Arg (0)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_RubberBandDirectBlock)->Arg (1)->Arg (0)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ElastiqueAudioSourceTransposing)
    ->Arg (1)
    ->Arg (0)
    ->Unit (benchmark::kMicrosecond)
    ->MinTime (2.0);
