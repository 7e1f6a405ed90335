#pragma once

/** Tells its owner when the computer is about to sleep and when it has woken up. The owner sets the
    callbacks and their user data after construction; the platform layer calls the three handlers on
    the thread that created it. */
class PowerMonitor
{
public:
    using Callback = void (*) (void* userData);

    virtual ~PowerMonitor() = default;

    /** The answer to the system's question whether it may sleep: allowSleep (always true). Creating thread.
     */
    bool systemMaySleep() const noexcept { return allowSleep; }

    /** The system will sleep: calls the will-sleep callback when one is set; it may block, and the sleep
        waits for it to return. Creating thread. */
    void systemWillSleep();

    /** The system has powered on: calls the woke-up callback when one is set. Creating thread. */
    void systemHasPoweredOn();

    bool allowSleep = true;
    Callback wokeUpCallback = nullptr;
    Callback willSleepCallback = nullptr;
    void* wokeUpUserData = nullptr;
    void* willSleepUserData = nullptr;

protected:
    PowerMonitor() = default;
};
