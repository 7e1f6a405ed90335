/*
 * Maps a curve position linearly between two shape values, "Min" at 0 and "Max" at 1.
 */
#pragma once

#include "effects/WindowCurve.h"

namespace fx
{

template <unsigned N> class OutputScalingCurve;

/** The output window: 0..1 mapped onto "Min".."Max". Caller's thread. */
template <> class OutputScalingCurve<2u> final : public WindowCurve
{
public:
    OutputScalingCurve() noexcept : WindowCurve (descriptors()) {}

    double apply (int source, double x) const override
    {
        // With shape values 0.8 for "Min" and 0.2 for "Max", x = 0.25 gives 0.65: a "Max" below
        // "Min" inverts the curve.
        const double m = shape (0, source);
        return m + (shape (1, source) - m) * x;
    }

private:
    static const TweakInfo* descriptors()
    {
        static const TweakInfo infos[2] = {describe ("Min", 1, 0.0), describe ("Max", 1, 1.0)};
        return infos;
    }
};

} // namespace fx
