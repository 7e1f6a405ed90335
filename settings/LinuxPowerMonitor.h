#pragma once

#include "settings/PowerMonitor.h"

/** The power monitor of the Linux build. It registers as the process's one active monitor (a second
    monitor created while one is active stays inert) and never fires by itself: the desktop's sleep
    signals are not wired up, so sleep and wake reach it only through the test hooks. */
class LinuxPowerMonitor final : public PowerMonitor
{
public:
    /** Allows sleep, no callbacks; becomes the active monitor unless one is active. Any thread. */
    LinuxPowerMonitor();

    /** Stops being the active monitor. The thread that created it. */
    ~LinuxPowerMonitor() override;

    /** True when this monitor is the active one. Any thread. */
    bool isActive() const noexcept;

    /** Test hook: the active monitor hears that the system will sleep; false when none is active. Call it
        on the thread that created the monitor. */
    static bool simulateWillSleep();

    /** Test hook: the active monitor hears that the system has powered on; false when none is active.
        Call it on the thread that created the monitor. */
    static bool simulateWokeUp();
};
