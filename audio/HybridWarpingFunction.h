#pragma once

#include "audio/WarpingFunction.h"

namespace brio
{

/** Time-stretches near normal speed, resamples far from it, and blends the two in between: below a only
    resampling; from a to b the resampled part rises linearly from a to 1; from b to c only stretching;
    from c to d the resampled part rises linearly from 1 to d; above d only resampling. The speeds are
    compared in double precision. */
class HybridWarpingFunction : public WarpingFunction
{
public:
    /** A function over the breakpoints a < b <= c < d. Any thread. */
    constexpr HybridWarpingFunction (double a, double b, double c, double d) noexcept
        : lowResampleEnd (a), stretchStart (b), stretchEnd (c), highResampleStart (d),
          lowSlope ((1.0 - a) / (b - a)), lowOffset (a - lowSlope * a), highSlope ((d - 1.0) / (d - c)),
          highOffset (1.0 - highSlope * c)
    {
    }

    /** The ratios by the speed's band. Any thread. */
    WarpRatios evaluate (float speed) const noexcept override;

private:
    double lowResampleEnd;
    double stretchStart;
    double stretchEnd;
    double highResampleStart;
    double lowSlope;
    double lowOffset;
    double highSlope;
    double highOffset;
};

} // namespace brio
