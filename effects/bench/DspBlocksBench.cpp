// CPU per 512-frame stereo block at 48 kHz for the DSP blocks (the delay with its band-pass and ladder
// in the path, the high-pass with all ten sections), and 60 s of stereo through the flanger and the
// delay for the throughput comparison with sox's "flanger" and "echo" on a file of the same length.

#include "effects/DelayDsp.h"
#include "effects/FlangerDsp.h"
#include "effects/HiPassDsp.h"
#include "effects/LowPassDsp.h"

#include "effects/bench/support/BlockTimes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

constexpr int kDspBlock = 512;
constexpr int kDspRate = 48000;

std::vector<float> noiseFrames (int frames)
{
    std::vector<float> samples (static_cast<size_t> (2 * frames));
    uint32_t state = 12345;
    for (auto& s : samples)
    {
        state = state * 1664525u + 1013904223u;
        s = static_cast<float> (state >> 8) / 16777216.0f - 0.5f;
    }
    return samples;
}

std::unique_ptr<xfx::Dsp> makeBlock (int which)
{
    std::unique_ptr<xfx::Dsp> dsp;
    switch (which)
    {
    case 0:
        dsp = std::make_unique<xfx::DelayDsp>();
        dsp->setParameter (6, 0.5f); // band-pass half in
        dsp->setParameter (4, 0.7f); // ladder mostly wet
        break;
    case 1:
        dsp = std::make_unique<xfx::HiPassDsp>();
        dsp->setParameter (3, 10.0f);
        dsp->setParameter (4, 20.0f);
        break;
    case 2:
        dsp = std::make_unique<xfx::FlangerDsp>();
        break;
    default:
        dsp = std::make_unique<xfx::LowPassDsp>();
        break;
    }
    dsp->setSampleRate (kDspRate);
    return dsp;
}

void BM_DspBlock (benchmark::State& state)
{
    auto dsp = makeBlock (static_cast<int> (state.range (0)));
    const auto source = noiseFrames (kDspBlock * 64);
    std::vector<float> block (static_cast<size_t> (2 * kDspBlock));
    fx_bench::BlockTimes times;
    size_t at = 0;
    for (auto _ : state)
    {
        std::copy (source.begin() + static_cast<long> (at),
                   source.begin() + static_cast<long> (at + block.size()), block.begin());
        at = (at + block.size()) % source.size();
        times.run ([&] { dsp->process (block.data(), kDspBlock); });
        benchmark::DoNotOptimize (block.data());
    }
    times.report (state);
    state.SetLabel (dsp->getInfo().name.toStdString());
}

void BM_SixtySecondsThrough (benchmark::State& state)
{
    auto dsp = makeBlock (static_cast<int> (state.range (0)));
    const auto source = noiseFrames (kDspRate * 60);
    std::vector<float> work (source.size());
    for (auto _ : state)
    {
        std::copy (source.begin(), source.end(), work.begin());
        for (size_t at = 0; at < work.size(); at += 2 * kDspBlock)
            dsp->process (work.data() + at, kDspBlock);
        benchmark::DoNotOptimize (work.data());
    }
    state.SetLabel (dsp->getInfo().name.toStdString());
}

} // namespace

BENCHMARK (BM_DspBlock)->Arg (0)->Arg (1)->Arg (2)->Arg (3);
BENCHMARK (BM_SixtySecondsThrough)->Arg (0)->Arg (2)->Unit (benchmark::kMillisecond)->Iterations (3);
