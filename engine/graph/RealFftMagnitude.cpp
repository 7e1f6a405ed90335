/*
 * Plans one FFT at construction, then runs that plan on the input each compute call passes and
 * turns the complex bins into magnitudes. The constructor also times both magnitude routes, and
 * its choice holds for the object's lifetime. Each compute overwrites the one spectrum buffer, so
 * a pointer from getSpectrum sees the new values.
 */
#include "engine/graph/RealFftMagnitude.h"

#include "engine/graph/FftwPlanner.h"
#include "engine/graph/SpectrumOperations.h"
#include "audio/SqrtTable.h"

#include <fftw3.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace torvane_engine
{

RealFftMagnitude::RealFftMagnitude (int fftOrder) : order (fftOrder), size (1 << fftOrder)
{
    // Room for size / 2 + 1 complex bins: order 3 gives 8 points, 5 bins, 10 floats.
    spectrum = static_cast<float*> (fftwf_malloc (sizeof (float) * static_cast<size_t> (size + 2)));
    std::vector<float> planningInput (static_cast<size_t> (size));
    {
        // FFTW's planner keeps global state, so making and destroying plans must be serialised;
        // executing a plan needs no lock.
        const std::lock_guard<std::mutex> hold (fftwPlannerLock());
        // Unaligned lets compute pass arrays of any alignment; preserving the input is what makes
        // its const_cast sound.
        plan = fftwf_plan_dft_r2c_1d (size, planningInput.data(), reinterpret_cast<fftwf_complex*> (spectrum),
                                      FFTW_ESTIMATE | FFTW_UNALIGNED | FFTW_PRESERVE_INPUT);
    }
    for (int i = 0; i < size + 2; ++i)
        spectrum[i] = 0.0f;
    useIpp = magnitudePrimitiveIsFaster();
}

RealFftMagnitude::~RealFftMagnitude()
{
    {
        const std::lock_guard<std::mutex> hold (fftwPlannerLock());
        fftwf_destroy_plan (static_cast<fftwf_plan> (plan));
    }
    fftwf_free (spectrum);
}

bool RealFftMagnitude::magnitudePrimitiveIsFaster() const
{
    if (bpm_analysis::getSqrtTable() == nullptr)
        return true;

    std::vector<float> values (512), out (256);
    for (auto& v : values)
        v = static_cast<float> (std::rand() % 5000) / 1000.0f;

    using Clock = std::chrono::steady_clock;
    const auto tableStart = Clock::now();
    for (int round = 0; round < 100; ++round)
        for (size_t j = 0; j < 256; ++j)
            out[j] = bpm_analysis::tableSqrt (values[j] * values[j] + values[j + 256] * values[j + 256]);
    const auto tableTime = Clock::now() - tableStart;

    // An untimed call first, to keep first-call costs out of the measurement.
    spectrum_ops::magnitudesInterleaved (out.data(), values.data(), 256);
    const auto primitiveStart = Clock::now();
    for (int round = 0; round < 100; ++round)
        spectrum_ops::magnitudesInterleaved (out.data(), values.data(), 256);
    return Clock::now() - primitiveStart < tableTime;
}

void RealFftMagnitude::compute (const float* input, float* magnitudes) noexcept
{
    fftwf_execute_dft_r2c (static_cast<fftwf_plan> (plan), const_cast<float*> (input),
                           reinterpret_cast<fftwf_complex*> (spectrum));

    // The last bin, at size / 2, stays in the spectrum but gets no magnitude.
    const int bins = size / 2;
    if (useIpp)
    {
        spectrum_ops::magnitudesInterleaved (magnitudes, spectrum, static_cast<size_t> (bins));
    }
    else
    {
        for (int i = 0; i < bins; ++i)
        {
            const float re = spectrum[2 * i], im = spectrum[2 * i + 1];
            magnitudes[i] = bpm_analysis::tableSqrt (re * re + im * im);
        }
    }
    // Order 0 has no bins, so nothing may be written then.
    if (bins > 0)
        magnitudes[0] = 0.0f;
}

} // namespace torvane_engine
