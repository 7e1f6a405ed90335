#pragma once

#include "skin/layout/SingletonSlot.h"

#include <juce_events/juce_events.h>

#include <set>

namespace maquillage
{

/** The one 50 ms timer the progress widgets share: each widget joins it when its state changed and is
    called once at the next tick (where it leaves and repaints), so that a burst of changes gives one
    repaint a tick. Made on first use; deleted by the layout manager's destruction or by JUCE at shutdown,
    whichever comes first, either clearing the global pointer. The timer stops while no widget waits.
    Message thread; the set is guarded, so hooks may join or leave from within a tick. */
class MutualisedTimer : private juce::Timer, private juce::DeletedAtShutdown
{
public:
    /** The tick period in milliseconds. */
    static constexpr int kPeriodMs = 50;

    /** The one timer, made on first use (null while it is being made). Message thread. */
    static MutualisedTimer* getInstance();

    /** The timer when it exists, else null. Any thread. */
    static MutualisedTimer* getInstanceWithoutCreating() noexcept;

    /** Deletes the timer when it exists. Message thread. */
    static void deleteInstance();

    /** Clears the global pointer. */
    ~MutualisedTimer() override;

    /** Adds a widget's hook once, starting the timer when it is not running. Message thread. */
    void add (juce::Timer* hook);

    /** Removes a widget's hook; it is not called at a tick still to come. Message thread. */
    void remove (juce::Timer* hook);

    /** Whether the hook waits for the next tick. Message thread. */
    bool contains (juce::Timer* hook) const;

    /** Whether the JUCE timer runs. Message thread. */
    bool isRunning() const noexcept { return isTimerRunning(); }

    /** One tick now, as the JUCE timer gives it (for tests and benchmarks). Message thread. */
    void tick() { timerCallback(); }

private:
    MutualisedTimer() = default;
    static SingletonSlot<MutualisedTimer>& slot();
    void timerCallback() override;

    std::set<juce::Timer*> hooks;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE (MutualisedTimer)
};

} // namespace maquillage
