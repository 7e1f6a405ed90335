// The spectrum layer against FFTW called directly (the layer's overhead: magnitudes and windowing come on
// top), and the tempo analyser's feed of one live-detector chunk and its evaluation.

#include "engine/graph/ComplexFftMagnitude.h"
#include "engine/graph/RealFftMagnitude.h"
#include "engine/graph/TempoAnalyzer.h"
#include "dsp/Backend.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{

// The generator is seeded with the constant 2, so two calls with the same length return identical
// samples in -1 to 1. The wrapper and the direct FFTW benchmark therefore transform the same
// signal, in this run and the next.
std::vector<float> benchInput (size_t n)
{
    std::mt19937 random (2);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    std::vector<float> v (n);
    for (auto& x : v)
        x = uniform (random);
    return v;
}

void BM_RealFftMagnitude2048 (benchmark::State& state)
{
    // The argument 11 goes with the 2048 samples below, as 2^11 = 2048; change both together.
    torvane_engine::RealFftMagnitude fft (11);
    const auto input = benchInput (2048);
    std::vector<float> magnitudes (1024);
    for (auto _ : state)
    {
        fft.compute (input.data(), magnitudes.data());
        benchmark::ClobberMemory();
    }
}

void BM_FftwRealPlan2048 (benchmark::State& state)
{
    auto input = benchInput (2048);
    // A real transform of 2048 points yields 2048 / 2 + 1 = 1025 complex bins, so a buffer of 1024
    // would be overrun by one.
    auto* out = fftwf_alloc_complex (1025);
    // FFTW_ESTIMATE plans without touching the arrays, so the input filled beforehand survives
    // planning. FFTW_PRESERVE_INPUT keeps execution from using it as scratch space.
    auto plan = fftwf_plan_dft_r2c_1d (2048, input.data(), out, FFTW_ESTIMATE | FFTW_PRESERVE_INPUT);
    for (auto _ : state)
    {
        fftwf_execute (plan);
        benchmark::ClobberMemory();
    }
    fftwf_destroy_plan (plan);
    fftwf_free (out);
}

void BM_ComplexFftMagnitude2048 (benchmark::State& state)
{
    torvane_engine::ComplexFftMagnitude fft (2048);
    const auto input = benchInput (2048);
    std::vector<float> magnitudes (1024);
    for (auto _ : state)
    {
        fft.compute (input.data(), magnitudes.data(), true);
        benchmark::ClobberMemory();
    }
}

void BM_FftwSplitPlan2048 (benchmark::State& state)
{
    auto re = benchInput (2048);
    std::vector<float> im (2048, 0.0f);
    fftwf_iodim dimension{2048, 1, 1};
    // One dimension of 2048 points at stride 1 and no batch dimensions (0, nullptr). Real and
    // imaginary parts stay in separate arrays.
    auto plan = fftwf_plan_guru_split_dft (1, &dimension, 0, nullptr, re.data(), im.data(), re.data(),
                                           im.data(), FFTW_ESTIMATE);
    for (auto _ : state)
    {
        fftwf_execute (plan);
        benchmark::ClobberMemory();
    }
    fftwf_destroy_plan (plan);
}

void BM_TempoFeedOneChunk (benchmark::State& state)
{
    brx::initialiseBackend();
    const auto chunk = benchInput (2 * 221184);
    for (auto _ : state)
    {
        // Building the analyser and copying the chunk stay off the clock. A new analyser per
        // iteration means that the timed feed is its first, and the copy keeps the source chunk
        // the same whatever feed does with its argument.
        state.PauseTiming();
        torvane_engine::TempoAnalyzer analyzer (884736, 44100, 221184, 1);
        auto copy = chunk;
        state.ResumeTiming();
        analyzer.feed (copy.data());
    }
}

void BM_TempoEvaluate (benchmark::State& state)
{
    brx::initialiseBackend();
    const auto chunk = benchInput (2 * 221184);
    for (auto _ : state)
    {
        state.PauseTiming();
        torvane_engine::TempoAnalyzer analyzer (884736, 44100, 221184, 1);
        // Three chunks, 3 * 221184 = 663552 frames or about 15 s at 44.1 kHz, are fed off the
        // clock, so the time measured is that of evaluate alone.
        for (int c = 0; c < 3; ++c)
        {
            auto copy = chunk;
            analyzer.feed (copy.data());
        }
        torvane_engine::TempoResult results[2];
        state.ResumeTiming();
        analyzer.evaluate (results);
    }
}

} // namespace

BENCHMARK (BM_RealFftMagnitude2048);
BENCHMARK (BM_FftwRealPlan2048);
BENCHMARK (BM_ComplexFftMagnitude2048);
BENCHMARK (BM_FftwSplitPlan2048);
// The iteration counts are fixed because the library otherwise chooses them from timed work alone,
// and the paused setup would be repeated just as often.
BENCHMARK (BM_TempoFeedOneChunk)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (BM_TempoEvaluate)->Unit (benchmark::kMillisecond)->Iterations (3);
