// The channel EQ per 512-frame stereo block at 48 kHz, "HV classic" (three sections in series) and "ISOLATOR"
// (eight sections in three parallel bands), against sox running the same sections in series on a 60 s stereo
// file ("sox … biquad …" once per section), timed as a whole command. The ratios are a 60 s file's EQ time
// (BM_EQ60s) against BM_SoxEQ60s. The VU meter and a gain ramp per block are timed alongside.

#include "effects/EQAudioProcessor.h"
#include "audio/GainStageAudioProcessor.h"
#include "audio/VuMeterAudioProcessor.h"
#include "dsp/Backend.h"

#include "foundation/tests/support/RunTool.h"

#include <juce_core/juce_core.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

namespace
{

constexpr int kEqBlock = 512;
constexpr double kEqRate = 48000.0;
constexpr int kSixtySeconds = 60 * 48000;

juce::AudioBuffer<float> eqNoiseBlock (int frames)
{
    std::mt19937 random (5);
    std::uniform_real_distribution<float> uniform (-0.25f, 0.25f);
    juce::AudioBuffer<float> b (2, frames);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < frames; ++i)
            b.setSample (c, i, uniform (random));
    return b;
}

std::unique_ptr<brio::EQAudioProcessor> preparedEq (int preset)
{
    brx::initialiseBackend();
    auto eq = std::make_unique<brio::EQAudioProcessor> (2);
    eq->setPreset (preset);
    eq->prepareToPlay (kEqRate, kEqBlock);
    eq->setMidNormalised (0.8f);
    return eq;
}

void BM_EQBlock (benchmark::State& state)
{
    auto eq = preparedEq (static_cast<int> (state.range (0)));
    auto block = eqNoiseBlock (kEqBlock);
    juce::MidiBuffer midi;
    for (auto _ : state)
    {
        eq->processBlock (block, midi);
        benchmark::ClobberMemory();
    }
}

/** Each block timed on its own, for the tail: mean, p99 and worst block in microseconds. */
void BM_EQBlockTail (benchmark::State& state)
{
    auto eq = preparedEq (static_cast<int> (state.range (0)));
    auto block = eqNoiseBlock (kEqBlock);
    juce::MidiBuffer midi;
    std::vector<double> times;
    times.reserve (1 << 20);
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        eq->processBlock (block, midi);
        times.push_back (
            std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - start).count());
    }
    std::sort (times.begin(), times.end());
    double sum = 0.0;
    for (double t : times)
        sum += t;
    state.counters["mean_us"] = sum / double (times.size());
    state.counters["p99_us"] = times[times.size() * 99 / 100];
    state.counters["worst_us"] = times.back();
}

void BM_EQ60s (benchmark::State& state)
{
    auto eq = preparedEq (static_cast<int> (state.range (0)));
    auto block = eqNoiseBlock (kEqBlock);
    juce::MidiBuffer midi;
    for (auto _ : state)
        for (int done = 0; done < kSixtySeconds; done += kEqBlock)
            eq->processBlock (block, midi);
}

/** The biquad sections of the preset's filters, each repeated as the engine repeats it. */
juce::StringArray soxSections (int preset)
{
    auto eq = preparedEq (preset);
    juce::StringArray args;
    auto& p = eq->getPreset();
    for (int b = 0; b < 3; ++b)
    {
        auto* d = p.getBandDescriptor (b);
        brx::IIRFilterDesc::computeCoefficients (brx::Backend::instance().factory(), *d);
        const int repeats = d->biquadForm ? d->numBiquads : 1;
        for (int r = 0; r < repeats; ++r)
        {
            args.add ("biquad");
            for (int i = 0; i < 6; ++i)
                args.add (juce::String (d->coefficients[i], 17));
        }
    }
    return args;
}

void BM_SoxEQ60s (benchmark::State& state)
{
    const auto folder = juce::File::createTempFile ("sox-eq-bench");
    folder.createDirectory();
    const auto in = folder.getChildFile ("in.f32");
    const auto out = folder.getChildFile ("out.f32");
    std::vector<float> samples (size_t (kSixtySeconds) * 2, 0.1f);
    in.replaceWithData (samples.data(), samples.size() * sizeof (float));

    juce::StringArray args{"sox", "-V1", "-t",
                           "f32", "-r",  "48000",
                           "-c",  "2",   in.getFullPathName(),
                           "-t",  "f32", out.getFullPathName()};
    args.addArray (soxSections (static_cast<int> (state.range (0))));

    for (auto _ : state)
    {
        if (!testing_support::runToolForOutput (args).ended)
            state.SkipWithError ("sox did not run");
    }
    folder.deleteRecursively();
}

void BM_VuMeterBlock (benchmark::State& state)
{
    brx::initialiseBackend();
    brio::VuMeterAudioProcessor meter (2, 0.4f, 0.8f, 2.0f);
    meter.prepareToPlay (kEqRate, kEqBlock);
    auto block = eqNoiseBlock (kEqBlock);
    juce::MidiBuffer midi;
    for (auto _ : state)
        meter.processBlock (block, midi);
}

void BM_GainRampBlock (benchmark::State& state)
{
    brio::GainStageAudioProcessor stage (2, 2.0f, 0.0f);
    auto block = eqNoiseBlock (kEqBlock);
    juce::MidiBuffer midi;
    bool up = false;
    for (auto _ : state)
    {
        stage.setGain (up ? 1.0f : 0.999f); // a new target every block: always a ramp
        up = !up;
        stage.processBlock (block, midi);
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK (BM_EQBlock)->Arg (0)->Arg (3);
BENCHMARK (BM_EQBlockTail)->Arg (0)->Arg (3)->Iterations (20000);
BENCHMARK (BM_EQ60s)->Arg (0)->Arg (3)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (3);
BENCHMARK (BM_SoxEQ60s)->Arg (0)->Arg (3)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (3);
BENCHMARK (BM_VuMeterBlock);
BENCHMARK (BM_GainRampBlock);
