#include "foundation/vice/Interval.h"

#include <cmath>
#include <limits>

namespace vice
{

const IntInterval emptyIntInterval;
const Int64Interval emptyInt64Interval;

namespace interval_detail
{
    template <typename IntType> IntType clampToInteger (double value) noexcept
    {
        if (std::isnan (value))
            return 0;

        constexpr auto lowest = static_cast<double> (std::numeric_limits<IntType>::lowest());
        constexpr auto highest = static_cast<double> (std::numeric_limits<IntType>::max());

        if (value <= lowest)
            return std::numeric_limits<IntType>::lowest();

        if (value >= highest)
            return std::numeric_limits<IntType>::max();

        return static_cast<IntType> (value);
    }
} // namespace interval_detail

float fractionWithin (double position, double sourceStart, double sourceLength) noexcept
{
    return static_cast<float> ((position - sourceStart) / ((sourceStart + sourceLength) - sourceStart));
}

int32_t mapToInterval (double position, double sourceStart, double sourceLength,
                       const IntInterval& target) noexcept
{
    const float t = fractionWithin (position, sourceStart, sourceLength);
    const double scaled = std::nearbyint (static_cast<double> (target.length) * static_cast<double> (t));
    return interval_detail::clampToInteger<int32_t> (static_cast<double> (target.start) + scaled);
}

int64_t mapToInterval (double position, double sourceStart, double sourceLength,
                       const Int64Interval& target) noexcept
{
    const float t = fractionWithin (position, sourceStart, sourceLength);
    const auto start = static_cast<double> (target.start);
    const double end = start + static_cast<double> (target.length);
    return interval_detail::clampToInteger<int64_t> ((end - start) * static_cast<double> (t) + start + 0.5);
}

float mapToFloatInterval (double position, double sourceStart, double sourceLength,
                          const IntInterval& target) noexcept
{
    const float t = fractionWithin (position, sourceStart, sourceLength);
    const FloatInterval asFloat (target);
    return asFloat.start + (asFloat.getEnd() - asFloat.start) * t;
}

double mapFromInterval (int32_t position, const IntInterval& source, double targetStart,
                        double targetLength) noexcept
{
    const float t = fractionWithin (static_cast<double> (position), static_cast<double> (source.start),
                                    static_cast<double> (source.length));
    return targetStart + ((targetStart + targetLength) - targetStart) * static_cast<double> (t);
}

} // namespace vice
