/*
 * Maps positions between intervals of different number types by way of a fraction. fractionWithin
 * turns a position into a share of its source, and the mapping functions scale that share onto
 * their target. The integer results pass through clampToInteger, so a NaN or a value out of range
 * still gives a defined result.
 */
#include "foundation/vice/Interval.h"

#include <cmath>
#include <limits>

namespace vice
{

const IntInterval emptyIntInterval;
const Int64Interval emptyInt64Interval;
const core::Interval emptyDoubleInterval;

namespace interval_detail
{
    template <typename IntType> IntType clampToInteger (double value) noexcept
    {
        // NaN fails both comparisons below, and casting it to an integer is undefined.
        if (std::isnan (value))
            return 0;

        constexpr auto lowest = static_cast<double> (std::numeric_limits<IntType>::lowest());
        constexpr auto highest = static_cast<double> (std::numeric_limits<IntType>::max());

        if (value <= lowest)
            return std::numeric_limits<IntType>::lowest();

        // The largest int64_t rounds up to 2^63 as a double, so equality must be caught as well:
        // casting that value would overflow.
        if (value >= highest)
            return std::numeric_limits<IntType>::max();

        return static_cast<IntType> (value);
    }
} // namespace interval_detail

float fractionWithin (const core::Interval& source, double position) noexcept
{
    const double start = source.getStart();
    // With start 2 and length 8, position 4 gives 0.25. Positions outside the source give values
    // below 0 or above 1.
    return static_cast<float> ((position - start) / ((start + source.getLength()) - start));
}

int32_t mapToInterval (const core::Interval& source, double position, const IntInterval& target) noexcept
{
    const float t = fractionWithin (source, position);
    // Halfway into start 10, length 5 the offset 2.5 rounds to the even 2, giving 12; the 64-bit
    // overload gives 13.
    const double scaled = std::nearbyint (static_cast<double> (target.length) * static_cast<double> (t));
    return interval_detail::clampToInteger<int32_t> (static_cast<double> (target.start) + scaled);
}

int64_t mapToInterval (const core::Interval& source, double position, const Int64Interval& target) noexcept
{
    const float t = fractionWithin (source, position);
    const auto start = static_cast<double> (target.start);
    const double end = start + static_cast<double> (target.length);
    return interval_detail::clampToInteger<int64_t> ((end - start) * static_cast<double> (t) + start + 0.5);
}

float mapToFloatInterval (const core::Interval& source, double position, const IntInterval& target) noexcept
{
    const float t = fractionWithin (source, position);
    const FloatInterval asFloat (target);
    return asFloat.start + (asFloat.getEnd() - asFloat.start) * t;
}

double mapFromInterval (const IntInterval& source, int32_t position, const core::Interval& target) noexcept
{
    // Widening to double first keeps start + length from overflowing 32 bits.
    const core::Interval asDouble (static_cast<double> (source.start), static_cast<double> (source.length));
    const float t = fractionWithin (asDouble, static_cast<double> (position));
    const double start = target.getStart();
    return start + ((start + target.getLength()) - start) * static_cast<double> (t);
}

} // namespace vice
