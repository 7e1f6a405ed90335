#include "foundation/lube/DecimalNumberFormatter.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace lube
{
namespace decimal_number_formatter_detail
{
    bool isLeadingSpace (juce::juce_wchar c) noexcept
    {
        return c == ' ' || (c >= '\t' && c <= '\r');
    }

    // The nearest whole number (halfway to even). Within 32 bits exactly as always; wider numbers in 64
    // bits, so that the wide integer kinds show (and their editors write back) their own values.
    juce::String wholeNumberText (double value)
    {
        if (!std::isfinite (value) || (value > -2147483648.5 && value < 2147483647.5))
            return juce::String (juce::roundToInt (value));

        const double rounded = std::nearbyint (value);
        constexpr double twoTo63 = 9223372036854775808.0, twoTo64 = 18446744073709551616.0;

        if (rounded >= -twoTo63 && rounded < twoTo63)
            return juce::String (static_cast<juce::int64> (rounded));
        if (rounded >= 0.0 && rounded < twoTo64)
            return juce::String (static_cast<juce::uint64> (rounded));

        char text[400];
        std::snprintf (text, sizeof (text), "%.0f", rounded);
        return juce::String (text);
    }
} // namespace decimal_number_formatter_detail

DecimalNumberFormatter::DecimalNumberFormatter (int decimalPlaces, const juce::String& unitText,
                                                bool emptyIsNotANumber)
    : decimals (decimalPlaces), unit (unitText), emptyMeansNotANumber (emptyIsNotANumber)
{
}

juce::String DecimalNumberFormatter::format (double value) const
{
    if (decimals < 0)
        return juce::String (value);

    // Not-a-number prints as empty text under the option; rounding it to a whole number would give 0.
    if (std::isnan (value) && emptyMeansNotANumber)
        return {};

    if (decimals == 0)
        return decimal_number_formatter_detail::wholeNumberText (value) + unit;

    return juce::String (value, decimals) + unit;
}

bool DecimalNumberFormatter::parse (juce::String text, double& value) const
{
    using decimal_number_formatter_detail::isLeadingSpace;

    auto start = text.getCharPointer();
    while (!start.isEmpty() && isLeadingSpace (*start))
        ++start;
    text = juce::String (start);

    if (text.endsWith (unit))
        text = text.dropLastCharacters (unit.length());

    while (text.startsWithChar ('+'))
    {
        auto rest = text.getCharPointer();
        ++rest;
        while (!rest.isEmpty() && isLeadingSpace (*rest))
            ++rest;
        text = juce::String (rest);
    }

    text = text.retainCharacters ("0123456789.-");

    if (text.isNotEmpty())
    {
        value = text.getDoubleValue();
        return true;
    }

    if (emptyMeansNotANumber)
    {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }

    return false;
}

} // namespace lube
