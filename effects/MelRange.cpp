/*
 * Converts between hertz and mels, and maps control positions to frequencies by interpolating in
 * mels between two stored ends.
 */
#include "effects/MelRange.h"

#include <cmath>

namespace
{
constexpr double kMelScale = 1127.01048;
constexpr double kE = 2.718281828459045;
} // namespace

double toMel (double hz) noexcept
{
    return kMelScale * std::log (1.0 + hz / 700.0);
}

double toHz (double mel) noexcept
{
    return 700.0 * (std::pow (kE, mel / kMelScale) - 1.0);
}

MelRange::MelRange (double minHz, double maxHz) noexcept : melMin (toMel (minHz)), melMax (toMel (maxHz)) {}

void MelRange::setMinHz (double hz) noexcept
{
    melMin = toMel (hz);
}

void MelRange::setMaxHz (double hz) noexcept
{
    melMax = toMel (hz);
}

double MelRange::getMinHz() const noexcept
{
    return toHz (melMin);
}

double MelRange::getMaxHz() const noexcept
{
    return toHz (melMax);
}

double MelRange::toNormalised (double hz) const noexcept
{
    return (toMel (hz) - melMin) / (melMax - melMin);
}

double MelRange::fromNormalised (double x) const noexcept
{
    // With ends of 0 and 700 Hz, x = 0.5 gives 700 × (√2 − 1), about 290 Hz, where a linear map
    // would give 350.
    return toHz (melMin + x * (melMax - melMin));
}
