/*
 * Clamps the box's own size to the limits, gives the result to the first child and places it at
 * the top left or centred, separately for each axis.
 */
#include "foundation/lube/ConstrainingBox.h"

namespace lube
{

void ConstrainingBox::setConstraints (int minimumWidth, int minimumHeight, int maximumWidth,
                                      int maximumHeight, bool centreHorizontally, bool centreVertically)
{
    minWidth = minimumWidth;
    minHeight = minimumHeight;
    maxWidth = maximumWidth;
    maxHeight = maximumHeight;
    centreX = centreHorizontally;
    centreY = centreVertically;
    layoutChildren();
}

void ConstrainingBox::layoutChildren()
{
    auto* child = getChildComponent (0);
    if (child == nullptr)
        return;
    // The minimum wins over a smaller maximum: limits 100 and 50 give 100.
    const auto width = juce::jlimit (minWidth, juce::jmax (minWidth, maxWidth), getWidth());
    const auto height = juce::jlimit (minHeight, juce::jmax (minHeight, maxHeight), getHeight());
    // Negative when the child is wider than the box: 50 - 200 / 2 = -50 for width 200 in 100.
    const auto x = centreX ? (int)(getWidth() * 0.5) - width / 2 : 0;
    const auto y = centreY ? (int)(getHeight() * 0.5) - height / 2 : 0;
    child->setBounds (x, y, width, height);
}

} // namespace lube
