/*
 * Turns physical tweak values into display text. Apart from the true/false text, the unit methods
 * scale or truncate their value and pass it with a fixed format to one of two printers, which
 * share a bounded buffer. The value's type must match the format's conversion, hence one printer
 * for doubles and one for ints.
 */
#include "effects/TweakTextFormat.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace fx
{

namespace
{
    constexpr size_t kTextBytes = 128;

    template <typename Value> juce::String printBounded (const char* format, Value value)
    {
        char text[kTextBytes] = {};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        // Longer output is cut to 127 characters, as happens to a double near its maximum, which
        // has over 300 digits.
        std::snprintf (text, sizeof (text), format, value);
#pragma GCC diagnostic pop
        return juce::String (text);
    }

} // namespace

juce::String TweakTextFormat::print (const char* format, double value)
{
    return printBounded (format, value);
}

juce::String TweakTextFormat::printInt (const char* format, int value)
{
    return printBounded (format, value);
}

int TweakTextFormat::truncateToInt (double value) noexcept
{
    // NaN fails both comparisons below, and converting it or an out-of-range double to int is
    // undefined, so these cases are settled before the cast.
    if (std::isnan (value))
        return 0;
    if (value >= static_cast<double> (std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double> (std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int> (value);
}

juce::String TweakTextFormat::percent (double value)
{
    return print ("%3.2f%%", value * 100.0);
}

juce::String TweakTextFormat::wholePercent (double normalised)
{
    return printInt ("%d%%", truncateToInt (normalised * 100.0));
}

juce::String TweakTextFormat::hertz (double hz)
{
    // The width of 5 pads short numbers with a space: 5 gives " 5.00Hz".
    return print ("%5.2fHz", hz);
}

juce::String TweakTextFormat::milliseconds (double ms)
{
    return print ("%5.2fms", ms);
}

juce::String TweakTextFormat::integer (double value)
{
    return printInt ("%d", truncateToInt (value));
}

juce::String TweakTextFormat::plain (double value)
{
    return print ("%3.2f", value);
}

juce::String TweakTextFormat::logical (double value)
{
    return value < 0.5 ? "false" : "true";
}

juce::String TweakTextFormat::decibelsFullScale (double gain)
{
    // A gain of 0.5 gives "-6.0dBFS"; a gain of 0 gives minus infinity, which is printed as text.
    return print ("%2.1fdBFS", 20.0 * std::log10 (gain));
}

juce::String TweakTextFormat::decibels (double gain)
{
    return print ("%2.1fdB", 20.0 * std::log10 (gain));
}

} // namespace fx
