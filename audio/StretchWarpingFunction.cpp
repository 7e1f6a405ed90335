/*
 * Splits a speed into stretch and resampling: with the default limits, 3.0 becomes stretch 2.0 and
 * resampling 1.5.
 */
#include "audio/StretchWarpingFunction.h"

namespace brio
{

WarpRatios StretchWarpingFunction::evaluate (float speed) const noexcept
{
    if (speed < minimum)
        return makeRatios (speed, minimum, speed / minimum);
    if (speed > maximum)
        return makeRatios (speed, maximum, speed / maximum);
    return makeRatios (speed, speed, 1.0f);
}

} // namespace brio
