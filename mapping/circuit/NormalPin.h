#pragma once

#include "mapping/circuit/ChipPin.h"

namespace mapping
{

/** A value from 0 to 1, stored as a 32-bit float. Texts outside 0..1 are refused; values arriving over
    connections are taken as they are. Threads as for ChipPin. */
class NormalPin : public ChipPin
{
public:
    /** A pin at 0 of the chip. Building thread. */
    explicit NormalPin (Chip* ownerChip) : ChipPin (ownerChip) {}

    /** The stored float, widened. The propagating thread. */
    double getValue() const noexcept { return static_cast<double> (value); }

    /** Stores the value as a float and traverses. The propagating thread. */
    void setValue (double newValue)
    {
        storeValue (newValue);
        traverse();
    }

    /** Stores the value as a float only. The propagating thread. */
    void storeValue (double newValue) noexcept { value = static_cast<float> (newValue); }

    bool canConnect (const ChipPin* target) const override;
    bool receive (const ChipPin* source) override;
    bool setValueText (const juce::String& text, bool propagate) override;
    bool getValueText (juce::String& text) const override;
    juce::String getDefaultValueText() const override { return "0"; }

private:
    float value = 0.0f;

    JUCE_LEAK_DETECTOR (NormalPin)
};

} // namespace mapping
