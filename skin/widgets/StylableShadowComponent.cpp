/*
 * Paints a drop shadow whose colour comes from the style and whose shape is either the border's
 * outline or a plain rectangle. applyStyle sets the colour and the border, resized fits the border
 * painter to the bounds, and paint chooses between the two shapes.
 */
#include "skin/widgets/StylableShadowComponent.h"

#include "skin/style/LayoutComponentStyle.h"
#include "skin/widgets/TimedRepainter.h"

namespace maquillage
{

StylableShadowComponent::StylableShadowComponent()
{
    setPaintingIsUnclipped (true);
}

void StylableShadowComponent::initialise (const LayoutComponentStyle& style, const juce::String&,
                                          SkinSource* source, GuiActionManager*, const juce::XmlElement*)
{
    applyStyle (style, source, false);
}

void StylableShadowComponent::applyStyle (const LayoutComponentStyle& style, SkinSource*, bool repaintNow)
{
    shadowColour = style.backgroundColor;
    borderPainter.applyStyle (style);
    shadow.colour = shadowColour.getColour();
    shadow.radius = 10;

    if (repaintNow)
        TimedRepainter::repaint (this, false);
}

void StylableShadowComponent::resized()
{
    // Half the radius stays free on each side: at 100 by 60 with radius 10 the border sits at 5, 5
    // and measures 90 by 50, while getShadowArea gives 10, 10 and 80 by 40.
    borderPainter.setPosition (shadow.radius / 2, shadow.radius / 2);
    borderPainter.setSize (getWidth() - shadow.radius, getHeight() - shadow.radius);
}

juce::Rectangle<int> StylableShadowComponent::getShadowArea() const
{
    const auto radius = shadow.radius;
    return {radius, radius, juce::jmax (0, getWidth() - 2 * radius),
            juce::jmax (0, getHeight() - 2 * radius)};
}

void StylableShadowComponent::paint (juce::Graphics& g)
{
    if (borderPainter.hasBorder())
        shadow.drawForPath (g, borderPainter.getOutlinePath (true));
    else
        shadow.drawForRectangle (g, getShadowArea());
}

} // namespace maquillage
