#include "foundation/vice/GraphicsUtilities.h"

#include <cmath>

namespace vice
{

namespace graphics_utilities_detail
{
    int32_t roundedUpWidth (const juce::String& text, const juce::Font& font)
    {
        return static_cast<int32_t> (std::ceil (font.getStringWidthFloat (text)));
    }

    int32_t widthAtScale (const juce::String& text, const juce::Font& font, float scale)
    {
        auto scaled = font;
        scaled.setHeight (font.getHeight() * scale);
        return roundedUpWidth (text, scaled);
    }
} // namespace graphics_utilities_detail

void measureTextAtScales (const juce::String& text, const juce::Font& font, int32_t& widthAtScale1,
                          int32_t& widthAtOwnHeight, int32_t& widthAtScale2, float scale1, float scale2)
{
    widthAtOwnHeight = graphics_utilities_detail::roundedUpWidth (text, font);
    widthAtScale1 = graphics_utilities_detail::widthAtScale (text, font, scale1);
    widthAtScale2 = graphics_utilities_detail::widthAtScale (text, font, scale2);
}

} // namespace vice
