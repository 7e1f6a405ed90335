/*
 * Places the items in a row, centred as a group; a flexible item gets no width.
 */
#include "foundation/vice/HorizontallyCentredLayoutManager.h"

#include <cmath>

namespace vice
{

void HorizontallyCentredLayoutManager::layoutComponents (juce::Rectangle<int> area)
{
    if (items.empty())
        return;

    const auto spare = area.getWidth() - getFixedLength (true);
    // Floor rounds downwards for overfull rows too: a spare of -3 gives -2, not -1.
    auto x = area.getX() + borderX + static_cast<int32_t> (std::floor (spare / 2.0));
    const auto top = area.getY() + borderY;
    const auto height = area.getHeight() - 2 * borderY;

    for (auto& item : items)
    {
        const auto width = item.fixed ? item.size : 0;
        placeItem (item, {x, top, width, height});
        x += width + gapX;
    }
}

} // namespace vice
