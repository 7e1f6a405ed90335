/*
 * Checks the conversions between normalised values, physical units and display text. The mel and
 * decibel ranges map 0..1 onto their limits and back, and the text formats turn a plain number
 * into a string with its unit. Rounding, padding and non-finite input are pinned down by exact
 * strings.
 */
#include "effects/DecibelRange.h"
#include "effects/MelRange.h"
#include "effects/TweakTextFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

TEST (MelRange, SpacesFrequenciesEvenlyInMelsWithoutClamping)
{
    EXPECT_NEAR (toMel (700.0), 781.18, 0.01);
    EXPECT_NEAR (toHz (toMel (700.0)), 700.0, 1e-9);

    MelRange range (80.0, 12000.0);
    EXPECT_NEAR (range.fromNormalised (0.0), 80.0, 1e-9);
    EXPECT_NEAR (range.fromNormalised (1.0), 12000.0, 1e-8);
    // Halfway in mels is about 1694, between 122 for 80 Hz and 3266 for 12000 Hz; halfway in hertz
    // would be 6040.
    EXPECT_NEAR (range.fromNormalised (0.5), 2447.0, 1.0);
    EXPECT_LT (range.toNormalised (40.0), 0.0);
    EXPECT_GT (range.toNormalised (15000.0), 1.0);

    range.setMaxHz (8000.0);
    EXPECT_NEAR (range.getMaxHz(), 8000.0, 1e-8);
    EXPECT_NEAR (range.getMinHz(), 80.0, 1e-9);
}

TEST (DecibelRange, MapsLinearlyInDecibelsAndAZeroGainToTheLowerEnd)
{
    const auto range = DecibelRange::fromDecibels (-24.0, 24.0);
    // The middle of -24..24 dB is 0 dB, which is a gain of exactly 1.
    EXPECT_EQ (range.fromNormalised (0.5), 1.0);
    EXPECT_EQ (range.toNormalised (0.0), 0.0);
    EXPECT_NEAR (range.toNormalised (range.fromNormalised (0.8)), 0.8, 1e-12);
    // A gain of 0 is minus infinity in decibels, so the text shows the lower limit instead.
    EXPECT_EQ (range.toText (0.0), "-24.0dBFS");
    EXPECT_EQ (range.toText (1.0), "0.0dBFS");
}

TEST (TweakTextFormat, PrintsEachFormatsExample)
{
    using F = fx::TweakTextFormat;
    EXPECT_EQ (F::percent (0.5), "50.00%");
    // 12.9 is cut to 12, not rounded to 13.
    EXPECT_EQ (F::wholePercent (0.129), "12%");
    EXPECT_EQ (F::hertz (440.0), "440.00Hz");
    EXPECT_EQ (F::hertz (5.0), " 5.00Hz"); // the width pads
    EXPECT_EQ (F::milliseconds (10.0), "10.00ms");
    EXPECT_EQ (F::integer (12.0), "12");
    EXPECT_EQ (F::plain (0.75), "0.75");
    EXPECT_EQ (F::logical (0.49), "false");
    EXPECT_EQ (F::logical (0.5), "true");
    EXPECT_EQ (F::decibelsFullScale (1.0), "0.0dBFS");
    EXPECT_EQ (F::decibels (2.0), "6.0dB");
}

TEST (TweakTextFormat, HugeAndNonFiniteValuesStayInsideTheText)
{
    using F = fx::TweakTextFormat;
    EXPECT_LT (F::hertz (1e300).length(), 128);
    EXPECT_EQ (F::milliseconds (std::numeric_limits<double>::quiet_NaN()), "  nanms");
    EXPECT_EQ (F::integer (std::numeric_limits<double>::quiet_NaN()), "0");
    // Values too large for a 32-bit integer stop at its limits, and NaN becomes 0, since
    // converting either directly to int is undefined in C++.
    EXPECT_EQ (F::integer (1e20), "2147483647");
    EXPECT_EQ (F::wholePercent (-std::numeric_limits<double>::infinity()), "-2147483648%");
}

} // namespace
