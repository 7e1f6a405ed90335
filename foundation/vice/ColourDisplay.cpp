/*
 * Paints a colour swatch and repaints it whenever the colour is set.
 */
#include "foundation/vice/ColourDisplay.h"

namespace vice
{

ColourDisplay::ColourDisplay (juce::Colour initialColour) : colour (initialColour)
{
    setInterceptsMouseClicks (false, false);
}

void ColourDisplay::setColour (juce::Colour newColour)
{
    colour = newColour;
    repaint();
}

void ColourDisplay::paint (juce::Graphics& g)
{
    g.setColour (findColour (juce::Label::outlineColourId));
    g.drawRect (getLocalBounds(), 1);
    // The colour is blended onto both check shades, so an opaque one hides the pattern. The inset
    // keeps the outline visible.
    g.fillCheckerBoard (getLocalBounds().reduced (1).toFloat(), 10.0f, 10.0f,
                        juce::Colour (0xffdddddd).overlaidWith (colour),
                        juce::Colour (0xffffffff).overlaidWith (colour));
}

} // namespace vice
