/*
 * Parses the leading integer of a style text, saturating at the limits of int.
 */
#include "skin/style/LayoutInt.h"

#include <limits>

namespace maquillage
{

int readStyleInteger (const juce::String& text) noexcept
{
    auto t = text.getCharPointer();

    while (juce::CharacterFunctions::isWhitespace (*t))
        ++t;

    bool negative = false;

    if (*t == '-' || *t == '+')
        negative = *t++ == '-';

    constexpr juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;
    juce::int64 magnitude = 0;

    // Capping at 2147483648 on each step keeps the 64-bit product from overflowing, however many
    // digits follow.
    for (; *t >= '0' && *t <= '9'; ++t)
        magnitude = std::min (limit, magnitude * 10 + (*t - '0'));

    // A magnitude of 2147483648 fits only as a negative number; a positive one becomes 2147483647.
    const auto signedValue = negative ? -magnitude : std::min (magnitude, limit - 1);
    return (int) signedValue;
}

} // namespace maquillage
