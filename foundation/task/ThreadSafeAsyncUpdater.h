#pragma once

#include "foundation/task/AtomicFlag.h"

#include <juce_events/juce_events.h>

namespace task
{

/** A trigger that may be pulled from any thread and calls handleAsyncUpdate once on the message thread per
    burst of triggers: the first trigger after a delivery posts one message, later ones add nothing until
    that message is delivered. A message whose updater has been destroyed is dropped. */
class ThreadSafeAsyncUpdater
{
public:
    /** An updater with nothing pending. Message thread. */
    ThreadSafeAsyncUpdater();

    /** Drops a pending update. Message thread, while no other thread triggers. */
    virtual ~ThreadSafeAsyncUpdater();

    ThreadSafeAsyncUpdater (const ThreadSafeAsyncUpdater&) = delete;
    ThreadSafeAsyncUpdater& operator= (const ThreadSafeAsyncUpdater&) = delete;

    /** Asks for one handleAsyncUpdate on the message thread; posts a message only when none is pending.
        Any thread, never blocks on the message thread. */
    void triggerAsyncUpdate();

    /** Drops a pending update: a message already posted then does nothing. Any thread. */
    void cancelPendingUpdate() noexcept;

    /** Delivers a pending update at once on the calling thread. Thread that may run handleAsyncUpdate. */
    void handleUpdateNowIfNeeded();

    /** True between a trigger and its delivery. Any thread. */
    bool isUpdatePending() const noexcept;

    /** Delivers the news. Message thread (or the caller of handleUpdateNowIfNeeded). */
    virtual void handleAsyncUpdate() = 0;

private:
    class ThreadSafeAsyncUpdaterInternal : public juce::MessageListener
    {
    public:
        explicit ThreadSafeAsyncUpdaterInternal (ThreadSafeAsyncUpdater& updater);
        void handleMessage (const juce::Message& message) override;

    private:
        ThreadSafeAsyncUpdater& owner;

        JUCE_LEAK_DETECTOR (ThreadSafeAsyncUpdaterInternal)
    };

    class UpdateMessage;

    ThreadSafeAsyncUpdaterInternal internal;
    AtomicFlag pending;

    JUCE_LEAK_DETECTOR (ThreadSafeAsyncUpdater)
};

} // namespace task
