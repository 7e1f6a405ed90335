#pragma once

#include "mapping/circuit/TimerChip.h"
#include "mapping/circuit/TriggerPin.h"
#include "mapping/circuit/ValuePin.h"

namespace mapping
{

/** A retriggerable one-shot: "Trigger" fires once, "TimeOut" milliseconds after the last "Start". A
    "TimeOut" of 0 or less makes "Start" do nothing (a running count goes on). Pushes run on the pushing
    thread, the expiry on the message thread. */
class Countdown : public TimerChip
{
public:
    /** A countdown of 2000 ms, idle. Building thread. */
    Countdown();

    void process (ChipPin* pin) override;

protected:
    void tick() override;

private:
    TriggerPin* const start;
    IntPin* const timeOut;
    TriggerPin* const trigger;
};

} // namespace mapping
