#pragma once

#include <juce_core/juce_core.h>

/** Maps a normalised control value to a linear gain evenly in decibels between two ends, and back;
    neither direction clamps. A plain value. */
struct DecibelRange
{
    double minDb = 0.0;
    double maxDb = 0.0;
    double spanDb = 0.0;
    double factor = 20.0;

    /** The range from minDb to maxDb. Any thread. */
    static DecibelRange fromDecibels (double lowestDb, double highestDb) noexcept
    {
        return {lowestDb, highestDb, highestDb - lowestDb, 20.0};
    }

    /** The gain at a normalised position: 10^((x × span + min) / factor). Any thread. */
    double fromNormalised (double x) const noexcept;

    /** The normalised position of a gain; a gain of exactly 0 gives 0. Any thread. */
    double toNormalised (double gain) const noexcept;

    /** The gain in decibels, the lower end for a gain of exactly 0. Any thread. */
    double toDecibels (double gain) const noexcept;

    /** The gain as "%2.1fdBFS" of toDecibels. Caller's thread. */
    juce::String toText (double gain) const;
};
