/*
 * Stateless helpers over plain arrays, used to size a transform, window its input and turn its
 * output into magnitudes or a 0 to 1 range.
 */
#include "engine/graph/SpectrumOperations.h"

#include "dsp/VectorKernels.h"

#include <cmath>

namespace torvane_engine::spectrum_ops
{

int fftOrderOf (int size) noexcept
{
    // Counts the halvings until 1 is left: 1024 gives 10, and 1000 gives 9 because odd remainders
    // are dropped.
    int order = 0;
    while (size >= 2)
    {
        size >>= 1;
        ++order;
    }
    return order;
}

void applyHann (float* dst, const float* src, std::size_t n) noexcept
{
    // A single value would make the step below divide by zero, so it is copied unweighted.
    if (n == 1)
    {
        dst[0] = src[0];
        return;
    }

    const double step = 2.0 * M_PI / double (n - 1);
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] * static_cast<float> (0.5 - 0.5 * std::cos (step * double (i)));
}

void magnitudes (float* dst, const float* re, const float* im, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = std::sqrt (re[i] * re[i] + im[i] * im[i]);
}

void magnitudesInterleaved (float* dst, const float* complexValues, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
    {
        const float re = complexValues[2 * i], im = complexValues[2 * i + 1];
        dst[i] = std::sqrt (re * re + im * im);
    }
}

void normalise (float* values, std::size_t n) noexcept
{
    if (n == 0)
        return;

    float low = 0.0f, high = 0.0f;
    brx::minMax32f (values, n, low, high);
    const float span = high - low;

    // Written as a negation so that a NaN span also takes this branch.
    if (!(span > 0.0f))
    {
        brx::zero32f (values, n);
        return;
    }

    for (std::size_t i = 0; i < n; ++i)
        values[i] = (values[i] - low) / span;
}

} // namespace torvane_engine::spectrum_ops
