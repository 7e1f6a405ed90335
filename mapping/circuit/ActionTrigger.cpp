/*
 * Emission copies the prototype's command, lets the subclass build the action, and propagates the
 * result through the output pin.
 */
#include "mapping/circuit/ActionTrigger.h"

namespace control
{

void ActionTrigger::registerTriggerAndKind()
{
    addInputPin ("input", triggerPin, triggerPin->getDefaultValueText());
    addInputPin ("action", kindPin, kindPin->getDefaultValueText());
}

void ActionTrigger::process (mapping::ChipPin*)
{
    const int32_t type = kindPin->getActionType();
    if (type == ControlAction::Types::none)
        return;

    // Only the action is replaced below; the copy keeps everything else.
    ControlCommand command (prototype->getCommand());
    ControlAction action;
    makeAction (type, action);
    command.setAction (action);
    output->setCommand (command, true);
}

} // namespace control
