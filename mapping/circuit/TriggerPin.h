#pragma once

#include "mapping/circuit/ChipPin.h"

namespace mapping
{

/** A pin without a value: it only traverses. Takes any text, ignored; receiving from any source
    traverses. Threads as for ChipPin. */
class TriggerPin : public ChipPin
{
public:
    /** A trigger pin of the chip. Building thread. */
    explicit TriggerPin (Chip* ownerChip) : ChipPin (ownerChip) {}

    /** Traverses the pin. The propagating thread. */
    void trigger() { traverse(); }

    bool canConnect (const ChipPin* target) const override;
    bool receive (const ChipPin* source) override;
    bool setValueText (const juce::String& text, bool propagate) override;
    bool getValueText (juce::String& text) const override;
    juce::String getDefaultValueText() const override { return {}; }

private:
    JUCE_LEAK_DETECTOR (TriggerPin)
};

} // namespace mapping
