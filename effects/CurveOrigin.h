#pragma once

#include "effects/BoundedShapeCurve.h"

#include <vector>

namespace fx
{

template <unsigned N> class CurveOrigin;

/** Folds 0..1 at "CurveOrigin" into a V (0 leaves x, 1 gives 1 − x), then passes the result through its
    stages in order. Caller's thread. */
template <> class CurveOrigin<2u> final : public BoundedShapeCurve
{
public:
    CurveOrigin() noexcept : BoundedShapeCurve (descriptor(), -1.0) {}

    /** Appends a stage applied after the fold (not owned). Owner's thread, at construction. */
    void addStage (const Curve* stage) { stages.push_back (stage); }

    double apply (int source, double x) const override
    {
        const double o = shape (0, source);
        if (o == 1.0)
            x = 1.0 - x;
        else if (o != 0.0)
            x = x >= o ? (x - o) / (1.0 - o) : (o - x) / o;
        for (const auto* stage : stages)
            x = stage->apply (source, x);
        return x;
    }

private:
    std::vector<const Curve*> stages;

    static const TweakInfo* descriptor()
    {
        static const TweakInfo info = describe ("CurveOrigin", 1, 0.5);
        return &info;
    }
};

} // namespace fx
