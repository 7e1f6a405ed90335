#pragma once

#include "mapping/circuit/TimerChip.h"
#include "mapping/circuit/TriggerPin.h"
#include "mapping/circuit/ValuePin.h"

#include <cstdint>

namespace mapping
{

/** Fires "Trigger" repeatedly: first "Start Time" (or, when that is 0, "Repeat Time") milliseconds after
    "Start", then at "Repeat Time", an interval that each repeat divides by "Repeat Acceleration" + 1 down
    to 1 ms, until "Stop". Early timer callbacks are corrected to within about 1 ms. An acceleration of -1
    or less keeps the interval. Pushes run on the pushing thread, ticks on the message thread. */
class Metronom : public TimerChip
{
public:
    /** An idle metronome with "Repeat Time" 0, which ignores "Start". Building thread. */
    Metronom();

    void process (ChipPin* pin) override;

protected:
    void tick() override;

private:
    enum Phase : uint8_t
    {
        idle = 0,
        waitingForFirst = 1,
        repeating = 2
    };

    DoublePin* const repeatTime;
    DoublePin* const repeatAcceleration;
    DoublePin* const startTime;
    TriggerPin* const start;
    TriggerPin* const stop;
    TriggerPin* const trigger;
    DoublePin* const currentRepeatTime;
    DoublePin* const repeatTimeOut;

    double lastStartTime = 0.0;
    uint8_t phase = idle;

    void scheduleInterval (int intervalMs);
};

} // namespace mapping
