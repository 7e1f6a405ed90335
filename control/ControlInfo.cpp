/*
 * Converts between a description's four booleans and an application command's flag word.
 */
#include "control/ControlInfo.h"

namespace control
{

void ControlInfo::setCommandFlags (int flags) noexcept
{
    // Disabled and silent are inverted: flags 66 (2 + 64) give enabled, ticked, not hidden, no
    // alert sound.
    enabled = (flags & commandDisabledFlag) == 0;
    ticked = (flags & commandTickedFlag) != 0;
    hidden = (flags & commandHiddenFlag) != 0;
    alertSound = (flags & commandSilentFlag) == 0;
}

void ControlInfo::getCommandFlags (int& flags) const noexcept
{
    // Clears as well as sets: with a default description, 5 becomes 4.
    auto setBit = [&flags] (int bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); };
    setBit (commandDisabledFlag, !enabled);
    setBit (commandTickedFlag, ticked);
    setBit (commandHiddenFlag, hidden);
    setBit (commandSilentFlag, !alertSound);
}

} // namespace control
