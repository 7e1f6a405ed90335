#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace mapping
{

/** The value as a 32-bit integer by the conversion given (which sees only values inside the range);
    values beyond the range give its limits and NaN gives 0. Any thread. */
template <typename Conversion> int saturatingToInt32 (double value, Conversion convert) noexcept
{
    if (std::isnan (value))
        return 0;
    if (value >= static_cast<double> (std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double> (std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return convert (value);
}

/** The nearest 32-bit integer, halves to the even neighbour (juce::roundToInt), saturating where
    juce::roundToInt would give garbage. Any thread. */
inline int roundToInt32 (double value) noexcept
{
    return saturatingToInt32 (value, [] (double v) noexcept { return juce::roundToInt (v); });
}

/** The value truncated toward zero to a 32-bit integer, saturating. Any thread. */
inline int truncateToInt32 (double value) noexcept
{
    return saturatingToInt32 (value, [] (double v) noexcept { return static_cast<int> (v); });
}

/** The 32-bit results of sums, differences and products that wrap round modulo 2^32 instead of
    overflowing (which C++ leaves undefined for signed integers). Any thread. */
inline int32_t wrappingAdd (int32_t a, int32_t b) noexcept
{
    return static_cast<int32_t> (static_cast<uint32_t> (a) + static_cast<uint32_t> (b));
}

inline int32_t wrappingSubtract (int32_t a, int32_t b) noexcept
{
    return static_cast<int32_t> (static_cast<uint32_t> (a) - static_cast<uint32_t> (b));
}

inline int32_t wrappingMultiply (int32_t a, int32_t b) noexcept
{
    return static_cast<int32_t> (static_cast<uint32_t> (a) * static_cast<uint32_t> (b));
}

inline int32_t wrappingNegate (int32_t a) noexcept
{
    return static_cast<int32_t> (0u - static_cast<uint32_t> (a));
}

} // namespace mapping
