#include "foundation/vice/Interval.h"

#include <gtest/gtest.h>

#include <limits>

TEST (Interval, BuildsFromRectanglesAndOtherElementTypes)
{
    EXPECT_EQ (vice::IntInterval (10, 20, 30, 40, true), vice::IntInterval (20, 40));
    EXPECT_EQ (vice::IntInterval (10, 20, 30, 40, false), vice::IntInterval (10, 30));
    EXPECT_EQ (vice::FloatInterval (1.5f, 2.5f, 3.5f, 4.5f, true), vice::FloatInterval (2.5f, 4.5f));
    EXPECT_EQ (vice::FloatInterval (vice::IntInterval (3, 4)), vice::FloatInterval (3.0f, 4.0f));
    EXPECT_EQ (vice::IntInterval (3, 4).getEnd(), 7);
    EXPECT_EQ (vice::emptyIntInterval, vice::IntInterval());
    EXPECT_EQ (vice::emptyInt64Interval, vice::Int64Interval (0, 0));
    EXPECT_EQ (vice::emptyDoubleInterval, core::Interval (0.0, 0.0));
}

TEST (Interval, MappingTheSourceEndsGivesTheTargetEnds)
{
    const vice::IntInterval ints (100, 50);
    EXPECT_EQ (vice::mapToInterval (core::Interval (2.0, 8.0), 2.0, ints), 100);
    EXPECT_EQ (vice::mapToInterval (core::Interval (2.0, 8.0), 10.0, ints), 150);
    EXPECT_EQ (vice::mapToInterval (core::Interval (2.0, 8.0), 6.0, ints), 125);

    const vice::Int64Interval longs (1LL << 40, 1000);
    EXPECT_EQ (vice::mapToInterval (core::Interval (2.0, 8.0), 2.0, longs), 1LL << 40);
    EXPECT_EQ (vice::mapToInterval (core::Interval (2.0, 8.0), 10.0, longs), (1LL << 40) + 1000);

    EXPECT_FLOAT_EQ (vice::mapToFloatInterval (core::Interval (2.0, 8.0), 2.0, ints), 100.0f);
    EXPECT_FLOAT_EQ (vice::mapToFloatInterval (core::Interval (2.0, 8.0), 10.0, ints), 150.0f);
    EXPECT_FLOAT_EQ (vice::mapToFloatInterval (core::Interval (2.0, 8.0), 3.0, ints), 106.25f);

    EXPECT_DOUBLE_EQ (vice::mapFromInterval (ints, 100, core::Interval (-1.0, 2.0)), -1.0);
    EXPECT_DOUBLE_EQ (vice::mapFromInterval (ints, 150, core::Interval (-1.0, 2.0)), 1.0);
    EXPECT_DOUBLE_EQ (vice::mapFromInterval (ints, 125, core::Interval (-1.0, 2.0)), 0.0);
}

TEST (Interval, RoundsHalvesToEvenIntoIntegerIntervals)
{
    // A fraction of 0.5 over a length of 5 gives 2.5, which rounds to the even 2; over 7, 3.5 gives 4.
    EXPECT_EQ (vice::mapToInterval (core::Interval (0.0, 1.0), 0.5, vice::IntInterval (0, 5)), 2);
    EXPECT_EQ (vice::mapToInterval (core::Interval (0.0, 1.0), 0.5, vice::IntInterval (0, 7)), 4);
}

TEST (Interval, EmptySourceGivesNoUndefinedInteger)
{
    EXPECT_EQ (vice::mapToInterval (core::Interval (5.0, 0.0), 5.0, vice::IntInterval (0, 10)), 0);
    EXPECT_EQ (vice::mapToInterval (core::Interval (5.0, 0.0), 6.0, vice::IntInterval (0, 10)),
               std::numeric_limits<int32_t>::max());
    EXPECT_EQ (vice::mapToInterval (core::Interval (5.0, 0.0), 4.0, vice::Int64Interval (0, 10)),
               std::numeric_limits<int64_t>::lowest());
}
