/*
 * Drives LinuxPowerMonitor through its static simulate hooks, which return whether an active
 * monitor was there to take the event. Each callback is handed the user data pointer stored beside
 * it, so plain static functions can count into a PowerEvents object.
 */
#include "settings/LinuxPowerMonitor.h"

#include <gtest/gtest.h>

namespace
{
struct PowerEvents
{
    int sleeps = 0;
    int wakes = 0;

    static void willSleep (void* self) { ++static_cast<PowerEvents*> (self)->sleeps; }
    static void wokeUp (void* self) { ++static_cast<PowerEvents*> (self)->wakes; }
};
} // namespace

TEST (PowerMonitor, TestHooksReachTheActiveMonitorsCallbacks)
{
    EXPECT_FALSE (LinuxPowerMonitor::simulateWillSleep());

    // Declared outside the inner scope so that the counts can still be read once the monitors are
    // gone.
    PowerEvents events;
    {
        LinuxPowerMonitor monitor;
        EXPECT_TRUE (monitor.isActive());
        EXPECT_TRUE (monitor.systemMaySleep());

        EXPECT_TRUE (LinuxPowerMonitor::simulateWillSleep()); // no callbacks yet: nothing happens
        monitor.willSleepCallback = &PowerEvents::willSleep;
        monitor.willSleepUserData = &events;
        monitor.wokeUpCallback = &PowerEvents::wokeUp;
        monitor.wokeUpUserData = &events;

        EXPECT_TRUE (LinuxPowerMonitor::simulateWillSleep());
        EXPECT_TRUE (LinuxPowerMonitor::simulateWokeUp());
        EXPECT_EQ (events.sleeps, 1);
        EXPECT_EQ (events.wakes, 1);

        // The first monitor still holds the active place, so one built beside it stays inactive.
        LinuxPowerMonitor second;
        EXPECT_FALSE (second.isActive());
    }

    EXPECT_FALSE (LinuxPowerMonitor::simulateWokeUp());
    EXPECT_EQ (events.wakes, 1);
}
