#include "skin/touchbar/TouchbarScrubber.h"

namespace maquillage
{

TouchbarScrubber::TouchbarScrubber()
{
    // Made 310 wide, the strip is held at its fixed width.
    setFrame ({0.0, 0.0, 310.0, 30.0});
    setFrame (getFrame().withWidth (kStripWidth));
}

juce::String TouchbarScrubber::textForItemAtIndex (int index) const
{
    return juce::isPositiveAndBelow (index, 10) ? juce::String (index) : juce::String();
}

void TouchbarScrubber::didSelectItemAtIndex (int index)
{
    selectedIndex = index;
    juce::Logger::writeToLog ("selectedIndex = " + juce::String (index));
}

} // namespace maquillage
