#pragma once

#include "skin/style/LayoutColor.h"

#include <juce_graphics/juce_graphics.h>

namespace maquillage
{

class LayoutComponentStyle;

/** Paints a widget's text in the style's colour (active and disabled colours when set), font height, family
    and alignment. Message thread. */
class TextPainter
{
public:
    /** Takes the text colours, the font and the alignment of the style. */
    void applyStyle (const LayoutComponentStyle& style);

    /** The painter's area, from the origin. */
    void setSize (int width, int height) noexcept { area = {0, 0, width, height}; }

    /** Sets the text; true when it changed (always with force). */
    bool setText (const juce::String& newText, bool force);

    /** The text shown. */
    const juce::String& getText() const noexcept { return text; }

    /** The width of the text in the painter's font, in pixels. */
    int getTextWidth() const;

    void setActive (bool isNowActive) noexcept { active = isNowActive; }
    void setDisabled (bool isNowDisabled) noexcept { disabled = isNowDisabled; }
    void setMouseOver (bool isNowOver) noexcept { mouseOver = isNowOver; }

    /** The colour the text is painted in now. */
    juce::Colour getCurrentColour() const noexcept;

    /** The font the text is painted in. */
    juce::Font getFont() const;

    /** Paints the text when asked and not empty. */
    void paint (juce::Graphics& g, bool drawText) const;

private:
    juce::String text;
    LayoutColor colour{juce::Colours::white}, activeColour, disabledColour;
    juce::String fontFamily;
    float fontHeight = 14.0f;
    int fontStyle = 0;
    juce::Justification justification{juce::Justification::centred};
    juce::Rectangle<int> area;
    bool active = false, disabled = false, mouseOver = false;
};

} // namespace maquillage
