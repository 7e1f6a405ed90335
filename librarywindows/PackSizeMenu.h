#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace samples
{
class SamplePack;
}

namespace torvane_engine
{

/** The grid size menus of the pack details dialog: the "+" menu of new sessions and the size menu (a
    submenu per column count, an item per row count) that "Custom", "Duplicate to" and "Resize to" hold.
    An item's id is columns × 65536 + rows, each plus the menu's base; an item is enabled only when the
    pack has no session of its size. Message thread. */
struct PackSizeMenu
{
    /** The multiplier of the column count in an item id. */
    static constexpr int kColumnFactor = 65536;

    /** The id of columns by rows in a menu of the base. */
    static constexpr int itemId (int base, int columns, int rows) noexcept
    {
        return (base + columns) * kColumnFactor + base + rows;
    }

    /** The largest column and row count: 8 in the video edition, else 10. */
    static int maximumCount();

    /** The size menu of the base: "Column count", then for each column count c a submenu "c x" with
        "Row count" and the row counts. A null pack enables every item. */
    static juce::PopupMenu makeSizeMenu (int base, const samples::SamplePack* pack);

    /** The "+" menu: "4 x 4", "8 x 8", "6 x 4 (phone app)", "8 x 6 (tablet app)" and "Custom" (base 0). */
    static juce::PopupMenu makeAddMenu (const samples::SamplePack* pack);
};

} // namespace torvane_engine
