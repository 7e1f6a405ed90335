/*
 * Drives the bare limiter core with short mono signals and checks its delay, gain and reported
 * minimum. Parameters are set first, then the state is reset, then blocks are processed in place.
 * Output leaves 64 frames after its input, and the gain is remembered from block to block,
 * starting very low after a reset. Each call answers the lowest gain it used.
 */
#include "effects/W1LimiterCore.h"

#include <gtest/gtest.h>

#include <vector>

namespace w1_limiter_core_test
{

/** Runs a mono signal through both channels of a fresh core, answering the outputs and each block's
    minimum. */
struct Limited
{
    std::vector<float> left;
    std::vector<float> minima;
};

// Both channels get the same signal, but the right one needs its own copy because the core writes
// to both. The core's state carries over, so the result should not depend on where blocks are cut.
Limited limit (fx::W1LimiterCore& core, const std::vector<float>& input, int blockSize = 512)
{
    Limited result;
    result.left = input;
    std::vector<float> right = input;
    for (size_t start = 0; start < input.size(); start += static_cast<size_t> (blockSize))
    {
        // The last block takes what is left when the length is no multiple of the block size.
        const int n = static_cast<int> (std::min (input.size() - start, static_cast<size_t> (blockSize)));
        result.minima.push_back (core.process (result.left.data() + start, right.data() + start, n, 1));
    }
    return result;
}

TEST (W1LimiterCore, ANewCoreHasItsInitialValues)
{
    fx::W1LimiterCore core;
    EXPECT_EQ (core.peakHold[63], 1.0);
    EXPECT_EQ (core.gain, 1.0);
    EXPECT_EQ (core.outputGainTarget.load(), 1.0 / 1026.0);
    EXPECT_DOUBLE_EQ (core.releaseCoefficient.load(), 0.9997389700047585);
    EXPECT_EQ (core.outputGain, static_cast<float> (1.0 / 1026.0));
    core.setParameters (1.0, 1.0, 0.2, 44100.0);
    // The initial coefficient is thus the one for a release of 0.2 s at 44100 Hz.
    EXPECT_DOUBLE_EQ (core.releaseCoefficient.load(), 0.9997389700047585);
    float sample = 0.25f;
    // With no frames the answer is the neutral gain 1, and the sample is left as it was.
    EXPECT_EQ (core.process (&sample, &sample, 0, 1), 1.0f);
    EXPECT_EQ (sample, 0.25f);
}

TEST (W1LimiterCore, AfterAResetTheFirst64FramesAreSilentThenTheInputPassesExactly)
{
    fx::W1LimiterCore core;
    core.setParameters (1.0, 1.0, 0.2, 44100.0);
    core.reset();
    const auto out = limit (core, std::vector<float> (4096, 0.5f));
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ (out.left[static_cast<size_t> (i)], 0.0f) << i;
    for (size_t i = 64; i < out.left.size(); ++i)
        ASSERT_EQ (out.left[i], 0.5f) << i;
    // The gain climbs from 1/1026 in the first block while the delay line still gives silence, so
    // this low minimum isn't audible.
    EXPECT_NEAR (out.minima[0], 1.0 / 1026.0, 1e-9);
    for (size_t b = 1; b < out.minima.size(); ++b)
        EXPECT_EQ (out.minima[b], 1.0f);
}

TEST (W1LimiterCore, AThresholdRaisesTheInputToTheCeiling)
{
    fx::W1LimiterCore core;
    // A threshold of 0.5 under a ceiling of 1.0 doubles the input: 0.25 comes out as 0.5.
    core.setParameters (0.5, 1.0, 0.2, 44100.0);
    core.reset();
    const auto out = limit (core, std::vector<float> (2048, 0.25f));
    EXPECT_FLOAT_EQ (out.left[64], 0.5f);
    EXPECT_FLOAT_EQ (out.left[2047], 0.5f);
}

TEST (W1LimiterCore, ALonePeakLeavesAtTheCeiling64FramesLaterWithTheReductionRampedIn)
{
    fx::W1LimiterCore core;
    core.setParameters (1.0, 1.0, 0.2, 44100.0);
    core.reset();
    std::vector<float> input (1024, 0.0f);
    input[600] = 2.0f;
    const auto out = limit (core, input);
    EXPECT_FLOAT_EQ (out.left[664], 1.0f);
    for (size_t i = 0; i < out.left.size(); ++i)
    {
        if (i == 664)
            continue;
        ASSERT_EQ (out.left[i], 0.0f) << i;
    }
    // The peak enters at 600 and leaves at 664, both in the second block (512 to 1023), whose
    // minimum is 1.0 / 2.0.
    EXPECT_FLOAT_EQ (out.minima[1], 0.5f);
}

} // namespace w1_limiter_core_test
