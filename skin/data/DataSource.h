#pragma once

#include "skin/data/DataSourceBase.h"

#include <vector>

namespace maquillage
{

/** A list of items, each a property set ("default" holds its text), with a selection guarded by the
    source's own lock. */
class DataSource : public DataSourceBase
{
public:
    /** An empty list named uri. Selection behaviour 0 selects one item at a time; availability behaviour
        is kept for whoever shows the list. Message thread. */
    DataSource (const juce::String& uri, int selectionBehaviour, int availabilityBehaviour);

    /** Appends an item and returns its position; with notify posts a change notification. Message
        thread. */
    int addItem (const juce::NamedValueSet& item, bool notify);

    /** Removes every item and the selection; with notify posts a change notification. Message thread. */
    void clear (bool notify);

    /** Removes every item, posting a change notification. Message thread. */
    void removeAllItems() { clear (true); }

    /** The number of items. Any thread. */
    int getNumItems() const;

    /** The item's property under key; void when absent or out of range. Any thread. */
    juce::var getItemProperty (int index, const juce::Identifier& key) const;

    /** Selects an item not yet selected (single selection clears the previous one first; index -1
        clears the selection) or deselects one; tells the listeners `selectionChanged` when notify is
        set and something changed. False when nothing changed. Any thread (listeners hear it there). */
    bool setItemSelected (int index, bool selected, bool notify);

    /** The first selected position, -1 when none. Any thread. */
    int getSelectedIndex() const;

    /** Enables or disables an item, telling the listeners `enablementChanged` when it changed. Message
        thread. */
    void setItemEnabled (int index, bool enabled);

    /** Whether the item is enabled (false out of range). Any thread. */
    bool isItemEnabled (int index) const;

    /** Whether the registry saves and restores the selection. Message thread. */
    void setPersistent (bool shouldBePersistent) noexcept { persistent = shouldBePersistent; }

    /** Whether the registry saves and restores the selection. Message thread. */
    bool isPersistent() const noexcept { return persistent; }

    /** The selection behaviour given at construction. Any thread. */
    int getSelectionBehaviour() const noexcept { return selectionBehaviour; }

    /** The availability behaviour given at construction. Any thread. */
    int getAvailabilityBehaviour() const noexcept { return availabilityBehaviour; }

private:
    struct Item
    {
        juce::NamedValueSet properties;
        bool selected = false;
        bool enabled = true;
    };

    const int selectionBehaviour;
    const int availabilityBehaviour;
    bool persistent = false;
    mutable juce::CriticalSection lock;
    std::vector<Item> items;
};

} // namespace maquillage
