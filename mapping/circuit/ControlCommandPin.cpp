/*
 * Passes a whole control command from pin to pin: receive reads it from the traversing source,
 * stores a copy and traverses in turn.
 */
#include "mapping/circuit/ControlCommandPin.h"

namespace control
{

void ControlCommandPin::setCommand (const ControlCommand& newCommand, bool propagate)
{
    // Stored before traversing, because the targets read the command from this pin while it
    // delivers.
    command = newCommand;
    if (propagate)
        traverse();
}

bool ControlCommandPin::canConnect (const mapping::ChipPin* target) const
{
    return asAccepted<ControlCommandPin> (target) != nullptr;
}

bool ControlCommandPin::receive (const mapping::ChipPin* source)
{
    const auto* commandPin = asAccepted<ControlCommandPin> (source);
    if (commandPin == nullptr)
        return false;

    setCommand (commandPin->command, true);
    return true;
}

} // namespace control
