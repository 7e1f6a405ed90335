/*
 * Places two children along the main axis, leaving other child counts to FlatBox.
 */
#include "foundation/lube/DualBox.h"

#include <cmath>

namespace lube
{

void DualBox::setSplit (float newSplit)
{
    // An unchanged split skips the layout pass.
    if (newSplit == split)
        return;
    split = newSplit;
    layoutChildren();
}

void DualBox::getDualAreas (juce::Rectangle<int>& first, juce::Rectangle<int>& second) const
{
    const auto margin = getMargin();
    // Three margins go: before, between and after the children. With main size 106, margin 2 and
    // split 0.25, length is 100; the first area starts at 2 and is 25 long, the second starts at
    // 29 and is 75 long.
    const auto length = getMainSize() - 3 * margin;
    // A split of -30 gives 30 pixels; 0 gives the first child no length.
    const auto firstLength =
        split > 0.0f ? (int)std::floor ((double)split * length) : juce::roundToInt (-split);
    const auto side = getSideSize() - 2 * margin;
    const auto area = [this, margin, side] (int offset, int mainLength)
    {
        return isVertical() ? juce::Rectangle<int> (margin, offset, side, mainLength)
                            : juce::Rectangle<int> (offset, margin, mainLength, side);
    };
    first = area (margin, firstLength);
    second = area (2 * margin + firstLength, length - firstLength);
}

void DualBox::layoutChildren()
{
    if (getNumChildComponents() != 2)
    {
        FlatBox::layoutChildren();
        return;
    }
    juce::Rectangle<int> first, second;
    getDualAreas (first, second);
    getChildComponent (0)->setBounds (first);
    getChildComponent (1)->setBounds (second);
}

} // namespace lube
