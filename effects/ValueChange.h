#pragma once

#include <cmath>

namespace audio
{

/** How far a new setting must be from the stored one for a unit to take it as a change. */
inline constexpr double kUnchangedWithin = 2.220446049250313e-16;

/** True when `value` differs from `stored` by more than kUnchangedWithin. */
inline bool differs (double value, double stored) noexcept
{
    return !(std::abs (value - stored) <= kUnchangedWithin);
}

} // namespace audio
