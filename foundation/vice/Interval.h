#pragma once

#include "foundation/core/Interval.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace vice
{

/** A numeric interval given by its start and length; the end is start + length. The integer and float
    companions of the double interval of the core library. A plain value: one thread at a time. */
template <typename ValueType> struct Interval
{
    /** The empty interval (0, 0). Any thread. */
    Interval() noexcept = default;
    Interval (const Interval&) noexcept = default;
    Interval& operator= (const Interval&) noexcept = default;

    /** The interval from start over length. Any thread. */
    Interval (ValueType startToUse, ValueType lengthToUse) noexcept : start (startToUse), length (lengthToUse)
    {
    }

    /** The vertical (y, height) or horizontal (x, width) extent of a rectangle. Any thread. */
    Interval (ValueType x, ValueType y, ValueType width, ValueType height, bool vertical) noexcept
        : start (vertical ? y : x), length (vertical ? height : width)
    {
    }

    /** The interval with each member converted from another element type. Any thread. */
    template <typename OtherType>
    explicit Interval (const Interval<OtherType>& other) noexcept
        : start (static_cast<ValueType> (other.start)), length (static_cast<ValueType> (other.length))
    {
    }

    /** start + length. Any thread. */
    ValueType getEnd() const noexcept { return static_cast<ValueType> (start + length); }

    bool operator== (const Interval& other) const noexcept
    {
        return start == other.start && length == other.length;
    }
    bool operator!= (const Interval& other) const noexcept { return !operator== (other); }

    ValueType start{};
    ValueType length{};

    JUCE_LEAK_DETECTOR (Interval)
};

using IntInterval = Interval<int32_t>;
using Int64Interval = Interval<int64_t>;
using FloatInterval = Interval<float>;

/** The empty 32-bit interval (0, 0). */
extern const IntInterval emptyIntInterval;

/** The empty 64-bit interval (0, 0), the audio readers' range when none is given. */
extern const Int64Interval emptyInt64Interval;

/** The empty double interval (0, 0), the audio readers' time range when none is given. */
extern const core::Interval emptyDoubleInterval;

// Mapping a position from one interval into another. The fraction of the position within the source
// is taken in single precision: (position - start) / ((start + length) - start), the differences in double
// precision and the quotient rounded to float. An empty source gives an infinite or undefined fraction:
// callers never map through one, and the integer results are then clamped instead of being undefined.

/** The fraction of the position within the double interval. Any thread. */
float fractionWithin (const core::Interval& source, double position) noexcept;

/** Maps a position of the double source interval into a 32-bit interval:
    target start + (target length x fraction, rounded to nearest, ties to even). Any thread. */
int32_t mapToInterval (const core::Interval& source, double position, const IntInterval& target) noexcept;

/** Maps a position of the double source interval into a 64-bit interval:
    ((end - start) x fraction + start + 0.5) truncated. Any thread. */
int64_t mapToInterval (const core::Interval& source, double position, const Int64Interval& target) noexcept;

/** Maps a position of the double source interval into the float interval made from a 32-bit interval:
    start + (end - start) x fraction. Any thread. */
float mapToFloatInterval (const core::Interval& source, double position, const IntInterval& target) noexcept;

/** Maps an integer position of a 32-bit interval into the double target interval:
    start + (end - start) x fraction. Any thread. */
double mapFromInterval (const IntInterval& source, int32_t position, const core::Interval& target) noexcept;

} // namespace vice
