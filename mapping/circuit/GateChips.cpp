/*
 * Instantiates the gate and switch templates for the listed pin classes. The header declares the
 * same list extern, so both lists must change together.
 */
#include "mapping/circuit/GateChips.h"

namespace mapping
{

template class Gate<control::ControlCommandPin>;
template class Gate<DoublePin>;
template class Gate<LogicPin>;
template class Gate<IntPin>;
template class Switch<LogicPin>;
template class Switch<TriggerPin>;
template class Switch<control::ControlCommandPin>;
template class Switch<IntPin>;
template class SwitchInv<LogicPin>;
template class SwitchInv<TriggerPin>;
template class SyncedInputsSwitch<control::ControlCommandPin>;

} // namespace mapping
