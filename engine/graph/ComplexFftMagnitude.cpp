/*
 * Multiplies a block of real samples by a Hann window, runs FFTW's complex transform over it and
 * reduces the result to magnitudes for the lower half of the bins. Construction does the
 * allocating and planning, and compute reuses that one buffer and plan on every call.
 */
#include "engine/graph/ComplexFftMagnitude.h"

#include "engine/graph/FftwPlanner.h"
#include "engine/graph/SpectrumOperations.h"
#include "dsp/VectorKernels.h"

#include <fftw3.h>

namespace torvane_engine
{

ComplexFftMagnitude::ComplexFftMagnitude (int points) : size (1 << spectrum_ops::fftOrderOf (points))
{
    // Input halves, then output halves: FFTW's in-place split plans allocate a buffer on every run.
    data = static_cast<float*> (fftwf_malloc (sizeof (float) * static_cast<size_t> (4 * size)));
    brx::zero32f (data, static_cast<size_t> (4 * size));
    window.assign (static_cast<size_t> (size), 1.0f);
    // The window was filled with ones, so applying the Hann shape in place leaves the bare curve
    // for compute to multiply by.
    spectrum_ops::applyHann (window.data(), window.data(), window.size());

    fftwf_iodim dimension{size, 1, 1};
    // FFTW's planner works on global state, so making and destroying plans is serialised;
    // executing a finished plan needs no lock.
    const std::lock_guard<std::mutex> hold (fftwPlannerLock());
    plan = fftwf_plan_guru_split_dft (1, &dimension, 0, nullptr, data, data + size, data + 2 * size,
                                      data + 3 * size, FFTW_ESTIMATE | FFTW_UNALIGNED);
}

ComplexFftMagnitude::~ComplexFftMagnitude()
{
    {
        const std::lock_guard<std::mutex> hold (fftwPlannerLock());
        fftwf_destroy_plan (static_cast<fftwf_plan> (plan));
    }
    fftwf_free (data);
}

void ComplexFftMagnitude::compute (const float* samples, float* magnitudes, bool normalise) noexcept
{
    const auto n = static_cast<size_t> (size);
    brx::multiply32f (data, samples, window.data(), n);
    brx::zero32f (data + size, n);

    // FFTW's forward transform: the sign convention of e^(−i·2πjk/N), unscaled; in place on the split halves.
    fftwf_execute_split_dft (static_cast<fftwf_plan> (plan), data, data + size, data + 2 * size,
                             data + 3 * size);

    // Real input gives a mirrored spectrum, so half the bins suffice: 1024 points yield magnitudes
    // 0 to 511.
    spectrum_ops::magnitudes (magnitudes, data + 2 * size, data + 3 * size, n / 2);
    if (normalise)
        spectrum_ops::normalise (magnitudes, n / 2);
}

} // namespace torvane_engine
