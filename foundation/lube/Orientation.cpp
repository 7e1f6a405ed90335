/*
 * Turns an orientation into a coordinate step or a line direction.
 */
#include "foundation/lube/Orientation.h"

namespace lube
{

void Orientation::advance (int& first, int firstStep, int& second, int secondStep) const noexcept
{
    switch (value)
    {
    case 0:
        second += secondStep;
        break;
    case 1:
        second -= secondStep;
        break;
    case 2:
        first += firstStep;
        break;
    case 3:
        first -= firstStep;
        break;
    // The constructor accepts values outside 0 to 3; those move neither coordinate.
    default:
        break;
    }
}

// position is an x coordinate below 2 and a y coordinate otherwise; the line spans the full height
// or width.
void Orientation::drawLine (juce::Graphics& g, int width, int height, int position) const
{
    if (value < 2)
        g.drawVerticalLine (position, 0.0f, (float)height);
    else
        g.drawHorizontalLine (position, 0.0f, (float)width);
}

} // namespace lube
