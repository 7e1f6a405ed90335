/*
 * Joins a mapping set to a circuit: emitCommand puts the command on the output pin, whose targets
 * have run when it returns.
 */
#include "mapping/circuit/EventMappingSetChip.h"

namespace mapping
{

EventMappingSetChip::EventMappingSetChip (control::ControlCenter* centre)
    : EventMappingSet (centre), output (new control::ControlCommandPin (this))
{
    addOutputPin ("output", output);
}

void EventMappingSetChip::process (ChipPin*) {}

void EventMappingSetChip::emitCommand (const control::ControlCommand& command)
{
    output->setCommand (command, true);
}

} // namespace mapping
