/*
 * Shows a set of fractions as coloured arcs on a track ring. initialise reads the colours and ring
 * proportions, setValues pairs the fractions with those colours, and paint turns the pairs into
 * pie segments through drawArc. The colours have to be read before setValues runs, because a
 * fraction without a colour is dropped there and is not looked up again when painting. The setters
 * only store their data and ask the timed repainter for a repaint.
 */
#include "skin/widgets/StylableConcentricCirclesComponent.h"

#include "skin/style/LayoutColor.h"
#include "skin/widgets/TimedRepainter.h"
#include "skin/widgets/WidgetParameters.h"

#include <algorithm>

namespace maquillage
{

StylableConcentricCirclesComponent::StylableConcentricCirclesComponent()
{
    // JUCE then leaves out the clip to the bounds, so painting has to stay inside them by itself;
    // the arcs' areas are the local bounds or rectangles inset from them.
    setPaintingIsUnclipped (true);
}

void StylableConcentricCirclesComponent::initialise (const LayoutComponentStyle& style, const juce::String&,
                                                     SkinSource* source, GuiActionManager*,
                                                     const juce::XmlElement* element)
{
    // The prefix test comes last in the chain. "circleColor3" stores its colour under 3; a name
    // without a number ends up under 0, which setValues never asks for, as it counts from 1.
    forEachWidgetParameter (element,
                            [this] (const juce::String& name, const juce::XmlElement& param)
                            {
                                const auto value = param.getStringAttribute ("value");
                                if (name == "drawMode")
                                {
                                    if (value == "overlap")
                                        drawMode = 0;
                                    else if (value == "stack")
                                        drawMode = 1;
                                }
                                else if (name == "innerCircleProportionalSize")
                                    innerCircleProportionalSize = value.getFloatValue();
                                else if (name == "startAngle")
                                    startAngle = value.getFloatValue();
                                else if (name == "mergedColor")
                                    mergedColour = parseColourExpression (value);
                                else if (name == "trackColor")
                                    trackColour = parseColourExpression (value);
                                else if (name.startsWith ("circleColor"))
                                    circleColours.set (name.getTrailingIntValue(),
                                                       parseColourExpression (value));
                            });
    applyStyle (style, source, false);
}

void StylableConcentricCirclesComponent::applyStyle (const LayoutComponentStyle& style, SkinSource* source,
                                                     bool repaintNow)
{
    if (source != nullptr)
        backgroundPainter.applyStyle (style, source);
    if (repaintNow)
        TimedRepainter::repaint (this, false);
}

void StylableConcentricCirclesComponent::setValues (const juce::Array<double>& values)
{
    entries.clearQuick();
    // A dropped value does not shift the others: with colours 1 and 3 only, 0.2, 0.5, 0.7 become
    // 0.2 in colour 1 and 0.7 in colour 3.
    for (int i = 0; i < values.size(); ++i)
        if (circleColours.contains (i + 1))
            entries.add ({values[i], circleColours[i + 1]});
    TimedRepainter::repaint (this, false);
}

void StylableConcentricCirclesComponent::setMergeThreshold (double threshold)
{
    mergeThreshold = threshold;
    TimedRepainter::repaint (this, false);
}

void StylableConcentricCirclesComponent::drawArc (juce::Graphics& g, juce::Colour colour, double value,
                                                  juce::Rectangle<float> area, float inner) const
{
    // The end is the value's own angle, not the start plus it.
    juce::Path arc;
    // Angles are radians clockwise from the top: with a start of 0, the value 0.25 fills the upper
    // right quarter. The inner size is the hole's share of the area, 0 giving a solid pie.
    arc.addPieSegment (area, startAngle, static_cast<float> (value * juce::MathConstants<double>::twoPi),
                       inner);
    g.setColour (colour);
    g.fillPath (arc);
}

bool StylableConcentricCirclesComponent::valuesMerge() const
{
    // Negative values have no say in merging. The test is on the whole spread, not on neighbours:
    // 0.1, 0.2 and 0.3 stay apart at a threshold of 0.15, since 0.3 - 0.1 is larger.
    std::vector<double> values;
    for (const auto& entry : entries)
        if (entry.value >= 0.0)
            values.push_back (entry.value);
    // This also keeps the iterators below from being dereferenced on an empty vector.
    if (values.size() < 2)
        return false;

    const auto [smallest, largest] = std::minmax_element (values.begin(), values.end());
    return std::abs (*largest - *smallest) <= mergeThreshold;
}

void StylableConcentricCirclesComponent::paint (juce::Graphics& g)
{
    if (backgroundPainter.isActive() != isMouseOver())
        backgroundPainter.setActive (isMouseOver());
    backgroundPainter.setEnabled (isEnabled());
    backgroundPainter.setMouseOver (isMouseOver());
    backgroundPainter.paint (g);

    const auto whole = getLocalBounds().toFloat();
    if (entries.isEmpty())
    {
        drawArc (g, trackColour, 1.0, whole, innerCircleProportionalSize);
        return;
    }

    const auto merged = valuesMerge();
    if (drawMode == 0)
    {
        // Sorts the member itself, largest first, so the merged arc below reaches to the largest
        // value. Equal values keep their order, the later one ending on top.
        std::stable_sort (entries.begin(), entries.end(),
                          [] (const Entry& a, const Entry& b) { return a.value > b.value; });
        drawArc (g, trackColour, 1.0, whole, innerCircleProportionalSize);
        if (merged)
            drawArc (g, mergedColour, entries.getFirst().value, whole, innerCircleProportionalSize);
        else
            for (const auto& entry : entries) // the smaller arcs last, over the larger ones
                drawArc (g, entry.colour, entry.value, whole, innerCircleProportionalSize);
        return;
    }

    if (drawMode != 1)
        return;

    const auto width = getWidth();
    // The empty case has returned, so the division has a divisor. Width 100, inner size 0.4 and
    // three entries give 60 / 3 = 20, so half is 10 and the areas are 100, 80 and 60 wide.
    const auto ring = static_cast<int> (static_cast<float> (width) -
                                        innerCircleProportionalSize * static_cast<float> (width)) /
                      entries.size();
    const auto half = ring / 2;
    juce::Rectangle<int> area (0, 0, width, getHeight());
    for (const auto& entry : entries)
    {
        // A skipped entry does not shrink the area, so the next one takes its place, though the
        // ring width was worked out with it counted.
        if (entry.value == -1.0)
            continue;

        // The hole is as wide as the next area: 1 - 20 / 100 = 0.8 for the first ring of the
        // example, then 1 - 20 / 80 = 0.75.
        const auto inner = area.getWidth() > 0
                               ? 1.0f - static_cast<float> (2 * half) / static_cast<float> (area.getWidth())
                               : 0.0f;
        drawArc (g, trackColour, 1.0, area.toFloat(), inner);
        drawArc (g, merged ? mergedColour : entry.colour, entry.value, area.toFloat(), inner);
        area = {area.getX() + half, area.getY() + half, juce::jmax (0, area.getWidth() - 2 * half),
                juce::jmax (0, area.getHeight() - 2 * half)};
    }
}

void StylableConcentricCirclesComponent::resized()
{
    backgroundPainter.setSize (getWidth(), getHeight());
}

} // namespace maquillage
