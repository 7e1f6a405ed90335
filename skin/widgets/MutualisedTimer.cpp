/*
 * Calls the waiting hooks of many widgets from one shared JUCE timer. Joining starts the timer
 * when it is idle, and the first tick that finds the set empty stops it, so leaving does not touch
 * the timer. Joining, leaving and the empty check share one lock.
 */
#include "skin/widgets/MutualisedTimer.h"

#include <vector>

namespace maquillage
{

SingletonSlot<MutualisedTimer>& MutualisedTimer::slot()
{
    static SingletonSlot<MutualisedTimer> theSlot;
    return theSlot;
}

MutualisedTimer* MutualisedTimer::getInstance()
{
    return slot().getOrMake ([] { return new MutualisedTimer(); });
}

MutualisedTimer* MutualisedTimer::getInstanceWithoutCreating() noexcept
{
    return slot().get();
}

void MutualisedTimer::deleteInstance()
{
    delete slot().release();
}

MutualisedTimer::~MutualisedTimer()
{
    stopTimer();
    slot().forget (this);
}

void MutualisedTimer::add (juce::Timer* hook)
{
    if (hook == nullptr)
        return;

    const juce::ScopedLock scoped (lock);
    hooks.insert (hook);

    if (!isTimerRunning())
        startTimer (kPeriodMs);
}

void MutualisedTimer::remove (juce::Timer* hook)
{
    const juce::ScopedLock scoped (lock);
    hooks.erase (hook);
}

bool MutualisedTimer::contains (juce::Timer* hook) const
{
    const juce::ScopedLock scoped (lock);
    return hooks.count (hook) != 0;
}

void MutualisedTimer::timerCallback()
{
    // A copy, because a hook that leaves during its call would invalidate an iterator into the
    // set.
    std::vector<juce::Timer*> due;
    {
        const juce::ScopedLock scoped (lock);
        due.assign (hooks.begin(), hooks.end());

        if (due.empty())
        {
            // Stopped under the lock, so that a hook joining at this moment is either seen above
            // or finds the timer stopped and starts it again.
            stopTimer();
            return;
        }
    }

    // A hook that left since the copy (its widget deleted by an earlier one's repaint, say) is skipped.
    for (auto* hook : due)
    {
        {
            const juce::ScopedLock scoped (lock);
            if (hooks.count (hook) == 0)
                continue;
        }
        hook->timerCallback();
    }
}

} // namespace maquillage
