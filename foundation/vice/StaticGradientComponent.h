#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

/** A separator filled with a radial gradient: its colour at the centre fading to transparent at the
    corners. Message thread only. */
class StaticGradientComponent : public juce::Component
{
public:
    /** Black at the centre. Message thread only. */
    StaticGradientComponent();

    /** The colour at the centre; the gradient is rebuilt. Message thread only. */
    void setColour (juce::Colour newColour);
    juce::Colour getColour() const noexcept { return colour; }

    /** Fills the whole component with the gradient. Message thread only. */
    void paint (juce::Graphics& g) override;

    /** Rebuilds the gradient for the new size. Message thread only. */
    void resized() override;

private:
    juce::Colour colour{juce::Colours::black};
    juce::ColourGradient gradient;
};

} // namespace vice
