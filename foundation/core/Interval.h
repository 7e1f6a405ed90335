#pragma once

#include <juce_core/juce_core.h>

namespace core
{

/** A numeric range given by its start and its length; the end is start plus length. A plain value. */
class Interval
{
public:
    /** The empty range at 0. Any thread. */
    Interval() noexcept = default;

    /** The range from start over the given length. Any thread. */
    Interval (double startValue, double lengthValue) noexcept : start (startValue), length (lengthValue) {}

    /** The range between two bounds: start a, length b - a. Any thread. */
    static Interval between (double a, double b) noexcept { return Interval (a, b - a); }

    /** The first value of the range. Any thread. */
    double getStart() const noexcept { return start; }

    /** The extent of the range. Any thread. */
    double getLength() const noexcept { return length; }

    /** Start plus length. Any thread. */
    double getEnd() const noexcept { return start + length; }

    /** True for start <= x <= start + length, both bounds included. Any thread. */
    bool contains (double x) const noexcept { return start <= x && x <= start + length; }

    /** True when start and length are both equal. Any thread. */
    bool operator== (const Interval& other) const noexcept
    {
        return start == other.start && length == other.length;
    }

    /** True when start or length differ. Any thread. */
    bool operator!= (const Interval& other) const noexcept { return !operator== (other); }

private:
    double start = 0.0;
    double length = 0.0;

    JUCE_LEAK_DETECTOR (Interval)
};

} // namespace core
