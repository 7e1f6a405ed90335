#pragma once

#include "effects/ShapeCurve.h"

#include <algorithm>

namespace fx
{

/** A curve of one shape value limited to lowest..1, initially 0. Caller's thread. */
class BoundedShapeCurve : public ShapeCurve
{
protected:
    BoundedShapeCurve (const TweakInfo* descriptor, double lowestValue) noexcept
        : ShapeCurve (descriptor, 1, 0.0), lowest (lowestValue)
    {
    }

    double limit (int, int, double value) const noexcept override
    {
        return std::min (std::max (value, lowest), 1.0);
    }

private:
    double lowest;
};

} // namespace fx
