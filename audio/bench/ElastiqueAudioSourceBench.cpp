// CPU time of the time-stretch source per 512-frame stereo block, against Rubber Band's own processing of
// the same audio called directly; the ratio of the two is the layer's overhead.

#include "audio/ElastiqueAudioSource.h"

#include <benchmark/benchmark.h>
#include <rubberband/RubberBandStretcher.h>

#include <cmath>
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

void BM_ElastiqueAudioSourceBlock (benchmark::State& state)
{
    const bool efficient = state.range (0) != 0;
    brio::ElastiqueAudioSource source (new StretchBenchSource(), true);
    source.setEfficientMode (efficient);
    source.prepareToPlay (kStretchBenchBlock, kStretchBenchRate);
    source.setSpeedRatio (kStretchBenchSpeed);
    juce::AudioBuffer<float> block (2, kStretchBenchBlock);

    for (auto _ : state)
    {
        source.beginBlock();
        source.getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, kStretchBenchBlock));
        source.endBlock();
        benchmark::DoNotOptimize (block.getReadPointer (0)[0]);
    }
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

} // namespace

BENCHMARK (BM_ElastiqueAudioSourceBlock)->Arg (1)->Arg (0)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_RubberBandDirectBlock)->Arg (1)->Arg (0)->Unit (benchmark::kMicrosecond);
