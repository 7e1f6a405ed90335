/*
 * Pins how a number becomes text and how typed text becomes a number again. Tables of cases run
 * through a formatter built from a count of decimals, a unit and a flag that lets empty text stand
 * for not-a-number. The formatting half covers rounding, large whole numbers and NaN; the parsing
 * half covers which characters are dropped, when a text is refused and what the output value then
 * holds.
 */
#include "foundation/lube/DecimalNumberFormatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (DecimalNumberFormatter, FormatsWithItsDecimalsRoundingHalfwayToEvenAndAppendsTheUnit)
{
    struct Case
    {
        int decimals;
        const char* unit;
        double value;
        const char* expected;
    };
    // The ties are exact in binary, so they really test the rounding rule: 2.5 goes to the even 2,
    // 3.5 to the even 4, and -0.125 with two decimals to -0.12. With -1 decimals the value prints
    // as it is and the unit is left off.
    const Case cases[] = {
        {3, "", 1.5, "1.500"},   {0, "", 2.5, "2"},         {0, "", 3.5, "4"},
        {0, "", -2.5, "-2"},     {0, " ms", 12.0, "12 ms"}, {2, " dB", -0.125, "-0.12 dB"},
        {-1, " ms", 1.5, "1.5"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.value << " with " << c.decimals << " decimals");
        EXPECT_EQ (lube::DecimalNumberFormatter (c.decimals, c.unit, false).format (c.value), c.expected);
    }
}

TEST (DecimalNumberFormatter, WholeNumbersBeyondThirtyTwoBitsKeepTheirValue)
{
    struct Case
    {
        double value;
        const char* expected;
    };
    // The values sit around the limits of 32-bit and 64-bit integers, where a cast to an integer
    // would wrap or clamp. 9007199254740993 is 2^53 + 1, which a double cannot hold, so the
    // literal is already ...992 before it is formatted.
    const Case cases[] = {
        {2147483647.0, "2147483647"},
        {-2147483648.0, "-2147483648"},
        {2147483647.4, "2147483647"},
        {2147483647.5, "2147483648"},
        {2147483648.0, "2147483648"},
        {3000000000.0, "3000000000"},
        {4294967295.0, "4294967295"},
        {5e9, "5000000000"},
        {-5e9, "-5000000000"},
        {4294967296.5, "4294967296"},
        {9007199254740993.0, "9007199254740992"},
        {-9223372036854775808.0, "-9223372036854775808"},
        {9223372036854775807.0, "9223372036854775808"}, // the nearest double is 2^63
        {18446744073709551615.0, "18446744073709551616"},
        {1e20, "100000000000000000000"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        EXPECT_EQ (lube::DecimalNumberFormatter (0, "", false).format (c.value), c.expected);
        EXPECT_EQ (lube::DecimalNumberFormatter (0, " B", false).format (c.value),
                   juce::String (c.expected) + " B");
    }
}

TEST (DecimalNumberFormatter, NotANumberPrintsEmptyOnlyUnderTheOption)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ (lube::DecimalNumberFormatter (3, " s", true).format (nan), "");
    EXPECT_EQ (lube::DecimalNumberFormatter (0, " s", true).format (nan), "");
    // Only emptiness is ruled out here; the exact text for NaN is left open.
    EXPECT_NE (lube::DecimalNumberFormatter (3, " s", false).format (nan), "");
}

TEST (DecimalNumberFormatter, ParsingRemovesTheUnitLeadingSignsAndEveryUnknownCharacter)
{
    struct Case
    {
        int decimals;
        const char* unit;
        const char* text;
        double expected;
    };
    // Characters are dropped, not interpreted: "1e3" loses its e and reads as 13, and the comma in
    // "1,234.5" vanishes. A lone "-" still counts as a number and gives 0.
    const Case cases[] = {
        {3, "", "1.5", 1.5},          {0, " ms", "12 ms", 12.0},  {0, " ms", "12 MS", 12.0},
        {3, "", "+ +7", 7.0},         {3, "", "1,234.5", 1234.5}, {3, "", "1e3", 13.0},
        {3, "", " \t\n-4.25", -4.25}, {-1, " ms", "8", 8.0},      {3, "", "-", 0.0},
        {3, "x", "3 xx", 3.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // No case expects -99, so a parse that returned true without writing the value would show
        // up.
        double value = -99.0;
        EXPECT_TRUE (lube::DecimalNumberFormatter (c.decimals, c.unit, false).parse (c.text, value));
        EXPECT_EQ (value, c.expected);
    }
}

TEST (DecimalNumberFormatter, ATextWithoutNumberCharactersIsRefusedUnlessEmptyMeansNotANumber)
{
    const lube::DecimalNumberFormatter strict (3, "", false);
    double value = 5.0;
    EXPECT_FALSE (strict.parse ("abc", value));
    // A refused text must leave the caller's value as it was.
    EXPECT_EQ (value, 5.0);
    EXPECT_FALSE (strict.isValid ("abc"));
    EXPECT_TRUE (strict.isValid ("-"));

    const lube::DecimalNumberFormatter lenient (3, "", true);
    EXPECT_TRUE (lenient.parse ("abc", value));
    EXPECT_TRUE (std::isnan (value));
    EXPECT_TRUE (lenient.isValid (""));
}

TEST (DecimalNumberFormatter, FormattedTextReadsBack)
{
    const lube::DecimalNumberFormatter formatter (0, " ms", false);
    double value = 0.0;
    EXPECT_TRUE (formatter.parse (formatter.format (12.0), value));
    EXPECT_EQ (value, 12.0);
}
