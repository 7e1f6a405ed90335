/*
 * Converts mixer values to and from decibels and beats, and meter levels to display heights,
 * without keeping any state.
 */
#include "engine/graph/MixerEncodings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace torvane_engine
{

namespace
{
    constexpr double kRollBeats[10] = {1.0 / 16.0, 1.0 / 8.0, 1.0 / 4.0, 1.0 / 3.0, 1.0 / 2.0,
                                       1.0,        2.0,       4.0,       8.0,       16.0};
}

float decibelsToGain (double dB) noexcept
{
    // Anything above about +6.02 dB is cut to 1, so converting back gives 6.02 dB at most.
    return (float)std::clamp (std::pow (10.0, dB / 20.0) * 0.5, 0.0, 1.0);
}

double gainToDecibels (float value) noexcept
{
    if (value <= 0.0f)
        return -std::numeric_limits<double>::infinity();
    return 20.0 * std::log10 (2.0 * (double)value);
}

float rollBeatsToValue (double beats) noexcept
{
    // Index 10 means no match: it is stored as 1.0, reads back as 10 and then gives 0 beats.
    int index = 10;
    for (int i = 0; i < 10; ++i)
        if (std::abs (kRollBeats[i] - beats) <= 0.001)
        {
            index = i;
            break;
        }
    return (float)index / 10.0f;
}

int rollValueToIndex (float value) noexcept
{
    return (int)std::nearbyint (value * 10.0f);
}

double rollIndexToBeats (int index) noexcept
{
    return index >= 0 && index < 10 ? kRollBeats[index] : 0.0;
}

float levelToDisplay (float level) noexcept
{
    // The negated comparison also sends NaN to 0.
    if (!(level > 0.0f))
        return 0.0f;
    const double d = 20.0 * std::log10 ((double)level);
    double v = 0.0;
    if (d < -70.0)
        return 0.0f;
    // Each segment starts at the value where the one below it ends, so the curve has no jumps.
    // Level 0.1 is -20 dB and gives 0.5 × 0.85 = 0.425.
    if (d < -60.0)
        v = (d + 70.0) * 0.0025;
    else if (d < -50.0)
        v = (d + 60.0) * 0.005 + 0.025;
    else if (d < -40.0)
        v = (d + 50.0) * 0.0075 + 0.075;
    else if (d < -30.0)
        v = (d + 40.0) * 0.015 + 0.15;
    else if (d < -20.0)
        v = (d + 30.0) * 0.02 + 0.3;
    else
        v = (d + 20.0) * 0.025 + 0.5;
    return (float)(v * 0.85);
}

} // namespace torvane_engine
