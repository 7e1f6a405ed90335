/*
 * A phase and a restarted timer drive the repeats. "Start" schedules the first interval, each tick
 * that is due fires "Trigger" and schedules the next, and "Stop" returns to idle. scheduleInterval
 * publishes the interval in currentRepeatTime, which tick later reads back to tell whether it came
 * too early and to work out the next length.
 */
#include "mapping/circuit/Metronom.h"

#include "mapping/circuit/Rounding.h"

#include <algorithm>

namespace mapping
{

Metronom::Metronom()
    : repeatTime (new DoublePin (this)), repeatAcceleration (new DoublePin (this)),
      startTime (new DoublePin (this)), start (new TriggerPin (this)), stop (new TriggerPin (this)),
      trigger (new TriggerPin (this)), currentRepeatTime (new DoublePin (this)),
      repeatTimeOut (new DoublePin (this))
{
    addInputPin ("Repeat Time", repeatTime, "0");
    addInputPin ("Repeat Acceleration", repeatAcceleration, "1");
    addInputPin ("Start Time", startTime, "0");
    addInputPin ("Start", start, "");
    addInputPin ("Stop", stop, "");
    addOutputPin ("Trigger", trigger);
    addOutputPin ("Current Repeat Time", currentRepeatTime);
    addOutputPin ("Repeat Time Out", repeatTimeOut);
}

void Metronom::scheduleInterval (int intervalMs)
{
    // A "Repeat Time" such as -5 ends the run here instead of starting a timer.
    if (intervalMs <= 0)
    {
        phase = idle;
        stopTiming();
        return;
    }

    currentRepeatTime->value = static_cast<double> (intervalMs);
    currentRepeatTime->traverse();
    lastStartTime = now();
    startTiming (intervalMs);
}

void Metronom::process (ChipPin* pin)
{
    if (pin == start)
    {
        // An ignored "Start" leaves a run already in progress untouched.
        if (repeatTime->value == 0.0)
            return;

        const auto firstDelay = startTime->value != 0.0 ? startTime->value : repeatTime->value;
        phase = waitingForFirst;
        scheduleInterval (roundToInt32 (firstDelay));
    }
    else if (pin == stop)
    {
        phase = idle;
        stopTiming();
    }
    else if (pin == repeatTime)
    {
        repeatTimeOut->receive (repeatTime);
    }
}

void Metronom::tick()
{
    const auto time = now();
    const auto elapsed = time - lastStartTime;
    const auto current = currentRepeatTime->value;

    // With an interval of 100 and 97.5 elapsed, the timer restarts for 2 ms. lastStartTime stays,
    // so the next tick still measures from the interval's beginning.
    if (current > elapsed && current - elapsed > 1.0)
    {
        startTiming (truncateToInt32 (current - elapsed));
        return;
    }

    lastStartTime = time;
    trigger->trigger();

    // A chip reached by the trigger may have pushed "Stop"; scheduling now would start the timer
    // again.
    if (!isTiming())
        return;

    // The first repeat uses "Repeat Time" undivided. With 500 and an acceleration of 1, the
    // following intervals are 250 and 125.
    if (phase == waitingForFirst)
    {
        phase = repeating;
        scheduleInterval (roundToInt32 (repeatTime->value));
    }
    else if (phase == repeating)
    {
        // An acceleration of -1 or less would divide by zero or a negative number: the interval stays.
        const auto divisor = repeatAcceleration->value > -1.0 ? repeatAcceleration->value + 1.0 : 1.0;
        scheduleInterval (roundToInt32 (std::max (1.0, current / divisor)));
    }
}

} // namespace mapping
