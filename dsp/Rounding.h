#pragma once

#include <cmath>

namespace brx
{

/** v rounded to the nearest integer, ties to the even one, whatever the thread's rounding mode: the rounding
    of the back end's integer scaling. Any thread. */
inline double nearestEven (double v) noexcept
{
    const double down = std::floor (v);
    const double fraction = v - down;

    if (fraction != 0.5)
        return fraction > 0.5 ? down + 1.0 : down;

    return std::fmod (down, 2.0) == 0.0 ? down : down + 1.0;
}

} // namespace brx
