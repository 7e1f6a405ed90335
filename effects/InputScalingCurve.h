/*
 * Maps a value to 0..1 along a straight line between two edges read for the given source.
 */
#pragma once

#include "effects/WindowCurve.h"

namespace fx
{

template <unsigned N> class InputScalingCurve;

/** The input window: below "Begin" 0, above "End" 1, stretched to 0..1 between. Caller's thread. */
template <> class InputScalingCurve<2u> final : public WindowCurve
{
public:
    InputScalingCurve() noexcept : WindowCurve (descriptors()) {}

    double apply (int source, double x) const override
    {
        const double b = shape (0, source), e = shape (1, source);
        if (x < b)
            return 0.0;
        if (x > e)
            return 1.0;
        // With edges 0.2 and 0.7, an x of 0.45 gives 0.5. If the edges coincide, x equal to both
        // gives 0 instead of dividing by zero.
        return b == e ? 0.0 : (x - b) * (1.0 / (e - b));
    }

private:
    static const TweakInfo* descriptors()
    {
        static const TweakInfo infos[2] = {describe ("Begin", 1, 0.0), describe ("End", 1, 1.0)};
        return infos;
    }
};

} // namespace fx
