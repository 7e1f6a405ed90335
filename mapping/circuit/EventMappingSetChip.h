#pragma once

#include "mapping/circuit/Chip.h"
#include "mapping/circuit/ControlCommandPin.h"

#include "control/EventMappingSet.h"

namespace mapping
{

/** The circuit side of an input mapping set: a chip whose first pin is the output "output", which carries
    every command the set performs before the control centre performs it (learn mappers and other chips
    connect to it). Subclasses register their event inputs and, in process, take the event from them and
    call dispatchEvent. Threads as for control::EventMappingSet. */
class EventMappingSetChip : public control::EventMappingSet, public Chip
{
public:
    /** An empty set performing on the centre (not owned), with its "output" pin. Message thread. */
    explicit EventMappingSetChip (control::ControlCenter* centre);

    /** The "output" pin. The thread that delivers the events. */
    control::ControlCommandPin& getOutputPin() const noexcept { return *output; }

    /** Does nothing here: subclasses take the event from their event pin and call dispatchEvent. */
    void process (ChipPin* pin) override;

protected:
    /** Sets "output" to the command with propagation, on the calling thread. */
    void emitCommand (const control::ControlCommand& command) override;

private:
    control::ControlCommandPin* const output;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EventMappingSetChip)
};

} // namespace mapping
