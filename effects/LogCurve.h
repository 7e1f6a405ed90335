/*
 * Bends a value exponentially while keeping 0 and 1 in place, with the strength taken per source.
 */
#pragma once

#include "effects/BoundedShapeCurve.h"

#include <cmath>

namespace fx
{

template <unsigned N> class LogCurve;

/** An exponential bend of 0..1 by "Curvature" (−1..1; below 0.05 in size, none). Caller's thread. */
template <> class LogCurve<2u> final : public BoundedShapeCurve
{
public:
    LogCurve() noexcept : BoundedShapeCurve (descriptor(), -1.0) {}

    double apply (int source, double x) const override
    {
        const double k = shape (0, source);
        // Near k = 0 the formula tends to 0 / 0, so small curvatures return x unchanged.
        if (std::abs (k) < 0.05)
            return x;
        // k = 0.5 gives a = 10 and maps 0.5 to about 0.0067; k = -0.5 maps it to about 0.9933.
        const double a = 20.0 * k;
        if (x > 0.0)
            return (std::exp (a * x) - 1.0) / (std::exp (a) - 1.0);
        // Mirrors the curve for negative x, so that f(-x) = -f(x).
        return (1.0 - std::exp (-a * x)) / (std::exp (a) - 1.0);
    }

private:
    static const TweakInfo* descriptor()
    {
        static const TweakInfo info = describe ("Curvature", 2, 0.5);
        return &info;
    }
};

} // namespace fx
