#include "skin/style/TextPainter.h"

#include "skin/style/LayoutComponentStyle.h"

namespace maquillage
{

namespace
{
    juce::Justification justificationOfAlignment (int code)
    {
        using J = juce::Justification;
        static const int flags[] = {J::topLeft,    J::centredLeft,  J::bottomLeft,
                                    J::topRight,   J::centredRight, J::bottomRight,
                                    J::centredTop, J::centred,      J::centredBottom};
        return juce::isPositiveAndBelow (code, 9) ? J (flags[code]) : J (J::centred);
    }
} // namespace

void TextPainter::applyStyle (const LayoutComponentStyle& style)
{
    if (style.color.isSet())
        colour = style.color;
    if (style.colorActive.isSet())
        activeColour = style.colorActive;
    if (style.colorDisabled.isSet())
        disabledColour = style.colorDisabled;
    if (style.fontFamily.isSet())
        fontFamily = style.fontFamily.getValue();
    if (style.fontHeight.isSet() && style.fontHeight.getUnit() == 0 && style.fontHeight.getValue() > 0)
        fontHeight = static_cast<float> (style.fontHeight.getValue());
    if (style.fontStyle.isSet())
        fontStyle = style.fontStyle.getValue();
    if (style.textAlign.isSet())
        justification = justificationOfAlignment (style.textAlign.getValue());
}

bool TextPainter::setText (const juce::String& newText, bool force)
{
    if (newText == text && !force)
        return false;

    text = newText;
    return true;
}

juce::Font TextPainter::getFont() const
{
    return fontFamily.isEmpty() ? juce::Font (fontHeight, fontStyle)
                                : juce::Font (fontFamily, fontHeight, fontStyle);
}

int TextPainter::getTextWidth() const
{
    return juce::roundToInt (std::ceil (getFont().getStringWidthFloat (text)));
}

juce::Colour TextPainter::getCurrentColour() const noexcept
{
    if (disabled && disabledColour.isSet())
        return disabledColour.getColour();
    if (active && activeColour.isSet())
        return activeColour.getColour();
    return colour.getColour();
}

void TextPainter::paint (juce::Graphics& g, bool drawText) const
{
    if (!drawText || text.isEmpty() || area.isEmpty())
        return;

    g.setColour (getCurrentColour());
    g.setFont (getFont());
    g.drawFittedText (text, area, justification,
                      juce::jmax (1, area.getHeight() / juce::jmax (1, (int)fontHeight)));
}

} // namespace maquillage
