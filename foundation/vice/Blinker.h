#pragma once

#include "foundation/vice/BlinkingElement.h"
#include "foundation/vice/Refreshable.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>

namespace vice
{

/** A shared blink clock: one timer and one on/off phase for any number of elements, so that all of them
    switch on the same frame. The clock ticks only while it has elements; the first element turns the phase
    on at once. Elements may register and leave from any thread; phase changes are delivered on the message
    thread through the refresh manager. */
class Blinker : private juce::Timer, public Refreshable
{
public:
    /** A stopped clock with the given period in milliseconds and the phase off. Message thread only. */
    explicit Blinker (int32_t periodMilliseconds);

    /** Detaches every element still registered (their clock becomes null). Message thread only. */
    ~Blinker() override;

    /** Registers an element (once however often it is added) and points it at this clock; the first element
        turns the phase on, asks for a refresh and starts the clock. Any thread. */
    void addElement (BlinkingElement* element);

    /** Unregisters an element and clears its clock, also when it was not registered; the clock stops when
        no element is left. Any thread. */
    void removeElement (BlinkingElement* element);

    /** Stores the period; a running clock keeps its old period until it stops and starts again.
        Any thread. */
    void setPeriod (int32_t periodMilliseconds);

    /** The stored period in milliseconds. Any thread. */
    int32_t getPeriod() const noexcept { return period.load(); }

    /** The current phase. Any thread. */
    bool getPhase() const noexcept { return phase.load(); }

    /** True while the element is registered. Any thread. */
    bool hasElement (BlinkingElement* element) const;

    /** The number of registered elements. Any thread. */
    int getNumElements() const;

    /** True while the clock ticks. Any thread. */
    bool isRunning() const { return isTimerRunning(); }

    /** The period the clock ticks with, 0 while it is stopped. Any thread. */
    int32_t getRunningPeriod() const { return getTimerInterval(); }

    /** Hands the phase to every element, from the highest address to the lowest, under the lock; an element
        may leave during the delivery. Message thread only. */
    void refresh (double elapsedMilliseconds) override;

private:
    std::atomic<int32_t> period;
    std::atomic<bool> phase{false};
    juce::SortedSet<BlinkingElement*> elements;
    juce::CriticalSection lock;

    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Blinker)
};

} // namespace vice
