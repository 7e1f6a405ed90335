#pragma once

#include "effects/ShapeCurve.h"

#include <algorithm>

namespace fx
{

/** A curve with a lower and an upper end per source, 0 <= lower <= upper <= 1: setting one end keeps
    it between 0 (or the lower end) and the other end (or 1). Base of the input and output scaling
    curves. Caller's thread. */
class WindowCurve : public ShapeCurve
{
protected:
    explicit WindowCurve (const TweakInfo* descriptors) noexcept : ShapeCurve (descriptors, 2, 0.0, 1.0) {}

    double limit (int index, int source, double value) const noexcept override
    {
        if (index == 0)
            return std::min (std::max (value, 0.0), shape (1, source));
        return std::max (std::min (value, 1.0), shape (0, source));
    }
};

} // namespace fx
