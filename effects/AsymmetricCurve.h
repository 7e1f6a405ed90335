#pragma once

#include "effects/BoundedShapeCurve.h"
#include "effects/LogCurve.h"

namespace fx
{

template <unsigned N> class AsymmetricCurve;

/** Splits 0..1 at (Asymmetry + 1) / 2 and bends each side with a log curve, the upper side mirrored.
    Caller's thread. */
template <> class AsymmetricCurve<2u> final : public BoundedShapeCurve
{
public:
    /** Bends with `logCurve` (not owned; it outlives this). */
    explicit AsymmetricCurve (const LogCurve<2u>& logCurve) noexcept
        : BoundedShapeCurve (descriptor(), -1.0), shapeCurve (&logCurve)
    {
    }

    double apply (int source, double x) const override
    {
        const double e = (shape (0, source) + 1.0) * 0.5;
        if (x < e)
            return e * shapeCurve->apply (source, x * (e <= 0.0 ? 0.0 : 1.0 / e));
        if (x > e)
            return 1.0 -
                   (1.0 - e) * shapeCurve->apply (source, 1.0 - (x - e) * (e >= 1.0 ? 0.0 : 1.0 / (1.0 - e)));
        return x;
    }

private:
    const LogCurve<2u>* shapeCurve;

    static const TweakInfo* descriptor()
    {
        static const TweakInfo info = describe ("Asymmetry", 2, 0.5);
        return &info;
    }
};

} // namespace fx
