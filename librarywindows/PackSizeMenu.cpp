/*
 * Builds the popup menus in which a grid size is chosen, with sizes that the pack already has
 * greyed out. The enabled state is settled while the menu is built, so a menu has to be made anew
 * after the pack's sessions change.
 */
#include "librarywindows/PackSizeMenu.h"

#include "librarywindows/GridThumbnail.h"

#include "library/LibraryEnvironment.h"
#include "library/SamplePack.h"

namespace torvane_engine
{

namespace
{
    bool packSizeMenuOffers (const samples::SamplePack* pack, int columns, int rows)
    {
        return pack == nullptr || !pack->hasSessionWithGrid (columns, rows);
    }
} // namespace

int PackSizeMenu::maximumCount()
{
    return samples::LibraryEnvironment::isVideoEdition() ? 8 : 10;
}

juce::PopupMenu PackSizeMenu::makeSizeMenu (int base, const samples::SamplePack* pack)
{
    // The count limits both directions, and the pack is asked once per size. With base 100, 8
    // columns by 6 rows gets id 108 * 65536 + 106 = 7077994. A column's submenu stays open to the
    // user even when all its sizes are taken.
    const auto count = maximumCount();
    juce::PopupMenu menu;
    menu.addSectionHeader ("Column count");
    for (int c = 1; c <= count; ++c)
    {
        juce::PopupMenu rowsMenu;
        rowsMenu.addSectionHeader ("Row count");
        for (int r = 1; r <= count; ++r)
            rowsMenu.addItem (itemId (base, c, r), juce::String (r), packSizeMenuOffers (pack, c, r), false,
                              GridThumbnail::make (c, r));
        menu.addSubMenu (juce::String (c) + " x", rowsMenu, true, GridThumbnail::make (c, 1));
    }
    return menu;
}

juce::PopupMenu PackSizeMenu::makeAddMenu (const samples::SamplePack* pack)
{
    struct Preset
    {
        const char* text;
        int columns, rows;
    };
    static constexpr Preset presets[]{
        {"4 x 4", 4, 4}, {"8 x 8", 8, 8}, {"6 x 4 (phone app)", 6, 4}, {"8 x 6 (tablet app)", 8, 6}};

    juce::PopupMenu menu;
    for (const auto& preset : presets)
        menu.addItem (itemId (0, preset.columns, preset.rows), preset.text,
                      packSizeMenuOffers (pack, preset.columns, preset.rows), false,
                      GridThumbnail::make (preset.columns, preset.rows));
    // Base 0 gives a custom size the same id as its preset, 262148 for 4 x 4, so the choice is
    // handled alike from either place.
    menu.addSubMenu ("Custom", makeSizeMenu (0, pack));
    return menu;
}

} // namespace torvane_engine
