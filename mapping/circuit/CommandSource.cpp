/*
 * Turns an arriving input into a send: process copies the stored command to the output pin, whose
 * traversal hands it to the connected targets.
 */
#include "mapping/circuit/CommandSource.h"

namespace control
{

CommandSource::CommandSource()
    : prototype (new ControlCommandPin (this)), output (new ControlCommandPin (this))
{
    addInputPin ("prototype", prototype, prototype->getDefaultValueText());
    addOutputPin ("output", output);
}

void CommandSource::setPrototype (const ControlCommand& command, bool propagate)
{
    // Without propagation process does not run, so the command waits for the next traversal of
    // this pin.
    prototype->setCommand (command, propagate);
}

void CommandSource::process (mapping::ChipPin*)
{
    output->setCommand (prototype->getCommand(), true);
}

} // namespace control
