/*
 * Turns logic changes into triggers by comparing each value with the last: off, on, on, off fires
 * LogicOn once, at the second value.
 */
#include "mapping/circuit/ToTrigger.h"

namespace mapping
{

template class ToTrigger<LogicPin>;
template class ToTrigger<NormalPin>;

void LogicOn::process (ChipPin*)
{
    const auto value = input->getValue();
    const auto rising = value && !lastValue;
    lastValue = value;
    if (rising)
        output->trigger();
}

void LogicOff::process (ChipPin*)
{
    const auto value = input->getValue();
    const auto falling = !value && lastValue;
    // Updated before triggering, so a nested push compares with the current value.
    lastValue = value;
    if (falling)
        output->trigger();
}

} // namespace mapping
