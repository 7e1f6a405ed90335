#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace mapping
{

/** The number forms of pin texts. Reading takes leading white space, an optional sign, then the number up
    to the first other character; text without a number reads as 0. Integers beyond the asked range and
    decimals that are not finite (nan, inf, 1e999) are refused. Writing uses at most six significant
    digits with "." whatever the process's locale. Any thread; reading allocates nothing. */
struct NumberText
{
    /** Reads an integer from minimum to maximum; false when the number lies outside. */
    static bool readInteger (const char* text, int64_t minimum, int64_t maximum, int64_t& value) noexcept;

    /** Reads a finite decimal number; false for NaN and infinities, also when written as digits. */
    static bool readDecimal (const char* text, double& value) noexcept;

    /** Decimal digits with a minus sign when negative. */
    static juce::String writeInteger (int64_t value);

    /** At most six significant digits, exponent notation below 1e-4 and from 1e6 on (0.5, 1, 1e-07,
        2e+06). */
    static juce::String writeDecimal (double value);

    /** Reads a value of one of the pins' number types within that type's range. */
    static bool read (const char* text, unsigned char& value) noexcept;
    static bool read (const char* text, unsigned short& value) noexcept;
    static bool read (const char* text, int& value) noexcept;
    static bool read (const char* text, double& value) noexcept;

    /** Writes a value of one of the pins' number types. */
    static juce::String write (unsigned char value) { return writeInteger (value); }
    static juce::String write (unsigned short value) { return writeInteger (value); }
    static juce::String write (int value) { return writeInteger (value); }
    static juce::String write (double value) { return writeDecimal (value); }
};

} // namespace mapping
