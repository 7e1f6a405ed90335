#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lube
{

/** A layer of square cells in two alternating colours, the top-left cell in the first. Message thread
    only. */
class CheckerBoardLayer : public juce::Component
{
public:
    /** Message thread only. */
    CheckerBoardLayer (juce::Colour first, juce::Colour second, int cellSize);

    /** Message thread only. */
    void paint (juce::Graphics& g) override;

private:
    int cell;
    juce::Colour firstColour, secondColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CheckerBoardLayer)
};

} // namespace lube
