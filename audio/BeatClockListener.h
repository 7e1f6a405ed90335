#pragma once

#include <cstdint>

namespace clocks
{

class BeatClock;

/** An object that follows a beat clock (pads, pad processors, the clock's controller). Every operation is
    empty by default; the clocks of this system always pass false as the flag. Called on the thread that
    delivers the clock's changes (the message thread for the session clock). */
class BeatClockListener
{
public:
    virtual ~BeatClockListener() = default;

    /** The clock's position changed. */
    virtual void beatClockPositionChanged (BeatClock*, bool) {}

    /** Reserved: no clock of this system sends it. */
    virtual void beatClockStateChanged (BeatClock*, bool, bool, bool) {}

    /** The clock's tempo changed; read it with getValue (0). */
    virtual void beatClockTempoChanged (BeatClock*, bool) {}

    /** Reserved: no clock of this system sends it. */
    virtual void beatClockMessage (std::intptr_t, std::intptr_t) {}

    /** The clock started or stopped; read the state with isRunning. */
    virtual void beatClockRunningChanged (BeatClock*) {}
};

} // namespace clocks
