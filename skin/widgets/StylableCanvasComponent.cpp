/*
 * Paints a picture described by the items of the attached data source. No shape list is kept here:
 * paint reads command, bounds and colour from the source afresh, so after a change the repaint
 * requested by dataSourceChanged is enough. Items are drawn in index order, so a later shape
 * covers an earlier one.
 */
#include "skin/widgets/StylableCanvasComponent.h"

#include "datasources/DataSourceBase.h"
#include "skin/widgets/TimedRepainter.h"

namespace maquillage
{

StylableCanvasComponent::StylableCanvasComponent()
{
    setPaintingIsUnclipped (true);
}

void StylableCanvasComponent::initialise (const LayoutComponentStyle& style, const juce::String&,
                                          SkinSource* source, GuiActionManager*, const juce::XmlElement*)
{
    applyStyle (style, source, false);
}

void StylableCanvasComponent::applyStyle (const LayoutComponentStyle&, SkinSource*, bool repaintNow)
{
    if (repaintNow)
        TimedRepainter::repaint (this, false);
}

void StylableCanvasComponent::dataSourceChanged (const DataSourceBase* source)
{
    if (source != nullptr && source == getDataSource())
        TimedRepainter::repaint (this, false);
}

void StylableCanvasComponent::paint (juce::Graphics& g)
{
    const auto* source = getDataSource();
    if (source == nullptr)
        return;

    g.fillAll (juce::Colour (0xff000000));

    // The count is read again after each item: the source may change while it is drawn.
    for (int i = 0; i < source->getNumItems(); ++i)
    {
        const auto command = source->getStringAt (i, "default");
        const auto bounds = juce::Rectangle<int>::fromString (source->getStringAt (i, "bounds"));
        g.setColour (juce::Colour::fromString (source->getStringAt (i, "colour")));

        // The line commands take the third and fourth numbers as coordinates, not as a size. With
        // "10 20 50 60", fillRect covers 50 by 60 pixels from (10, 20), drawLine ends at the point
        // (50, 60), and drawVerticalLine runs at x 10 from y 20 to y 60.
        const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
        if (command == "fillRect")
            g.fillRect (bounds);
        else if (command == "fillEllipse")
            g.fillEllipse (bounds.toFloat());
        else if (command == "drawLine")
            g.drawLine (static_cast<float> (x), static_cast<float> (y), static_cast<float> (w),
                        static_cast<float> (h));
        else if (command == "drawVerticalLine")
            g.drawVerticalLine (x, static_cast<float> (y), static_cast<float> (h));
    }
}

} // namespace maquillage
