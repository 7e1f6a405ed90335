#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>

TEST (ScopedRealtimeCheck, AnAllocationInsideTheCheckFailsTheTestWhenTheCheckEnds)
{
    EXPECT_NONFATAL_FAILURE (
        {
            testing_support::ScopedRealtimeCheck check;
            auto p = std::make_unique<int> (3);
            EXPECT_EQ (check.getAllocationCount(), 1);
        },
        "1 memory allocation(s) inside a ScopedRealtimeCheck");
}

TEST (ScopedRealtimeCheck, WorkWithoutAllocationPassesAndNestedChecksReportOnce)
{
    testing_support::ScopedRealtimeCheck outer;
    {
        testing_support::ScopedRealtimeCheck inner;
        int values[4] = { 1, 2, 3, 4 };
        EXPECT_EQ (values[3], 4);
    }
    EXPECT_EQ (outer.getAllocationCount(), 0);
}
