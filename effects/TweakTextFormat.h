#pragma once

#include <juce_core/juce_core.h>

namespace fx
{

/** The texts the effects show for their tweaks' physical values, printed with a bounded formatter so
    that no value, however large or not finite, can overrun the buffer. Caller's thread. */
struct TweakTextFormat
{
    /** value × 100 as "%3.2f%%": 0.5 gives "50.00%". */
    static juce::String percent (double value);
    /** (int) (normalised × 100) as "%d%%": 0.129 gives "12%". */
    static juce::String wholePercent (double normalised);
    /** "%5.2fHz": 440 gives "440.00Hz". */
    static juce::String hertz (double hz);
    /** "%5.2fms": 10 gives "10.00ms". */
    static juce::String milliseconds (double ms);
    /** "%d" of the value truncated: 12 gives "12". */
    static juce::String integer (double value);
    /** "%3.2f": 0.75 gives "0.75". */
    static juce::String plain (double value);
    /** "false" below 0.5, else "true". */
    static juce::String logical (double value);
    /** 20 × log10(gain) as "%2.1fdBFS": gain 1 gives "0.0dBFS". */
    static juce::String decibelsFullScale (double gain);
    /** 20 × log10(gain) as "%2.1fdB": gain 2 gives "6.0dB". */
    static juce::String decibels (double gain);

    /** One double printed with a format of one floating-point conversion. */
    static juce::String print (const char* format, double value);
    /** One int printed with a format of one integer conversion. */
    static juce::String printInt (const char* format, int value);
    /** A double truncated to an int, limited to the int range; not a number gives 0. */
    static int truncateToInt (double value) noexcept;
};

} // namespace fx
