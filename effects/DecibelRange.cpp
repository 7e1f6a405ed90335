/*
 * Converts between normalised positions, linear gains and decibels through base-10 powers and
 * logarithms.
 */
#include "effects/DecibelRange.h"

#include "effects/TweakTextFormat.h"

#include <cmath>

double DecibelRange::fromNormalised (double x) const noexcept
{
    return std::pow (10.0, (x * spanDb + minDb) / factor);
}

double DecibelRange::toNormalised (double gain) const noexcept
{
    // The logarithm of 0 is minus infinity, so silence is pinned to the bottom position.
    if (gain == 0.0)
        return 0.0;
    return (factor * std::log10 (gain) - minDb) / spanDb;
}

double DecibelRange::toDecibels (double gain) const noexcept
{
    return gain == 0.0 ? minDb : factor * std::log10 (gain);
}

juce::String DecibelRange::toText (double gain) const
{
    return fx::TweakTextFormat::print ("%2.1fdBFS", toDecibels (gain));
}
