#pragma once

#include "mapping/circuit/ChipPin.h"

#include "control/ControlCommand.h"

namespace control
{

/** Carries a whole control command through a circuit. It has no text form: documents cannot set it.
    Threads as for mapping::ChipPin. */
class ControlCommandPin : public mapping::ChipPin
{
public:
    /** A pin of the chip holding the empty command (invalid address, no action, flag 1). Building
        thread. */
    explicit ControlCommandPin (mapping::Chip* ownerChip) : ChipPin (ownerChip) {}

    /** Copies the command (address, action type, argument, source id and flag) and traverses when asked.
        The propagating thread. */
    void setCommand (const ControlCommand& newCommand, bool propagate);

    /** The held command. The propagating thread. */
    const ControlCommand& getCommand() const noexcept { return command; }

    bool canConnect (const mapping::ChipPin* target) const override;
    bool receive (const mapping::ChipPin* source) override;

    /** Refuses every text. */
    bool setValueText (const juce::String&, bool) override { return false; }

    /** Has no text form: false, the argument untouched. */
    bool getValueText (juce::String&) const override { return false; }

    juce::String getDefaultValueText() const override { return {}; }

private:
    ControlCommand command;

    JUCE_LEAK_DETECTOR (ControlCommandPin)
};

} // namespace control
