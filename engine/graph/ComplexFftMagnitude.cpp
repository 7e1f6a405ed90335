#include "engine/graph/ComplexFftMagnitude.h"

#include "engine/graph/FftwPlanner.h"
#include "engine/graph/SpectrumOperations.h"
#include "dsp/VectorKernels.h"

#include <fftw3.h>

namespace torvane_engine
{

ComplexFftMagnitude::ComplexFftMagnitude (int points) : size (1 << spectrum_ops::fftOrderOf (points))
{
    data = static_cast<float*> (fftwf_malloc (sizeof (float) * static_cast<size_t> (2 * size)));
    brx::zero32f (data, static_cast<size_t> (2 * size));
    window.assign (static_cast<size_t> (size), 1.0f);
    spectrum_ops::applyHann (window.data(), window.data(), window.size());

    fftwf_iodim dimension{size, 1, 1};
    const std::lock_guard<std::mutex> hold (fftwPlannerLock());
    plan = fftwf_plan_guru_split_dft (1, &dimension, 0, nullptr, data, data + size, data, data + size,
                                      FFTW_ESTIMATE | FFTW_UNALIGNED);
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
    fftwf_execute_split_dft (static_cast<fftwf_plan> (plan), data, data + size, data, data + size);

    spectrum_ops::magnitudes (magnitudes, data, data + size, n / 2);
    if (normalise)
        spectrum_ops::normalise (magnitudes, n / 2);
}

} // namespace torvane_engine
