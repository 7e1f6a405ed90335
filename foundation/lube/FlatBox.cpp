/*
 * Gives the children equal whole-pixel lengths along the main axis.
 */
#include "foundation/lube/FlatBox.h"

namespace lube
{

void FlatBox::layoutChildren()
{
    const auto count = getNumChildComponents();
    if (count < 1)
        return;
    const auto margin = getMargin();
    // With size 100, margin 5 and three children, each gets (100 - 5 - 15) / 3 = 26; the 2 left
    // over stay at the end.
    const auto each = (getMainSize() - margin - count * margin) / count;
    for (int i = 0; i < count; ++i)
        placeAlong (*getChildComponent (i), margin + i * (each + margin), each, margin,
                    getSideSize() - 2 * margin);
}

} // namespace lube
