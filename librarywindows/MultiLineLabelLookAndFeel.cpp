/*
 * Paints a label as background, wrapped text and outline, with text and outline at half opacity
 * when the label is disabled.
 */
#include "librarywindows/MultiLineLabelLookAndFeel.h"

namespace torvane_engine
{

void MultiLineLabelLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    // The label's editor shows the text during editing, so it is not drawn a second time
    // underneath.
    if (label.isBeingEdited())
    {
        if (label.isEnabled())
            g.setColour (label.findColour (juce::Label::outlineColourId));
    }
    else
    {
        const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
        const auto font = getLabelFont (label);
        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);
        // The y argument is a baseline, so 0 would put the first line above the label.
        g.drawMultiLineText (label.getText(), 0, juce::roundToInt (font.getHeight()), label.getWidth());
        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }

    g.drawRect (label.getLocalBounds());
}

} // namespace torvane_engine
