#pragma once

#include "engine/graph/Biquad.h"

#include <array>

namespace torvane_engine
{

/** Finds peaks in an onset function: the last seven values smoothed forward and backward, less their median
   and a share of their mean, looked at one value late. One thread at a time; no allocation. */
class PeakPicker
{
public:
    /** A picker whose threshold is `factor` × the mean (0.1 unless 0 < factor < 10). */
    explicit PeakPicker (float factor) noexcept;

    /** Takes the next value; true when the value before the last one was a peak. `strength` is that value's
        excess over the threshold, also when it is not a peak. */
    bool pick (float x, float& strength) noexcept;

private:
    static constexpr int kWindow = 7;

    void smoothPass (std::array<float, kWindow>& values) noexcept;

    float thresholdFactor;
    int delay = 5;
    int lookahead = 1;
    std::array<float, kWindow> raw{};
    std::array<float, kWindow> smoothed{};
    std::array<float, kWindow> scratch{};
    std::array<float, 3> history{};
    Biquad smoother{0.16, 0.32, 0.16, -0.5949, 0.2348};
};

} // namespace torvane_engine
