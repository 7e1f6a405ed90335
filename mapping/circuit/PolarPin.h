#pragma once

#include "mapping/circuit/ChipPin.h"

namespace mapping
{

/** A value from -1 to 1. Texts outside -1..1 are refused; values arriving over connections are taken as
    they are. Threads as for ChipPin. */
class PolarPin : public ChipPin
{
public:
    /** A pin at 0 of the chip. Building thread. */
    explicit PolarPin (Chip* ownerChip) : ChipPin (ownerChip) {}

    /** The stored value. The propagating thread. */
    double getValue() const noexcept { return value; }

    /** Stores the value and traverses. The propagating thread. */
    void setValue (double newValue)
    {
        value = newValue;
        traverse();
    }

    /** Stores the value only. The propagating thread. */
    void storeValue (double newValue) noexcept { value = newValue; }

    bool canConnect (const ChipPin* target) const override;
    bool receive (const ChipPin* source) override;
    bool setValueText (const juce::String& text, bool propagate) override;
    bool getValueText (juce::String& text) const override;
    juce::String getDefaultValueText() const override { return "0"; }

private:
    double value = 0.0;

    JUCE_LEAK_DETECTOR (PolarPin)
};

} // namespace mapping
