/*
 * Slides a seven-value window over the input, smooths a copy of it in both directions and turns
 * one value into an excess over the window's median and scaled mean. Three successive excesses
 * decide a peak, so the order of calls is the time order.
 */
#include "engine/graph/PeakPicker.h"

#include <algorithm>

namespace torvane_engine
{

PeakPicker::PeakPicker (float factor) noexcept
    : thresholdFactor (factor > 0.0f && factor < 10.0f ? factor : 0.1f)
{
}

void PeakPicker::smoothPass (std::array<float, kWindow>& values) noexcept
{
    // The two inputs before the first value are extrapolated from the first three.
    const double s0 = values[0], s1 = values[1], s2 = values[2];
    double previous = 2.0 * s0 - s2;
    double beforePrevious = 2.0 * s0 - s1;

    for (auto& v : values)
    {
        const double x = v;
        v = static_cast<float> (smoother.process (x, previous, beforePrevious));
        beforePrevious = previous;
        previous = x;
    }
}

bool PeakPicker::pick (float x, float& strength) noexcept
{
    std::rotate (raw.begin(), raw.begin() + 1, raw.end());
    raw.back() = x;
    // Smoothing works on a copy; writing it back to raw would filter older values again on each
    // call.
    smoothed = raw;

    smoothPass (smoothed);
    // Filtering the reversed values makes the second pass's lag offset the first's.
    std::reverse_copy (smoothed.begin(), smoothed.end(), scratch.begin());
    smoothPass (scratch);
    std::reverse_copy (scratch.begin(), scratch.end(), smoothed.begin());

    float mean = 0.0f;
    for (float v : smoothed)
        mean += v;
    mean /= float (kWindow);

    auto sorted = smoothed;
    std::nth_element (sorted.begin(), sorted.begin() + kWindow / 2, sorted.end());
    const float median = sorted[kWindow / 2];

    // Index 5 is the input of the previous call. With factor 0.1, value 0.9, median 0.3 and mean
    // 0.4 give 0.56.
    const float v = smoothed[static_cast<size_t> (delay)] - median - thresholdFactor * mean;
    history[0] = history[1];
    history[1] = history[2];
    history[2] = v;

    strength = history[1];
    // history[1] belongs to the input two calls back. Strict comparisons mean equal neighbours
    // give no peak.
    return history[1] > history[0] && history[1] > history[2] && history[1] > 0.0f;
}

} // namespace torvane_engine
