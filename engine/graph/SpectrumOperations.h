#pragma once

#include <cstddef>

namespace torvane_engine
{

/** The spectrum layer's plain vector operations (what the analysis needs besides the transforms). Any thread;
    no locks or allocation. */
namespace spectrum_ops
{

    /** The order of an FFT of `size` points: the exact integer log2, rounded down for other sizes (0 for <
     * 2). */
    int fftOrderOf (int size) noexcept;

    /** The symmetric Hann window 0.5 − 0.5·cos(2πn/(N − 1)) applied to n values (src to dst; may be the
     * same). */
    void applyHann (float* dst, const float* src, std::size_t n) noexcept;

    /** dst[i] = √(re[i]² + im[i]²). */
    void magnitudes (float* dst, const float* re, const float* im, std::size_t n) noexcept;

    /** dst[i] = the magnitude of the interleaved complex value i (re, im pairs). */
    void magnitudesInterleaved (float* dst, const float* complexValues, std::size_t n) noexcept;

    /** Spans the values 0 to 1 ((v − min) / (max − min)); all-equal values (silence) become zeros, never NaN.
     */
    void normalise (float* values, std::size_t n) noexcept;

} // namespace spectrum_ops
} // namespace torvane_engine
