/*
 * Drives the arithmetic chips with text pushes and compares what each push makes them send, at the
 * edges where limiting, rounding and 32-bit wrapping show. Most checks are tables: a case names a
 * chip, its output pin, a list of pushes and one expected text per push, where "-" means that
 * nothing is sent. Pushes within a case build on each other, since a chip keeps its factor, sum or
 * previous value. The last test replaces fixed numbers by long random walks and compares the
 * summed steps with the distance really covered.
 */
#include "mapping/circuit/ArithmeticChips.h"
#include "mapping/tests/support/SentLog.h"

#include "foundation/core/Ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <type_traits>
#include <vector>

using mapping_testing::expectSentPerPush;
using mapping_testing::maker;
using mapping_testing::Push;
using mapping_testing::sentPerPush;

namespace
{

// Feeds an encoder's walk to a wrapping differentiator and sums the steps it sends from the second on.
template <typename Differentiator> long long summedSteps (const std::vector<int>& walk)
{
    // The log has to be attached before the first push, because the sum relies on entry 0 being
    // the step to the starting value.
    core::Ref<mapping::Chip> chip (new Differentiator());
    mapping_testing::SentLog log (chip->findOutputPin ("output"));
    for (auto value : walk)
        chip->findInputPin ("input")->setValueText (juce::String (value), true);

    // The first value is measured from 0, so its step is the starting position and no movement.
    // Counting from index 1 drops it, and an empty log simply gives 0.
    long long sum = 0;
    for (size_t i = 1; i < log.sent.size(); ++i)
        sum += log.sent[i].getLargeIntValue();
    return sum;
}

} // namespace

// Either input sends a new product, and an input that has not arrived counts as 0, hence the
// leading "0". The limit applies to the product and not to the factor: 2 x 0.8 = 1.6 becomes 1,
// whereas a factor cut to 1 first would give 0.8. The integer factor does not limit: -1 x
// -2147483648 does not fit and wraps to itself. Halves go to the even neighbour, so 2.5 gives 2
// and 3.5 gives 4.
TEST (ArithmeticChips, FactorsMultiplyAndLimitWhicheverInputArrives)
{
    expectSentPerPush ({
        {"a normal factor limits to 0..1",
         maker<mapping::NormalFactor>(),
         "output",
         {{"factor", "2"}, {"input", "0.8"}, {"factor", "-1"}},
         {"0", "1", "0"}},
        {"a polar factor limits to -1..1",
         maker<mapping::PolarFactor>(),
         "output",
         {{"factor", "2"}, {"input", "-0.75"}},
         {"0", "-1"}},
        {"an integer normal factor",
         maker<mapping::IntegerNormalFactor>(),
         "output",
         {{"factor", "0.25"}, {"input", "2"}, {"input", "5"}},
         {"0", "0.5", "1"}},
        {"an integer factor of -1 inverts and wraps round",
         maker<mapping::IntegerFactor>(),
         "output",
         {{"factor", "-1"}, {"input", "3"}, {"input", "-2147483648"}},
         {"0", "-3", "-2147483648"}},
        {"a rounded normal integer factor rounds halves to even",
         maker<mapping::RoundedNormalIntegerFactor>(),
         "output",
         {{"factor", "0.5"}, {"input", "5"}, {"input", "7"}},
         {"0", "2", "4"}},
    });
}

// Steps add up until the size of the sum reaches the gate; then one flush value goes out with the
// sign of the sum, however large the sum is. With a gate of 3, the third 1 sends 1, then -2 is too
// little and -4 sends -1, so the count has begun afresh after the flush. Setting the gate or the
// flush value sends nothing by itself.
TEST (ArithmeticChips, TheAccumulatorGateSendsWholeStepsOnceTheSumReachesTheGate)
{
    // Each case needs a chip of its own: the second expects the defaults although the first has
    // set a gate of 3.
    const auto gate = maker<mapping::IntegerAccumulatorGate>();
    expectSentPerPush ({
        {"a gate of 3 flushing 1",
         gate,
         "outgoing",
         {{"gateValue", "3"},
          {"incoming", "1"},
          {"incoming", "1"},
          {"incoming", "1"},
          {"incoming", "-2"},
          {"incoming", "-2"}},
         {"-", "-", "-", "1", "-", "-1"}},
        {"the defaults pass every step as one",
         gate,
         "outgoing",
         {{"incoming", "2"}, {"incoming", "-5"}, {"incoming", "0"}},
         {"1", "-1", "-"}},
        {"a flush value of its own, and the most negative one wrapping round",
         gate,
         "outgoing",
         {{"flushValue", "4"}, {"incoming", "-1"}, {"flushValue", "-2147483648"}, {"incoming", "-1"}},
         {"-", "-4", "-", "-2147483648"}},
        // With a gate of 0 a repeated controller value (a step of 0) would flush a step backwards.
        {"a gate of 0 flushes every step but one of 0",
         gate,
         "outgoing",
         {{"gateValue", "0"}, {"incoming", "2"}, {"incoming", "0"}, {"incoming", "-3"}},
         {"-", "1", "-", "-1"}},
    });
}

