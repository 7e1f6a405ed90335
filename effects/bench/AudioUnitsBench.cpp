// CPU per 512-frame stereo block at 48 kHz for each audio unit (the two-filter unit both steady and
// switching mode every block), and 60 s of stereo through the reverb, the two-filter low-pass, the
// phaser and the tremolo for the comparison with sox's "reverb", "lowpass", "phaser" and "tremolo"; and
// the reverb's block while its tail dies away.

#include "effects/BiFilterUnit.h"
#include "effects/BitCrusherUnit.h"
#include "effects/NoiseUnit.h"
#include "effects/PhaserUnit.h"
#include "effects/ReverbUnit.h"
#include "effects/TremoloUnit.h"

#include "effects/bench/support/BlockTimes.h"
#include "effects/tests/support/UnitSignals.h"

#include "dsp/Backend.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

constexpr int kAudioUnitBlock = 512;
constexpr double kAudioUnitRate = 48000.0;

enum Unit
{
    biFilterSteady,
    biFilterSwitching,
    bitCrusher,
    noise,
    phaser,
    reverb,
    tremolo
};

std::unique_ptr<audio::BusUnit> makeUnit (int which)
{
    if (brx::Backend::currentKind() < 0)
        brx::initialiseBackend();
    switch (which)
    {
    case biFilterSteady:
    case biFilterSwitching:
    {
        auto unit = std::make_unique<audio::BiFilterUnit> (2);
        unit->setLowPassCutoff (1000.0);
        unit->setMode (1);
        return unit;
    }
    case bitCrusher:
        return std::make_unique<audio::BitCrusherUnit> (2);
    case noise:
        return std::make_unique<audio::NoiseUnit> (2);
    case phaser:
    {
        auto unit = std::make_unique<audio::PhaserUnit> (2);
        unit->enable();
        return unit;
    }
    case reverb:
        return std::make_unique<audio::ReverbUnit> (2);
    default:
    {
        auto unit = std::make_unique<audio::TremoloUnit> (2);
        unit->setRate (4.0);
        return unit;
    }
    }
}

juce::AudioBuffer<float> noiseBlock (int frames)
{
    juce::AudioBuffer<float> block (2, frames);
    juce::Random random (7);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < frames; ++i)
            block.setSample (c, i, random.nextFloat() - 0.5f);
    return block;
}

void BM_AudioUnitBlock (benchmark::State& state)
{
    const auto which = static_cast<int> (state.range (0));
    auto unit = makeUnit (which);
    unit->prepare ({kAudioUnitRate, kAudioUnitBlock});
    const auto source = noiseBlock (kAudioUnitBlock);
    juce::AudioBuffer<float> block (2, kAudioUnitBlock);
    fx_bench::BlockTimes times;
    int blocks = 0;
    for (auto _ : state)
    {
        block.makeCopyOf (source, true);
        if (which == biFilterSwitching)
            static_cast<audio::BiFilterUnit&> (*unit).setMode (++blocks % 2 == 0 ? 1 : 2);
        times.run ([&] { unit->process (block); });
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    times.report (state);
}

void BM_SixtySecondsThroughUnit (benchmark::State& state)
{
    auto unit = makeUnit (static_cast<int> (state.range (0)));
    unit->prepare ({kAudioUnitRate, kAudioUnitBlock});
    const auto source = noiseBlock (kAudioUnitBlock);
    juce::AudioBuffer<float> block (2, kAudioUnitBlock);
    const int blocks = static_cast<int> (60.0 * kAudioUnitRate / kAudioUnitBlock);
    for (auto _ : state)
        for (int b = 0; b < blocks; ++b)
        {
            block.makeCopyOf (source, true);
            unit->process (block);
            benchmark::DoNotOptimize (block.getReadPointer (0));
        }
}

// The reverb's silent tail on a thread that lets denormals through: after a second of noise, blocks of
// silence while the tail decays to exact zeros, with nothing from flush-to-zero to hide a slow path.
void BM_ReverbTailBlock (benchmark::State& state)
{
    auto unit = makeUnit (reverb);
    const fx_test::ScopedDenormalsAllowed denormals;
    unit->prepare ({kAudioUnitRate, kAudioUnitBlock});
    auto block = noiseBlock (kAudioUnitBlock);
    for (int b = 0; b < static_cast<int> (kAudioUnitRate / kAudioUnitBlock); ++b)
        unit->process (block);
    fx_bench::BlockTimes times;
    for (auto _ : state)
    {
        block.clear();
        times.run ([&] { unit->process (block); });
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    times.report (state);
}

} // namespace

BENCHMARK (BM_ReverbTailBlock);
BENCHMARK (BM_AudioUnitBlock)->DenseRange (biFilterSteady, tremolo);
BENCHMARK (BM_SixtySecondsThroughUnit)
    ->Arg (reverb)
    ->Arg (biFilterSteady)
    ->Arg (phaser)
    ->Arg (tremolo)
    ->Unit (benchmark::kMillisecond)
    ->Iterations (2);
