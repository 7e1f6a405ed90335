#pragma once

#include "mapping/circuit/Chip.h"

#include <juce_events/juce_events.h>

namespace mapping
{

/** The clock and the timer a timer chip runs on. The real one reads juce::Time::getMillisecondCounterHiRes
    and drives the chip's own juce::Timer; tests put a stepped clock and a recording timer in its place so
    that timing rules run without waiting. */
class TimerSeam
{
public:
    virtual ~TimerSeam() = default;

    /** Milliseconds of a monotonic clock. Any thread. */
    virtual double now() = 0;

    /** Starts the timer, or restarts a running one, with the interval. Any thread. */
    virtual void start (juce::Timer& timer, int intervalMs) = 0;

    /** Stops the timer. Any thread. */
    virtual void stop (juce::Timer& timer) = 0;

    /** Whether the timer runs. Any thread. */
    virtual bool isRunning (const juce::Timer& timer) = 0;

    /** The real clock and JUCE's timers, one for the process. Any thread. */
    static TimerSeam& real();
};

/** A chip that acts in time: its juce::Timer calls back on the message thread, inside the entry lock of
    its circuit when the owner handed it one (without a lock the callback runs unlocked). The timer is
    stopped when the chip goes; a chip with a running timer is destroyed on the message thread. */
class TimerChip : public Chip, public juce::Timer
{
public:
    /** A chip on the real clock and timer, without entry lock. Building thread. */
    TimerChip() = default;

    /** Puts the chip on another clock and timer (null: the real ones). Before the chip is started. */
    void setTimerSeam (TimerSeam* newSeam) noexcept
    {
        seam = newSeam != nullptr ? newSeam : &TimerSeam::real();
    }

    /** The lock that every entry into the chip's circuit holds (null: none); the owner of the circuit
        hands it over before the circuit runs and keeps it alive as long as the chip. Building thread. */
    void setEntryLock (const juce::CriticalSection* lock) noexcept { entryLock = lock; }

    /** The lock the callback takes, or null. Building thread. */
    const juce::CriticalSection* getEntryLock() const noexcept { return entryLock; }

    /** Runs tick inside the entry lock. The message thread (or the test's stepping thread). */
    void timerCallback() final;

protected:
    /** The work of one timer callback. */
    virtual void tick() = 0;

    double now() const { return seam->now(); }
    void startTiming (int intervalMs) { seam->start (*this, intervalMs); }
    void stopTiming() { seam->stop (*this); }
    bool isTiming() const { return seam->isRunning (*this); }

private:
    TimerSeam* seam = &TimerSeam::real();
    const juce::CriticalSection* entryLock = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimerChip)
};

} // namespace mapping
