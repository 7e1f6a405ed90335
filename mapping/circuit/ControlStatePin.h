#pragma once

#include "mapping/circuit/ChipPin.h"

#include "control/ControlState.h"

namespace control
{

/** Carries a control state through a circuit. It has no text form. Threads as for mapping::ChipPin. */
class ControlStatePin : public mapping::ChipPin
{
public:
    /** A pin of the chip holding the empty state (invalid address, no value, flags 0). Building thread. */
    explicit ControlStatePin (mapping::Chip* ownerChip) : ChipPin (ownerChip) {}

    /** Assigns the state and traverses, always. The propagating thread. */
    void setState (const ControlState& newState);

    /** The held state. The propagating thread. */
    const ControlState& getState() const noexcept { return state; }

    bool canConnect (const mapping::ChipPin* target) const override;
    bool receive (const mapping::ChipPin* source) override;

    /** Refuses every text. */
    bool setValueText (const juce::String&, bool) override { return false; }

    /** Has no text form: false, the argument untouched. */
    bool getValueText (juce::String&) const override { return false; }

    juce::String getDefaultValueText() const override { return {}; }

private:
    ControlState state;

    JUCE_LEAK_DETECTOR (ControlStatePin)
};

} // namespace control
