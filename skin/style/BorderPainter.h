#pragma once

#include "skin/style/LayoutColor.h"

#include <juce_graphics/juce_graphics.h>

namespace maquillage
{

class LayoutComponentStyle;

/** Paints a widget's border: the style's border colour over its four widths, a mouse-over colour while the
    pointer is over. Message thread. */
class BorderPainter
{
public:
    /** Takes the border colour and the four widths of the style. */
    void applyStyle (const LayoutComponentStyle& style);

    /** The painter's area, from the origin. */
    void setSize (int width, int height) noexcept { area = {0, 0, width, height}; }

    /** Whether a width is above 0. */
    bool hasBorder() const noexcept { return top > 0 || bottom > 0 || left > 0 || right > 0; }

    /** The outline of the area. */
    juce::Path getOutlinePath() const;

    void setColour (const juce::String& text) { colour = text; }
    void setOverColour (const juce::String& text) { overColour = text; }
    void setActive (bool isNowActive) noexcept { active = isNowActive; }
    void setMouseOver (bool isNowOver) noexcept { mouseOver = isNowOver; }

    /** The colour painted now. */
    juce::Colour getCurrentColour() const noexcept;

    /** Paints the four edges. */
    void paint (juce::Graphics& g) const;

private:
    LayoutColor colour, overColour;
    int top = 0, bottom = 0, left = 0, right = 0;
    juce::Rectangle<int> area;
    bool active = false, mouseOver = false;
};

} // namespace maquillage
