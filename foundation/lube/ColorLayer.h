#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lube
{

/** A layer of one colour. Message thread only. */
class ColorLayer : public juce::Component
{
public:
    /** Message thread only. */
    explicit ColorLayer (juce::Colour newColour) : colour (newColour) {}

    /** Message thread only. */
    void paint (juce::Graphics& g) override { g.fillAll (colour); }

private:
    juce::Colour colour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColorLayer)
};

} // namespace lube
