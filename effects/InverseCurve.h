#pragma once

#include "effects/BoundedShapeCurve.h"

namespace fx
{

template <unsigned N> class InverseCurve;

/** x, or 1 − x when "Invert" is 0.5 or more. Caller's thread. */
template <> class InverseCurve<2u> final : public BoundedShapeCurve
{
public:
    InverseCurve() noexcept : BoundedShapeCurve (descriptor(), 0.0) {}

    double apply (int source, double x) const override { return shape (0, source) < 0.5 ? x : 1.0 - x; }

private:
    static const TweakInfo* descriptor()
    {
        static const TweakInfo info = describe ("Invert", 0, 0.0);
        return &info;
    }
};

} // namespace fx
