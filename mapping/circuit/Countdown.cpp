#include "mapping/circuit/Countdown.h"

namespace mapping
{

Countdown::Countdown()
    : start (new TriggerPin (this)), timeOut (new IntPin (this)), trigger (new TriggerPin (this))
{
    addInputPin ("Start", start, "");
    addInputPin ("TimeOut", timeOut, "2000");
    addOutputPin ("Trigger", trigger);
}

void Countdown::process (ChipPin* pin)
{
    // A negative time-out, which JUCE would run as 1 ms, counts as 0: the start does nothing.
    if (pin != start || timeOut->value <= 0)
        return;

    startTiming (timeOut->value);
}

void Countdown::tick()
{
    stopTiming();
    trigger->trigger();
}

} // namespace mapping
