/*
 * Pins down the arithmetic of two thin wrappers around 64-bit frame counts, one for places and one
 * for distances. Compile-time assertions fix which operand types may be mixed, and the tests then
 * check the values. Comparisons between positions depend on the direction of play, while
 * differences keep their sign.
 */
#include "audio/FrameLength.h"
#include "audio/FramePosition.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using brio::FrameLength;
using brio::FramePosition;

namespace
{
// A requires expression turns an operation that does not compile into false, so forbidden mixes
// can be asserted without breaking the build.
template <typename A, typename B>
concept FrameAddable = requires (A a, B b)
{
    a + b;
};
template <typename A, typename B>
concept FrameSubtractable = requires (A a, B b)
{
    a - b;
};
template <typename A, typename B>
concept FrameOrdered = requires (A a, B b)
{
    a >= b;
};

// The mixes the types allow, and those they refuse to compile.
static_assert (FrameAddable<FramePosition, FrameLength> && FrameSubtractable<FramePosition, FrameLength>);
static_assert (FrameSubtractable<FramePosition, FramePosition>);
static_assert (FrameAddable<FramePosition, int64_t> && FrameAddable<FrameLength, int64_t>);
static_assert (!FrameAddable<FramePosition, FramePosition>);
static_assert (!FrameAddable<FrameLength, FrameLength>);
static_assert (!FrameSubtractable<FrameLength, FrameLength>);
// Operand order matters: position plus length is allowed above, length plus position is not.
static_assert (!FrameAddable<FrameLength, FramePosition>);
// The concept probes >= with an int64_t operand. Comparing a length with a plain int literal does
// compile, as the tests below do with length < 0.
static_assert (!FrameOrdered<FramePosition, FrameLength> && !FrameOrdered<FrameLength, int64_t>);
// Each wrapper must stay as small as the integer it holds, which leaves no room for a further
// member or a virtual table.
static_assert (sizeof (FramePosition) == sizeof (int64_t) && sizeof (FrameLength) == sizeof (int64_t));
} // namespace

TEST (FramePosition, BeforeAndAfterFollowTheDirectionOfPlay)
{
    struct Case
    {
        int64_t value;
        bool inclusive;
        bool reverse;
        bool before, after;
    };
    // Reversed play swaps the two answers off the bound: 101 is after 100 forwards but before it
    // backwards. At 100 itself the direction has no effect and the inclusive flag decides both
    // answers.
    const Case cases[] = {
        {99, false, false, true, false},  {100, false, false, false, false}, {100, true, false, true, true},
        {101, false, false, false, true}, {101, false, true, true, false},   {99, false, true, false, true},
        {100, true, true, true, true},    {100, false, true, false, false},
    };
    const FramePosition bound (100);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message()
                      << c.value << (c.inclusive ? " inclusive" : "") << (c.reverse ? " reversed" : ""));
        EXPECT_EQ (FramePosition (c.value).isBefore (bound, c.inclusive, c.reverse ? 1 : 0), c.before);
        EXPECT_EQ (FramePosition (c.value).isAfter (bound, c.inclusive, c.reverse), c.after);
    }

    // Mirror images: off the bound exactly one holds; on it both, or neither.
    for (int64_t v = 97; v <= 103; ++v)
        for (bool inclusive : {false, true})
            for (int reverse : {0, 1, -7})
            {
                // The value -7 shows that isBefore takes any nonzero direction as reversed. For 97
                // it must answer false, because isAfter, given true, answers true.
                const FramePosition p (v);
                const bool before = p.isBefore (bound, inclusive, reverse);
                const bool after = p.isAfter (bound, inclusive, reverse != 0);
                if (v == 100)
                    EXPECT_TRUE (before == inclusive && after == inclusive) << v;
                else
                    EXPECT_NE (before, after) << v;
            }
}

TEST (FramePosition, DifferencesStayNegativeAndBecomeLengthsByAssignment)
{
    // 5 - 8 gives -3: the result is neither clamped to zero nor made absolute.
    const auto difference = FramePosition (5) - FramePosition (8);
    EXPECT_EQ (difference.value(), -3);

    FrameLength length (0);
    length = difference;
    EXPECT_EQ (length.value(), -3);
    EXPECT_TRUE (length < 0);
    EXPECT_FALSE (length > -3);

    const FramePosition start (10);
    EXPECT_EQ ((start + FrameLength (4)).value(), 14);
    EXPECT_EQ ((start - FrameLength (4)).value(), 6);
    // Adding a plain number gives something that compares directly with a number, while the
    // results with a FrameLength above are read through value().
    EXPECT_EQ (start + 3, 13);
    EXPECT_EQ (start - 3, 7);
    EXPECT_EQ (FrameLength (8) + 2, 10);
    EXPECT_EQ (FrameLength (8) - 10, -2);
    EXPECT_TRUE (FrameLength (8) >= FrameLength (8) && FrameLength (7) <= FrameLength (8));
    EXPECT_TRUE (start > FramePosition (9) && start >= FramePosition (10) && start < FramePosition (11));
}

TEST (FramePosition, ThirtyTwoBitCountsAreSignExtendedAndAssignmentsYieldTheNewValue)
{
    FramePosition position (7);
    FrameLength length (7);

    // Zero extension would turn the 32-bit -1 into 4294967295, so this fails unless the sign is
    // carried into the upper half.
    EXPECT_EQ ((position = int32_t (-1)).value(), -1);
    EXPECT_EQ (position.value(), -1);
    EXPECT_EQ ((length = int32_t (-1)).value(), -1);
    EXPECT_EQ ((position = std::numeric_limits<int32_t>::max()).value(), 2147483647);
    EXPECT_EQ ((length = std::numeric_limits<int32_t>::max()).value(), 2147483647);
    // 2 to the power 40 does not fit in 32 bits, so any narrowing on the way in would lose it.
    EXPECT_EQ ((position = int64_t (1) << 40).value(), int64_t (1) << 40);

    // The answer is a copy: changing it leaves the assigned object alone.
    auto answer = (position = FramePosition (12));
    // auto makes answer an object of its own, so writing 99 to it cannot reach position, which
    // keeps 12.
    answer = int64_t (99);
    EXPECT_EQ (position.value(), 12);
    auto lengthAnswer = (length = FramePosition (5) - FramePosition (2));
    lengthAnswer = int64_t (0);
    EXPECT_EQ (length.value(), 3);
}
