/*
 * Checks the gain curves that map speed to level, and the ramp that ScratchGain applies to samples
 * on the way to a curve's value. The curves are tested directly through getFunction; the ramps go
 * through interleaved stereo, mono and buffer regions. A gain object starts at 1 and remembers the
 * gain it reached, so each apply call begins where the previous one ended.
 */
#include "audio/ScratchGain.h"

#include <gtest/gtest.h>

#include <vector>

TEST (ScratchGain, CurvesGiveTheirGainsAtAndAroundTheirBreakPoints)
{
    struct Case
    {
        int curve;
        double speed;
        float gain;
    };
    // Points lie on and beside the places where a curve bends. At 0.05, half of 0.1, curve 1 gives
    // 0.5 and curve 3 gives 0.5 cubed, 0.125. Curve 4 is asked at 1.5 and just above it to catch a
    // jump there.
    const Case cases[] = {
        {0, 0.5, 0.5f}, {0, 1.0, 1.0f}, {0, 2.0, 1.3238f},    {1, 0.05, 0.5f},    {1, 0.1, 1.0f},
        {1, 3.0, 1.0f}, {2, 1.0, 1.0f}, {2, 0.5, 0.7403627f}, {3, 0.05, 0.125f},  {3, 0.1, 1.0f},
        {3, 2.0, 1.0f}, {4, 1.5, 1.5f}, {4, 1.5000001, 1.5f}, {4, 10.0, 2.3095f}, {4, 0.7, 0.7f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "curve " << c.curve << " at " << c.speed);
        EXPECT_NEAR (brio::ScratchGain::getFunction (c.curve).gainFor (c.speed), c.gain, 2e-4);
    }
    // Whatever the curve, standstill must be exactly silent and normal speed must leave the level
    // alone.
    for (int curve = 0; curve < brio::ScratchGain::kNumFunctions; ++curve)
    {
        SCOPED_TRACE (curve);
        EXPECT_EQ (brio::ScratchGain::getFunction (curve).gainFor (0.0), 0.0f);
        EXPECT_NEAR (brio::ScratchGain::getFunction (curve).gainFor (1.0), 1.0f, 1e-6);
    }
}

TEST (ScratchGain, RampsLinearlyToTheCurveWithinABlock)
{
    brio::ScratchGain gain;
    std::vector<float> samples (8, 1.0f);
    gain.apply (samples.data(), 4, 0.5); // curve 0: from 1 to 0.5 over 4 frames
    // The step is (0.5 - 1) / 4 = -0.125 per frame. The last frame gets 0.625, not 0.5; the target
    // is the starting gain of the next block.
    const float expected[] = {1.0f, 0.875f, 0.75f, 0.625f};
    for (int f = 0; f < 4; ++f)
    {
        EXPECT_FLOAT_EQ (samples[(size_t)(2 * f)], expected[f]);
        EXPECT_FLOAT_EQ (samples[(size_t)(2 * f + 1)], expected[f]);
    }
    EXPECT_FLOAT_EQ (gain.getGain(), 0.5f);

    // At 1 and staying at 1 nothing is touched.
    brio::ScratchGain unity;
    std::vector<float> untouched (8, 0.25f);
    unity.apply (untouched.data(), 4, 1.0);
    for (float s : untouched)
        EXPECT_EQ (s, 0.25f);
}

TEST (ScratchGain, FadesToExactlyZeroAtStandstillWithEveryCurve)
{
    for (int curve = 0; curve < brio::ScratchGain::kNumFunctions; ++curve)
    {
        SCOPED_TRACE (curve);
        brio::ScratchGain gain;
        gain.setFunction (curve);
        std::vector<float> samples (16, 1.0f);
        gain.apply (samples.data(), 8, 0.0);
        EXPECT_EQ (gain.getGain(), 0.0f);
        // Index 14 is the left sample of the last of eight frames, where the gain is 1 - 7/8 =
        // 0.125.
        EXPECT_LT (samples[14], 0.2f);
        // The first call ends its ramp at 0, so this one runs from 0 to 0 and must leave exact
        // zeros.
        gain.apply (samples.data(), 8, 0.0);
        for (float s : samples)
            EXPECT_EQ (s, 0.0f);
    }
}

TEST (ScratchGain, RampsMonoSamplesAndBufferRegionsTheSameWay)
{
    brio::ScratchGain mono;
    std::vector<float> samples (4, 1.0f);
    mono.applyMono (samples.data(), 4, 0.5);
    EXPECT_FLOAT_EQ (samples[3], 0.625f);

    brio::ScratchGain region;
    juce::AudioBuffer<float> buffer (3, 8);
    for (int c = 0; c < 3; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 1.0f, 8);
    region.apply (juce::AudioSourceChannelInfo (&buffer, 4, 4), 0.5);
    // Every channel must get the same ramp from its start, rather than carry on where the channel
    // before it ended. Frame 3 lies just before the region and stays as it was.
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_FLOAT_EQ (buffer.getSample (c, 3), 1.0f);
        EXPECT_FLOAT_EQ (buffer.getSample (c, 7), 0.625f);
    }
    EXPECT_FLOAT_EQ (region.getGain(), 0.5f);
}
