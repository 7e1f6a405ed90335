#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

/** A colour swatch over a checkerboard, so that transparency shows. Lets clicks through to the component
    beneath. Message thread only. */
class ColourDisplay : public juce::Component
{
public:
    /** A swatch of the colour. */
    explicit ColourDisplay (juce::Colour initialColour);

    /** Shows another colour. */
    void setColour (juce::Colour newColour);

    /** The colour shown. */
    juce::Colour getColour() const noexcept { return colour; }

    /** The outline and the colour over the checkerboard. */
    void paint (juce::Graphics& g) override;

private:
    juce::Colour colour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourDisplay)
};

} // namespace vice
