/*
 * Splits a speed into a stretch and a resample factor whose product is the speed.
 */
#include "audio/HybridWarpingFunction.h"

namespace brio
{

WarpRatios HybridWarpingFunction::evaluate (float speed) const noexcept
{
    const auto s = (double)speed;
    if (s < lowResampleEnd || s > highResampleStart)
        return makeRatios (speed, 1.0f, speed);
    if (s >= stretchStart && s <= stretchEnd)
        return makeRatios (speed, speed, 1.0f);
    // With a = 0.5 and b = 0.9, speed 0.7 resamples by 0.75 and stretches by about 0.933.
    const double resample = s < stretchStart ? lowSlope * s + lowOffset : highSlope * s + highOffset;
    return makeRatios (speed, (float)(s / resample), (float)resample);
}

} // namespace brio
