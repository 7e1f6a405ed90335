#pragma once

#include "librarywindows/StoreServices.h"

#include "packs/Inapplist.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvane_engine
{

/** The row component of a pack list for the row: none past the count (an offered one is deleted), the
    offered one when it is a `Cell`, none when it is of another kind (it is deleted), else a new `Cell`;
    filled with a copy of the row's catalogue item (a cleared one when the catalogue was reloaded since it
    was counted) and laid out. Message thread. */
template <typename Cell, typename ItemOfRow>
juce::Component* refreshPackRow (int row, juce::Component* existing, int count, ItemOfRow itemOfRow,
                                 const StoreServices& services)
{
    if (!juce::isPositiveAndBelow (row, count))
    {
        delete existing;
        return nullptr;
    }

    auto* cell = dynamic_cast<Cell*> (existing);

    if (existing != nullptr && cell == nullptr)
    {
        delete existing;
        return nullptr;
    }

    if (cell == nullptr)
        cell = new Cell (services);

    cell->setItem (itemOfRow (row));
    cell->resized();
    return cell;
}

} // namespace torvane_engine
