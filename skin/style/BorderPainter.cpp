#include "skin/style/BorderPainter.h"

#include "skin/style/LayoutComponentStyle.h"

namespace maquillage
{

void BorderPainter::applyStyle (const LayoutComponentStyle& style)
{
    if (style.borderColor.isSet())
        colour = style.borderColor;

    top = juce::jmax (0, style.borderTop.getValue());
    bottom = juce::jmax (0, style.borderBottom.getValue());
    left = juce::jmax (0, style.borderLeft.getValue());
    right = juce::jmax (0, style.borderRight.getValue());
}

juce::Path BorderPainter::getOutlinePath() const
{
    juce::Path outline;
    outline.addRectangle (area);
    return outline;
}

juce::Colour BorderPainter::getCurrentColour() const noexcept
{
    return mouseOver && overColour.isSet() ? overColour.getColour() : colour.getColour();
}

void BorderPainter::paint (juce::Graphics& g) const
{
    if (!hasBorder() || area.isEmpty())
        return;

    auto inside = area;
    g.setColour (getCurrentColour());
    g.fillRect (inside.removeFromTop (top));
    g.fillRect (inside.removeFromBottom (bottom));
    g.fillRect (inside.removeFromLeft (left));
    g.fillRect (inside.removeFromRight (right));
}

} // namespace maquillage
