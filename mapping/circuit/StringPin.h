#pragma once

#include "mapping/circuit/ChipPin.h"

namespace mapping
{

/** A text, stored as it is given. Threads as for ChipPin. */
class StringPin : public ChipPin
{
public:
    /** An empty pin of the chip. Building thread. */
    explicit StringPin (Chip* ownerChip) : ChipPin (ownerChip) {}

    /** The stored text. The propagating thread. */
    juce::String& value() noexcept { return text; }
    const juce::String& value() const noexcept { return text; }

    /** Stores the text and traverses. The propagating thread. */
    void setValue (const juce::String& newText)
    {
        text = newText;
        traverse();
    }

    /** Stores the text only. The propagating thread. */
    void storeValue (const juce::String& newText) { text = newText; }

    bool canConnect (const ChipPin* target) const override;
    bool receive (const ChipPin* source) override;
    bool setValueText (const juce::String& newText, bool propagate) override;
    bool getValueText (juce::String& out) const override;
    juce::String getDefaultValueText() const override { return {}; }

private:
    juce::String text;

    JUCE_LEAK_DETECTOR (StringPin)
};

} // namespace mapping
