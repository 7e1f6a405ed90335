#pragma once

#include "mapping/circuit/ChipPin.h"

namespace mapping
{

/** A list of texts, written as its items joined by line feeds. Threads as for ChipPin. */
class StringArrayPin : public ChipPin
{
public:
    /** An empty pin of the chip. Building thread. */
    explicit StringArrayPin (Chip* ownerChip) : ChipPin (ownerChip) {}

    /** The stored list. The propagating thread. */
    juce::StringArray& value() noexcept { return items; }
    const juce::StringArray& value() const noexcept { return items; }

    /** Stores the whole list and traverses. The propagating thread. */
    void setValue (const juce::StringArray& newItems)
    {
        items = newItems;
        traverse();
    }

    /** Stores the whole list only. The propagating thread. */
    void storeValue (const juce::StringArray& newItems) { items = newItems; }

    bool canConnect (const ChipPin* target) const override;
    bool receive (const ChipPin* source) override;

    /** Splits the text at every line feed: "" gives no item, a trailing line feed an empty last one. */
    bool setValueText (const juce::String& text, bool propagate) override;
    bool getValueText (juce::String& text) const override;
    juce::String getDefaultValueText() const override { return {}; }

private:
    juce::StringArray items;

    JUCE_LEAK_DETECTOR (StringArrayPin)
};

} // namespace mapping
