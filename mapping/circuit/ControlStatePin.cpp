/*
 * Holds a control state and relays it along connections, each receiving pin storing the source's
 * state and then traversing itself.
 */
#include "mapping/circuit/ControlStatePin.h"

namespace control
{

void ControlStatePin::setState (const ControlState& newState)
{
    state = newState;
    traverse();
}

bool ControlStatePin::canConnect (const mapping::ChipPin* target) const
{
    return asAccepted<ControlStatePin> (target) != nullptr;
}

bool ControlStatePin::receive (const mapping::ChipPin* source)
{
    const auto* statePin = asAccepted<ControlStatePin> (source);
    // Leaving before setState keeps the held state and starts no traversal for a null or foreign
    // source.
    if (statePin == nullptr)
        return false;

    setState (statePin->state);
    return true;
}

} // namespace control
