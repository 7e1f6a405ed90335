/*
 * Draws a flat two-colour bar whose split point is worked out from the current value on every
 * draw, so changed values or colours show at the next one.
 */
#include "skin/touchbar/QkProgressIndicator.h"

#include <cmath>

namespace maquillage
{

QkProgressIndicator::QkProgressIndicator (juce::Rectangle<double> initialFrame, juce::Colour progress,
                                          juce::Colour empty, double minimum, double maximum, double current)
    : progressColor (progress), emptyColor (empty)
{
    setFrame (initialFrame);
    minValue = minimum;
    maxValue = maximum;
    doubleValue = current;
}

void QkProgressIndicator::draw (juce::Graphics& g)
{
    const auto width = getFrame().getWidth();
    const auto height = getFrame().getHeight();
    g.fillAll (juce::Colours::transparentBlack);

    // A value of 25 out of 100 on a width of 30 gives 7.5, floored to 7, leaving 23 for the empty
    // colour. A zero maximum skips the division and fills nothing.
    const auto filled =
        maxValue != 0.0 ? juce::jlimit (0.0, width, std::floor (doubleValue / maxValue * width)) : 0.0;
    g.setColour (progressColor);
    g.fillRect (juce::Rectangle<double> (0.0, 0.0, filled, height).toFloat());
    g.setColour (emptyColor);
    g.fillRect (juce::Rectangle<double> (filled, 0.0, width - filled, height).toFloat());
}

} // namespace maquillage
