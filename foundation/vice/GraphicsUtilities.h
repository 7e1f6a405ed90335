#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace vice
{

/** The text's width in the font, rounded up to a whole pixel, three times: in a copy of the font whose
    height is multiplied by scale1, at the font's own height, and with the height multiplied by scale2.
    The given font is not changed. Message thread (the thread that owns the fonts). */
void measureTextAtScales (const juce::String& text, const juce::Font& font, int32_t& widthAtScale1,
                          int32_t& widthAtOwnHeight, int32_t& widthAtScale2, float scale1, float scale2);

} // namespace vice
