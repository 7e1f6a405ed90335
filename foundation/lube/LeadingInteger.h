#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace lube
{

/** The integer at the start of the text, read as C's atoi reads it (white space, that is spaces and
    the characters 9 to 13, then an optional sign, then decimal digits up to the first other character;
    no digits give 0), saturating at the given limits instead of overflowing. Any thread. */
int64_t readLeadingInteger (const juce::String& text, int64_t lowest, int64_t highest) noexcept;

} // namespace lube
