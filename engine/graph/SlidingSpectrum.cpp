/*
 * Keeps the newest samples of the previous pushes in history and joins them to each new hop, so
 * that consecutive transforms overlap.
 */
#include "engine/graph/SlidingSpectrum.h"

#include "engine/graph/SpectrumOperations.h"

#include <algorithm>

namespace torvane_engine
{

// A length of 1024 with a requested hop of 600 gives 512, as 1024 is less than 1200; a hop of zero
// or less also becomes half the window.
SlidingSpectrum::SlidingSpectrum (int length, int requestedHop)
    : windowLength (std::max (length, 2)),
      hop (windowLength < 2 * requestedHop || requestedHop <= 0 ? windowLength / 2 : requestedHop),
      window (static_cast<size_t> (windowLength), 1.0f), work (static_cast<size_t> (windowLength), 0.0f),
      history (static_cast<size_t> (windowLength - hop), 0.0f), fft (spectrum_ops::fftOrderOf (windowLength))
{
    spectrum_ops::applyHann (window.data(), window.data(), window.size());
}

void SlidingSpectrum::push (const float* samples, float* magnitudes) noexcept
{
    std::copy (history.begin(), history.end(), work.begin());
    std::copy (samples, samples + hop, work.begin() + static_cast<std::ptrdiff_t> (history.size()));
    // Saved before the window is applied below, so the next push starts from unweighted samples.
    std::copy (work.end() - static_cast<std::ptrdiff_t> (history.size()), work.end(), history.begin());

    for (size_t i = 0; i < work.size(); ++i)
        work[i] *= window[i];

    const size_t half = work.size() / 2;
    std::swap_ranges (work.begin(), work.begin() + static_cast<std::ptrdiff_t> (half),
                      work.begin() + static_cast<std::ptrdiff_t> (half));
    fft.compute (work.data(), magnitudes);
}

} // namespace torvane_engine
