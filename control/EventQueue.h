#pragma once

#include <juce_events/juce_events.h>

#include <utility>
#include <vector>

namespace control
{

/** The input stage of a controller: subclasses hand each incoming event on through processEvent. Events
    may also wait in a pending list that handleAsyncUpdate works off on the message thread; the lock guards
    only that list. */
template <typename EventType> class EventQueue : public juce::AsyncUpdater
{
public:
    ~EventQueue() override { cancelPendingUpdate(); }

    /** Takes the whole pending list under the lock, then processes the taken events in arrival order
        without it. Message thread. */
    void handleAsyncUpdate() override
    {
        std::vector<EventType> taken;
        {
            const juce::ScopedLock held (pendingLock);
            taken.swap (pending);
        }

        for (const auto& event : taken)
            processEvent (event);
    }

    /** Hands one event on. The thread that delivers it. */
    virtual void processEvent (const EventType& event) = 0;

protected:
    EventQueue() = default;

private:
    juce::CriticalSection pendingLock;
    std::vector<EventType> pending;

    JUCE_DECLARE_NON_COPYABLE (EventQueue)
};

} // namespace control