// The first value is sent as it is, being the step from 0. After that the wrapping chips correct a
// jump across the end of the range: 124 to 2 is -122, plus 128 makes 6, and 1 to 125 is 124, minus
// 128 makes -4. In 14 bits, 16300 to 100 is -16200, plus 16384 makes 184. Smaller jumps such as 64
// to 40 stay plain differences.
TEST (ArithmeticChips, DifferentiatorsSendTheStepBetweenValues)
{
    const auto wrapping = maker<mapping::MidiValueWrappingDifferenciation>();
    expectSentPerPush ({
        {"integers, the repeated one as 0",
         maker<mapping::IntegerDifferenciation>(),
         "output",
         {{"input", "5"}, {"input", "7"}, {"input", "7"}},
         {"5", "2", "0"}},
        {"integers wrap round",
         maker<mapping::IntegerDifferenciation>(),
         "output",
         {{"input", "2147483647"}, {"input", "-2147483648"}},
         {"2147483647", "1"}},
        {"7-bit running over the top",
         wrapping,
         "output",
         {{"input", "120"}, {"input", "124"}, {"input", "2"}},
         {"120", "4", "6"}},
        {"7-bit running under the bottom",
         wrapping,
         "output",
         {{"input", "5"}, {"input", "1"}, {"input", "125"}},
         {"5", "-4", "-4"}},
        {"7-bit turning back by less than the threshold",
         wrapping,
         "output",
         {{"input", "60"}, {"input", "64"}, {"input", "40"}},
         {"60", "4", "-24"}},
        {"7-bit going on by the threshold",
         wrapping,
         "output",
         {{"input", "60"}, {"input", "64"}, {"input", "96"}},
         {"60", "4", "32"}},
        {"14-bit running over the top",
         maker<mapping::HiResMidiValueWrappingDifferenciation>(),
         "output",
         {{"input", "16000"}, {"input", "16300"}, {"input", "100"}},
         {"16000", "300", "184"}},
    });
}

// Zero counts as positive for the sign. The two ways of leaving the 32-bit range differ: abs
// wraps, as 2147483648 has no positive integer, while rounding a double stops at the nearest
// limit.
TEST (ArithmeticChips, SignAbsAndRounding)
{
    expectSentPerPush ({
        {"sign",
         maker<mapping::IntegerSign>(),
         "output",
         {{"input", "0"}, {"input", "-1"}, {"input", "5"}},
         {"on", "off", "on"}},
        {"abs keeps the most negative integer",
         maker<mapping::IntegerAbs>(),
         "output",
         {{"input", "-5"}, {"input", "-2147483648"}},
         {"5", "-2147483648"}},
        {"rounding halves to even and saturating beyond the 32-bit range",
         maker<mapping::RoundDoubleToInteger>(),
         "output",
         {{"input", "31.5"}, {"input", "-32.5"}, {"input", "2.5"}, {"input", "1e12"}, {"input", "-1e12"}},
         {"32", "-32", "2", "2147483647", "-2147483648"}},
    });
}

TEST (ArithmeticChips, WrappingDifferentiatorsSumToTheTrueDisplacementOfAnEncoderWalk)
{
    struct Walk
    {
        const char* name;
        int start;
        // One below a quarter of the range (128 / 4 - 1 = 31 and 16384 / 4 - 1 = 4095), which
        // keeps the steps small enough for a wrap to be told from a real move.
        int maxStep;
        int range;
        bool sevenBit;
    };

    const Walk walks[] = {
        {"7-bit", 64, 31, 128, true},
        {"14-bit", 8192, 4095, 16384, false},
    };

    // The fixed seed makes the generator repeat its sequence on each run, so a failure can be
    // reproduced. It is shared by the four walks, which thus use different parts of the sequence.
    std::mt19937 random (20261228);
    for (const auto& w : walks)
    {
        for (const int direction : {1, -1})
        {
            SCOPED_TRACE (juce::String (w.name) + (direction > 0 ? " up" : " down"));
            // The lower bound of 1 guarantees progress in the chosen direction, so the loop below
            // ends.
            std::uniform_int_distribution<int> stepSize (1, w.maxStep);
            std::vector<int> walk{w.start};
            long long displacement = 0;
            // Five ranges from the middle cross the border at least five times: in 7 bits upwards,
            // from 64 to 704 or beyond, passing 128, 256 and so on up to 640.
            while (std::abs (displacement) < 5LL * w.range)
            {
                const auto step = direction * stepSize (random);
                displacement += step;
                // The remainder in C++ keeps the sign, so a step below 0 needs the added range: 5
                // - 20 = -15 becomes 113 in 7 bits. The displacement keeps the unfolded distance
                // for comparison.
                walk.push_back (((walk.back() + step) % w.range + w.range) % w.range);
            }

            const auto sum = w.sevenBit ? summedSteps<mapping::MidiValueWrappingDifferenciation> (walk)
                                        : summedSteps<mapping::HiResMidiValueWrappingDifferenciation> (walk);
            EXPECT_EQ (sum, displacement);
        }
    }
}
