/*
 * Checks a 32-bit flag word through masks, whole-word comparison and bit counting.
 */
#include "foundation/vice/BitFlags.h"

#include <gtest/gtest.h>

TEST (BitFlags, SetClearAndTestMasks)
{
    vice::BitFlags flags;
    EXPECT_EQ (flags, 0);
    flags.setBits (0x5);
    EXPECT_TRUE (flags.testAny (0x4));
    EXPECT_FALSE (flags.testAny (0x2));
    EXPECT_TRUE (flags.testAll (0x5));
    EXPECT_FALSE (flags.testAll (0x7));
    // An empty mask asks for nothing, so testAll holds, while testAny needs a shared bit and
    // fails.
    EXPECT_TRUE (flags.testAll (0));
    EXPECT_FALSE (flags.testAny (0));

    EXPECT_FALSE (flags.clearBits (0x6)); // only 0x4 of the mask was set: it is cleared anyway
    // 0x5 without the bits of 0x6 leaves 0x1.
    EXPECT_EQ (flags.getValue(), 0x1);
    EXPECT_TRUE (flags.clearBits (0));
    EXPECT_EQ (flags.getValue(), 0x1);
    EXPECT_TRUE (flags.clearBits (0x1));
    EXPECT_EQ (flags, vice::BitFlags());
}

TEST (BitFlags, CountsAndComparesWholeWords)
{
    // In two's complement -1 has all 32 bits set.
    EXPECT_EQ (vice::BitFlags (-1).countBits(), 32);
    EXPECT_EQ (vice::BitFlags (0).countBits(), 0);
    EXPECT_EQ (vice::BitFlags (0x1010).countBits(), 2);

    vice::BitFlags flags;
    flags = 0x30;
    EXPECT_TRUE (flags == vice::BitFlags (0x30));
    EXPECT_TRUE (flags != 0x31);
}
