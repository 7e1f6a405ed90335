#pragma once

#include "mapping/circuit/ChipPin.h"

namespace mapping
{

/** A switch: "on" or "off", exactly so. Threads as for ChipPin. */
class LogicPin : public ChipPin
{
public:
    /** An "off" pin of the chip. Building thread. */
    explicit LogicPin (Chip* ownerChip) : ChipPin (ownerChip) {}

    /** The stored value. The propagating thread. */
    bool getValue() const noexcept { return value; }

    /** Stores the value and traverses. The propagating thread. */
    void setValue (bool newValue)
    {
        value = newValue;
        traverse();
    }

    /** Stores the value only. The propagating thread. */
    void storeValue (bool newValue) noexcept { value = newValue; }

    bool canConnect (const ChipPin* target) const override;
    bool receive (const ChipPin* source) override;
    bool setValueText (const juce::String& text, bool propagate) override;
    bool getValueText (juce::String& text) const override;
    juce::String getDefaultValueText() const override { return "off"; }

private:
    bool value = false;

    JUCE_LEAK_DETECTOR (LogicPin)
};

} // namespace mapping
