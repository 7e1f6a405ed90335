#pragma once

#include "mapping/circuit/ChipPin.h"

#include <cstdint>

namespace mapping
{

/** A choice among texts: the index of the selected item, -1 for none. The first item added is selected.
    Threads as for ChipPin. */
class EnumPin : public ChipPin
{
public:
    /** A pin without items or selection of the chip. Building thread. */
    explicit EnumPin (Chip* ownerChip) : ChipPin (ownerChip) {}

    /** Appends an item; the first one added becomes the selection. Building thread. */
    void addItem (const juce::String& item);

    /** The number of items. Any thread. */
    int getNumItems() const noexcept { return items.size(); }

    /** The item at the index, or the empty text outside the list. Any thread. */
    juce::String getItem (int itemIndex) const { return items[itemIndex]; }

    /** The selected index, which may lie outside the list. The propagating thread. */
    int32_t getIndex() const noexcept { return index; }

    /** Stores the index, unchecked, and traverses. The propagating thread. */
    void setIndex (int32_t newIndex)
    {
        index = newIndex;
        traverse();
    }

    /** Stores the index, unchecked, only. The propagating thread. */
    void storeIndex (int32_t newIndex) noexcept { index = newIndex; }

    /** Any enumeration pin, of whatever class derived from this one. */
    bool canConnect (const ChipPin* target) const override;

    /** Copies the index of an enumeration pin when this list reaches it (-1 included); otherwise false
        without traversing. */
    bool receive (const ChipPin* source) override;

    /** "" selects the first index; any other text the first item equal to it, or fails. */
    bool setValueText (const juce::String& text, bool propagate) override;

    /** The selected item; the empty text for no selection or an index outside the list. */
    bool getValueText (juce::String& text) const override;

    /** The first item, or the empty text without items. */
    juce::String getDefaultValueText() const override { return items[0]; }

private:
    int32_t index = -1;
    juce::StringArray items;

    JUCE_LEAK_DETECTOR (EnumPin)
};

} // namespace mapping
