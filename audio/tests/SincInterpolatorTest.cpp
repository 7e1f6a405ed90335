#include "audio/SincInterpolator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST (SincInterpolator, KernelIsTheKaiserWindowedSincOfItsFormula)
{
    const double i0Beta = std::cyl_bessel_i (0.0, 8.0);
    double largestError = 0.0;
    for (int i = 0; i < 3200; ++i)
    {
        const double x = i / 640.0;
        const double sinc = i == 0 ? 1.0 : std::sin (M_PI * x) / (M_PI * x);
        const double t = i / 3200.0;
        const double expected = sinc * std::cyl_bessel_i (0.0, 8.0 * std::sqrt (1.0 - t * t)) / i0Beta;
        largestError = std::max (largestError, std::abs (brio::SincInterpolator::tableEntry (i) - expected));
    }
    EXPECT_LT (largestError, 1e-6);
    for (int i = 3200; i < brio::SincInterpolator::kTableSize; ++i)
        EXPECT_EQ (brio::SincInterpolator::tableEntry (i), 0.0f) << i;
    EXPECT_EQ (brio::SincInterpolator::tableEntry (0), 1.0f);
}

TEST (SincInterpolator, InterpolatesBetweenEntriesByTheirDifferences)
{
    for (int i : {0, 1, 639, 640, 1500, 3198, 3199})
    {
        SCOPED_TRACE (i);
        const float difference = brio::SincInterpolator::differenceEntry (i);
        EXPECT_NEAR (difference,
                     brio::SincInterpolator::tableEntry (i + 1) - brio::SincInterpolator::tableEntry (i),
                     1e-7);
        EXPECT_NEAR (brio::SincInterpolator::kernelAt (i + 0.25),
                     brio::SincInterpolator::tableEntry (i) + 0.25f * difference, 1e-7);
    }
}

TEST (SincInterpolator, ReproducesTheInputOnWholeFramesAndHoldsAtRatioZero)
{
    // Interleaved stereo history of 400 frames: left = frame index, right = its negative.
    std::vector<float> history (800);
    for (int f = 0; f < 400; ++f)
    {
        history[(size_t)(2 * f)] = (float)f;
        history[(size_t)(2 * f + 1)] = (float)-f;
    }
    brio::SincInterpolator interpolator;
    std::vector<float> out (16);
    interpolator.process (history.data(), 101.0, out.data(), 8);
    for (int f = 0; f < 8; ++f)
    {
        EXPECT_FLOAT_EQ (out[(size_t)(2 * f)], (float)(101 + f));
        EXPECT_FLOAT_EQ (out[(size_t)(2 * f + 1)], (float)-(101 + f));
    }

    interpolator.setRatio (0.0);
    interpolator.process (history.data(), 150.0, out.data(), 8);
    for (int f = 0; f < 8; ++f)
    {
        EXPECT_FLOAT_EQ (out[(size_t)(2 * f)], 108.0f);
        EXPECT_FLOAT_EQ (out[(size_t)(2 * f + 1)], -108.0f);
    }
}

TEST (SincInterpolator, WidensTheKernelAboveRatioOneSoThatDcStaysAtItsLevel)
{
    // A constant input keeps its level at every ratio: the widened kernel is scaled by 1 / ratio.
    std::vector<float> history (800, 0.5f);
    for (double ratio : {0.5, 1.0, 1.5, 4.0, 20.0})
    {
        SCOPED_TRACE (ratio);
        brio::SincInterpolator interpolator;
        interpolator.setRatio (ratio);
        std::vector<float> out (2);
        interpolator.process (history.data(), 101.3, out.data(), 1);
        EXPECT_NEAR (out[0], 0.5f, 0.01f);
        EXPECT_NEAR (out[1], 0.5f, 0.01f);
    }
}
