/*
 * Builds the gradient in resized and only fills with it in paint; a colour change goes through
 * resized too.
 */
#include "foundation/vice/StaticGradientComponent.h"

namespace vice
{

StaticGradientComponent::StaticGradientComponent()
{
    setInterceptsMouseClicks (false, false);
}

void StaticGradientComponent::setColour (juce::Colour newColour)
{
    colour = newColour;
    resized();
    repaint();
}

void StaticGradientComponent::paint (juce::Graphics& g)
{
    g.setGradientFill (gradient);
    g.fillAll();
}

void StaticGradientComponent::resized()
{
    // The radius reaches from the centre to the corner: 25 for a 40 x 30 component.
    gradient = juce::ColourGradient (colour, static_cast<float> (getWidth()) / 2.0f,
                                     static_cast<float> (getHeight()) / 2.0f, colour.withAlpha (0.0f), 0.0f,
                                     0.0f, true);
}

} // namespace vice
