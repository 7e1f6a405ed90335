/*
 * Checks that lube::Id behaves as an unsigned 64-bit counter in which zero is the null value.
 */
#include "foundation/lube/Id.h"

#include <gtest/gtest.h>

#include <limits>

TEST (Id, ZeroIsNullAndCountingFromItGivesValidIdentifiersThatWrapBackToNull)
{
    lube::Id id (0);
    EXPECT_TRUE (id.isNull());
    EXPECT_FALSE (id.isValid());

    ++id;
    EXPECT_EQ (id.getValue(), 1u);
    EXPECT_TRUE (id.isValid());

    lube::Id last (std::numeric_limits<uint64_t>::max());
    EXPECT_TRUE ((++last).isNull());
}

TEST (Id, AddingAndSubtractingWrapAt64Bits)
{
    lube::Id id (10);
    id += lube::Id (5);
    EXPECT_EQ (id.getValue(), 15u);
    // 15 - 20 is -5, which modulo 2^64 is the largest value minus 4.
    id -= lube::Id (20);
    EXPECT_EQ (id.getValue(), std::numeric_limits<uint64_t>::max() - 4);
    EXPECT_LT (lube::Id (3), lube::Id (4));
    EXPECT_EQ (lube::Id(), lube::Id (0));
}
