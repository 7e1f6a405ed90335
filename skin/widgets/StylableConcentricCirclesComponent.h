#pragma once

#include "skin/style/BackgroundPainter.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** The "concentricCircles" widget: fractions (0..1) drawn as arcs over a track ring and the style's
    background, overlapping in one ring ("drawMode" "overlap") or stacked from the outside in ("stack"). The
    n-th value takes the colour of the "circleColorN" parameter (values without one are left out); values
    that all lie within the merge threshold of each other make one arc in "mergedColor". Message thread. */
class StylableConcentricCirclesComponent : public juce::Component, public ComponentAdditionalBehaviour
{
public:
    StylableConcentricCirclesComponent();

    juce::String getTypeName() const override { return "concentricCircles"; }
    /** Reads the parameters, then applies the style. */
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* source,
                     GuiActionManager* manager, const juce::XmlElement* element) override;
    /** The background takes the style when a skin source is given. */
    void applyStyle (const LayoutComponentStyle& style, SkinSource* source, bool repaintNow) override;

    /** The values shown, each with the colour of its position; values without a colour are left out. */
    void setValues (const juce::Array<double>& values);
    /** How far apart the values may lie to be merged into one arc. */
    void setMergeThreshold (double threshold);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    struct Entry
    {
        double value;
        juce::Colour colour;
    };

    void drawArc (juce::Graphics& g, juce::Colour colour, double value, juce::Rectangle<float> area,
                  float inner) const;
    bool valuesMerge() const;

    int drawMode = 0;
    juce::HashMap<int, juce::Colour> circleColours{101};
    juce::Colour mergedColour, trackColour;
    float innerCircleProportionalSize = 0.0f, startAngle = 0.0f;
    BackgroundPainter backgroundPainter;
    double mergeThreshold = 0.0;
    juce::Array<Entry> entries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StylableConcentricCirclesComponent)
};

} // namespace maquillage
