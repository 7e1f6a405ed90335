#include "foundation/lube/Index.h"

#include <gtest/gtest.h>

TEST (Index, DefaultIsInvalidAndStepsToZero)
{
    lube::Index index;
    EXPECT_TRUE (index.isInvalid());
    EXPECT_EQ (index.getValue(), -1);
    EXPECT_TRUE ((++index).isValid());
    EXPECT_EQ (index.getValue(), 0);
    EXPECT_TRUE ((--index).isInvalid());
}

TEST (Index, ArithmeticAndComparisonsAreSigned)
{
    const lube::Index ten (10);
    EXPECT_EQ ((ten - int32_t (-2)).getValue(), 12);
    EXPECT_EQ ((ten + lube::Index (-3)).getValue(), 7);
    EXPECT_EQ ((ten - lube::Index (15)).getValue(), -5);
    EXPECT_TRUE (lube::Index (-5) < ten);
    EXPECT_TRUE (ten <= lube::Index (10));
    EXPECT_TRUE (ten != lube::Index (11));

    lube::Index i (1);
    i += lube::Index (4);
    i -= lube::Index (2);
    EXPECT_EQ (i, lube::Index (3));
}

TEST (Index, ClampTestsTheLowerBoundLast)
{
    struct Case
    {
        int64_t value, low, end, expected;
    };
    const Case cases[] = {
        {15, 0, 10, 9}, {-3, 0, 10, 0}, {4, 0, 10, 4}, {7, 5, 3, 2}, {4, 5, 3, 5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.value << " in [" << c.low << ", " << c.end << ")");
        lube::Index index (c.value);
        EXPECT_EQ (index.clamped (lube::Index (c.low), lube::Index (c.end)).getValue(), c.expected);
        EXPECT_EQ (index.getValue(), c.value);
        EXPECT_EQ (index.clamp (lube::Index (c.low), lube::Index (c.end)).getValue(), c.expected);
        EXPECT_EQ (index.getValue(), c.expected);
    }
}
