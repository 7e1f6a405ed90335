/*
 * Checks how a signed playback speed is split into a stretch ratio, a resample ratio and a
 * direction. The three shared functions are first evaluated directly with speeds of zero or more.
 * MultiWarpingFunction is then tested as the selector in front of them, which also handles the
 * sign. Throughout, stretch times resample gives the magnitude of the speed, while the direction
 * is kept apart in a flag.
 */
#include "audio/MultiWarpingFunction.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

struct WarpCase
{
    const char* name;
    // Not owned: it points at one of the shared functions that MultiWarpingFunction hands out by
    // reference.
    const brio::WarpingFunction* function;
    float speed;
    float stretch;
    float resample;
};

} // namespace

TEST (WarpingFunction, SplitsASpeedIntoStretchAndResampleRatiosWhoseProductIsTheSpeed)
{
    using Multi = brio::MultiWarpingFunction;
    const brio::WarpingFunction* resample = &Multi::getResampleFunction();
    const brio::WarpingFunction* stretch = &Multi::getStretchFunction();
    const brio::WarpingFunction* hybrid = &Multi::getHybridFunction();
    // The stretch rows clamp the stretch ratio to 0.1 to 2 and leave the rest to resampling: speed
    // 3 gives 2 * 1.5, and speed 0 gives 0.1 * 0. In the hybrid row for 0.5, midway between 1/3
    // and 2/3, resampling is midway between 1/3 and 1, so stretch is 0.5 / (2/3) = 0.75.
    const WarpCase cases[] = {
        {"resample 0.7", resample, 0.7f, 1.0f, 0.7f},
        {"resample 3", resample, 3.0f, 1.0f, 3.0f},
        {"stretch below its minimum", stretch, 0.05f, 0.1f, 0.5f},
        {"stretch above its maximum", stretch, 3.0f, 2.0f, 1.5f},
        {"stretch within its range", stretch, 1.5f, 1.5f, 1.0f},
        {"stretch at standstill", stretch, 0.0f, 0.1f, 0.0f},
        {"hybrid below a third", hybrid, 0.2f, 1.0f, 0.2f},
        {"hybrid on the lower blend", hybrid, 0.5f, 0.75f, 2.0f / 3.0f},
        {"hybrid at normal speed", hybrid, 1.0f, 1.0f, 1.0f},
        {"hybrid on the upper blend", hybrid, 1.5f, 1.125f, 4.0f / 3.0f},
        {"hybrid above five thirds", hybrid, 2.0f, 1.0f, 2.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto ratios = c.function->evaluate (c.speed);
        EXPECT_FALSE (ratios.reversed);
        EXPECT_NEAR (ratios.stretchRatio, c.stretch, 1e-6);
        EXPECT_NEAR (ratios.resampleRatio, c.resample, 1e-6);
        EXPECT_EQ (ratios.pitchRatio, 1.0f);
        EXPECT_EQ (ratios.speed, c.speed);
        EXPECT_NEAR (ratios.stretchRatio * ratios.resampleRatio, c.speed, 1e-6);
    }
}

TEST (WarpingFunction, HybridBlendIsContinuousAtItsBreakpoints)
{
    const auto& hybrid = brio::MultiWarpingFunction::getHybridFunction();
    for (const double breakpoint : {1.0 / 3.0, 2.0 / 3.0, 4.0 / 3.0, 5.0 / 3.0})
    {
        SCOPED_TRACE (breakpoint);
        // The two speeds lie 2e-5 apart, so a ratio with a slope of 3 moves by only 6e-5, inside
        // the 1e-4 tolerance; a jump at the breakpoint would exceed it.
        const auto below = hybrid.evaluate ((float)(breakpoint - 1e-5));
        const auto above = hybrid.evaluate ((float)(breakpoint + 1e-5));
        EXPECT_NEAR (below.resampleRatio, above.resampleRatio, 1e-4);
        EXPECT_NEAR (below.stretchRatio, above.stretchRatio, 1e-4);
    }
}

TEST (MultiWarpingFunction, SelectsTheSharedFunctionsAndReversesNegativeSpeeds)
{
    brio::MultiWarpingFunction multi;
    EXPECT_EQ (multi.getSelection(), brio::MultiWarpingFunction::kNone);
    for (const int index : {0, 1, 2})
    {
        multi.select (index);
        EXPECT_EQ (multi.getSelection(), index);
    }
    // An unknown index clears the selection; it does not keep the 2 left by the loop.
    multi.select (7);
    EXPECT_EQ (multi.getSelection(), brio::MultiWarpingFunction::kNone);

    multi.select (brio::MultiWarpingFunction::kStretch);
    const auto backwards = multi.evaluate (-1.2f);
    EXPECT_TRUE (backwards.reversed);
    EXPECT_FLOAT_EQ (backwards.stretchRatio, 1.2f);
    EXPECT_FLOAT_EQ (backwards.resampleRatio, 1.0f);
    EXPECT_FLOAT_EQ (backwards.speed, 1.2f);
    EXPECT_FLOAT_EQ (backwards.getSignedSpeed(), -1.2f);
    EXPECT_FALSE (multi.evaluate (1.2f).reversed);

    multi.select (brio::MultiWarpingFunction::kResample);
    const auto resampled = multi.evaluate (-1.2f);
    EXPECT_TRUE (resampled.reversed);
    EXPECT_FLOAT_EQ (resampled.stretchRatio, 1.0f);
    EXPECT_FLOAT_EQ (resampled.resampleRatio, 1.2f);

    // The sign bit decides, so -0 plays backwards at standstill.
    const auto negativeZero = multi.evaluate (-0.0f);
    // A comparison with zero would miss this case, since -0.0f < 0 is false.
    EXPECT_TRUE (negativeZero.reversed);
    EXPECT_EQ (negativeZero.resampleRatio, 0.0f);
}

TEST (WarpRatios, DefaultsToNormalSpeedForwards)
{
    const brio::WarpRatios ratios;
    EXPECT_FALSE (ratios.reversed);
    EXPECT_EQ (ratios.stretchRatio, 1.0f);
    EXPECT_EQ (ratios.pitchRatio, 1.0f);
    EXPECT_EQ (ratios.resampleRatio, 1.0f);
    EXPECT_EQ (ratios.getSignedSpeed(), 1.0f);
}
