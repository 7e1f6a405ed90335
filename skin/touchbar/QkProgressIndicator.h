#pragma once

#include "skin/touchbar/HeadlessTouchBar.h"

namespace maquillage
{

/** A progress bar in two colours: the part up to the value in the progress colour, the rest in the empty
    colour. Message thread. */
class QkProgressIndicator : public headless::ProgressIndicator
{
public:
    QkProgressIndicator (juce::Rectangle<double> initialFrame, juce::Colour progress, juce::Colour empty,
                         double minimum, double maximum, double current);

    /** From the left edge, floor (value / maximum × width) points in the progress colour, the rest in
        the empty colour. */
    void draw (juce::Graphics& g) override;

    juce::Colour progressColor, emptyColor;
};

} // namespace maquillage
