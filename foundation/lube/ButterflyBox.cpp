/*
 * Places a centre child and two equal wings along the box's main axis, with a margin at both ends
 * and between neighbours; a changed split repeats the layout.
 */
#include "foundation/lube/ButterflyBox.h"

#include <cmath>

namespace lube
{

void ButterflyBox::setSplit (float newSplit)
{
    if (newSplit == split)
        return;
    split = newSplit;
    layoutChildren();
}

void ButterflyBox::layoutChildren()
{
    const auto margin = getMargin();
    const auto length = getMainSize() - 4 * margin;
    // A positive split is a share of the length; zero or a negative one is a fixed size, so -30
    // gives a centre of 30.
    const auto centre =
        split > 0.0f ? (int)std::nearbyint ((double)split * length) : juce::roundToInt (-split);
    const auto half = (length - centre) / 2;
    const auto side = getSideSize() - 2 * margin;
    const auto reversed = getOrientation() == 1 && !isFlipped();
    const int order[3] = {reversed ? 2 : 0, 1, reversed ? 0 : 2};
    // With main size 200, margin 10 and split 0.5, the centre takes 80 and each wing 40, at
    // offsets 10, 60 and 150.
    const int offsets[3] = {margin, 2 * margin + half, 3 * margin + half + centre};
    const int lengths[3] = {half, centre, half};
    for (int i = 0; i < 3; ++i)
        if (order[i] < getNumChildComponents())
            placeAlong (*getChildComponent (order[i]), offsets[i], lengths[i], margin, side);
}

} // namespace lube
