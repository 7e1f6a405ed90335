#include "engine/session/SessionAnimation.h"

#include <algorithm>
#include <cmath>

namespace torvane_engine
{

int SessionAnimation::intervalFor (int divisor) const noexcept
{
    if (divisor <= 0)
        return 1;

    // std::nearbyint rounds in the default mode: to the nearest, halves to even (12.5 -> 12, 37.5 -> 38).
    return std::max (1, (int)std::nearbyint ((double)getDuration() / (double)divisor));
}

} // namespace torvane_engine
