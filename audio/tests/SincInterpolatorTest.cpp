/*
 * Holds the interpolator's kernel table to its formula, then its output to whole-frame input,
 * constant input and a slow reference loop. Positions in the table count steps, 640 to one zero
 * crossing, while positions in the history count frames. process() is given the history, a
 * fractional start frame and a frame count; the ratio set beforehand is how many input frames each
 * output frame advances.
 */
#include "audio/SincInterpolator.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST (SincInterpolator, KernelIsTheKaiserWindowedSincOfItsFormula)
{
    const double i0Beta = std::cyl_bessel_i (0.0, 8.0);
    double largestError = 0.0;
    for (int i = 0; i < 3200; ++i)
    {
        // Entry 640 is x = 1, the first zero of the sinc. The window closes at entry 3200, five
        // zeros out, where t would reach 1.
        const double x = i / 640.0;
        const double sinc = i == 0 ? 1.0 : std::sin (M_PI * x) / (M_PI * x);
        const double t = i / 3200.0;
        const double expected = sinc * std::cyl_bessel_i (0.0, 8.0 * std::sqrt (1.0 - t * t)) / i0Beta;
        largestError = std::max (largestError, std::abs (brio::SincInterpolator::tableEntry (i) - expected));
    }
    EXPECT_LT (largestError, 1e-6);
    // Zeros past the window let an interpolated look-up at the last real entry, 3199, still read
    // its successor.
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
    // At a whole frame the taps fall on kernel entry 0 and on multiples of 640, where the sinc is
    // zero, so just one input frame contributes.
    interpolator.process (history.data(), 101.0, out.data(), 8);
    for (int f = 0; f < 8; ++f)
    {
        EXPECT_FLOAT_EQ (out[(size_t)(2 * f)], (float)(101 + f));
        EXPECT_FLOAT_EQ (out[(size_t)(2 * f + 1)], (float)-(101 + f));
    }

    // With ratio 0 the last frame output before, 101 + 7 = 108, is repeated and the new position
    // 150 has no effect. The earlier process() call is therefore part of the setup.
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
        // At ratio 20 the kernel reaches 100 frames to each side, so starting at 101.3 puts the
        // lowest tap at frame 2, just inside the history.
        interpolator.process (history.data(), 101.3, out.data(), 1);
        EXPECT_NEAR (out[0], 0.5f, 0.01f);
        EXPECT_NEAR (out[1], 0.5f, 0.01f);
    }
}

namespace
{
/** The interpolator's arithmetic as first written, one tap and one kernel look-up at a time: the
    reference the faster loops are held against. */
void referenceInterpolation (const float* history, double x, double ratio, int channels, float* output,
                             int frames)
{
    constexpr double kSteps = brio::SincInterpolator::kStepsPerZero;
    constexpr int kTaps = brio::SincInterpolator::kZeroCrossings;
    constexpr auto kEnd = (double)(kTaps * brio::SincInterpolator::kStepsPerZero);

    for (int f = 0; f < frames; ++f, x += ratio)
    {
        // Frame i is the last one at or before x. For x = 101.25 at ratio 1 the nearest taps lie
        // 0.25 behind and 0.75 ahead, at table steps 160 and 480.
        const auto i = (int)std::floor (x);
        const double fraction = x - i;

        if (ratio <= 1.0)
        {
            for (int c = 0; c < channels; ++c)
            {
                float sum = 0.0f;
                for (int k = 0; k < kTaps; ++k)
                {
                    sum += history[(i - k) * channels + c] *
                           brio::SincInterpolator::kernelAt (kSteps * fraction + kSteps * k);
                    sum += history[(i + 1 + k) * channels + c] *
                           brio::SincInterpolator::kernelAt (kSteps * (1.0 - fraction) + kSteps * k);
                }
                output[f * channels + c] = sum;
            }
            continue;
        }

        const double scale = 1.0 / ratio;
        // Above ratio 1 the kernel is stretched, so one input frame covers fewer table steps: at
        // ratio 4 it covers 160, giving 20 taps a side instead of 5.
        const double step = kSteps * scale;
        float sums[2] = {0.0f, 0.0f};
        double p = kSteps * fraction * scale;
        // The fraction of p is dropped before each advance: at ratio 3 from p = 0 the positions
        // are 0, 213.33, 426.33 and 639.33, not 640. Computing k * step instead would change the
        // look-ups the interpolator is compared with.
        for (int k = 0; p < kEnd; ++k, p = std::floor (p) + step)
            for (int c = 0; c < channels; ++c)
                sums[c] += history[(i - k) * channels + c] * brio::SincInterpolator::kernelAt (p);
        p = kSteps * (scale - fraction * scale);
        for (int k = 0; p < kEnd; ++k, p = std::floor (p) + step)
            for (int c = 0; c < channels; ++c)
                sums[c] += history[(i + 1 + k) * channels + c] * brio::SincInterpolator::kernelAt (p);
        for (int c = 0; c < channels; ++c)
            output[f * channels + c] = sums[c] * (float)scale;
    }
}
} // namespace

TEST (SincInterpolator, GivesWhatTheTapByTapArithmeticGivesAtEverySpeedAndAcrossBlockSeams)
{
    // Noise with a tone, long enough for 2,000 frames at ratio 20 with the kernel's reach on both sides.
    constexpr int kFrames = 2000;
    // Frame 150.37 + 2000 * 20 is about 40150, and 100 more frames of reach still end well inside
    // 45000.
    constexpr int kHistory = 45000;
    juce::Random random (7);

    for (int channels : {2, 1})
    {
        std::vector<float> history ((size_t)(kHistory * channels));
        for (size_t i = 0; i < history.size(); ++i)
            history[i] = 0.5f * std::sin (0.01f * (float)i) + 0.3f * (random.nextFloat() - 0.5f);

        for (double ratio : {0.25, 0.9, 1.0, 1.25, 3.0, 20.0})
        {
            SCOPED_TRACE (juce::String (ratio) + " with " + juce::String (channels) + " channel(s)");
            const double start = 150.37;
            std::vector<float> expected ((size_t)(kFrames * channels)), actual (expected.size());
            referenceInterpolation (history.data(), start, ratio, channels, expected.data(), kFrames);

            // In blocks of uneven sizes, each starting where the last one ended.
            brio::SincInterpolator interpolator (channels);
            interpolator.setRatio (ratio);
            double position = start;
            // Sizes run 1, 4, 13, 40, 60, 59 and so on. The + 1 keeps a block from being empty,
            // which would stall the loop.
            for (int done = 0, block = 1; done < kFrames; block = block * 3 % 61 + 1)
            {
                const int n = std::min (block, kFrames - done);
                interpolator.process (history.data(), position, actual.data() + done * channels, n);
                position += n * ratio;
                done += n;
            }

            double largest = 0.0;
            for (size_t i = 0; i < expected.size(); ++i)
                largest = std::max (largest, (double)std::abs (actual[i] - expected[i]));
            EXPECT_LE (largest, 1e-6);
        }
    }
}
