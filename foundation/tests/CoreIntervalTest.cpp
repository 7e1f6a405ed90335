/*
 * Checks that core::Interval is held as a start and a length, with both bounds inside.
 */
#include "foundation/core/Interval.h"

#include <gtest/gtest.h>

TEST (CoreInterval, ContainsBothBoundsAndNothingOutside)
{
    // The second argument is a length, not an end: 20 + 999 = 1019, so 999 lies well inside.
    const core::Interval tempoRange (20.0, 999.0);
    EXPECT_EQ (tempoRange.getEnd(), 1019.0);
    for (double x : {20.0, 999.0, 1019.0})
        EXPECT_TRUE (tempoRange.contains (x)) << x;
    for (double x : {19.9, 1019.1})
        EXPECT_FALSE (tempoRange.contains (x)) << x;
}

TEST (CoreInterval, BuiltBetweenTwoBoundsHasTheFirstAsStartAndTheirDistanceAsLength)
{
    const auto range = core::Interval::between (2.0, 5.0);
    EXPECT_EQ (range.getStart(), 2.0);
    EXPECT_EQ (range.getLength(), 3.0);
    EXPECT_EQ (range, core::Interval (2.0, 3.0));
    EXPECT_NE (range, core::Interval (2.0, 3.5));
    EXPECT_EQ (core::Interval(), core::Interval (0.0, 0.0));
}
