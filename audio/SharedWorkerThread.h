#pragma once

#include <juce_events/juce_events.h>

#include <atomic>

namespace brio
{

/** One process-wide thread that serves every registered item in turn, one step per item per round, and
    deletes itself 5,000 ms after its last item has left. `Derived` supplies the thread name
    (`threadName`), the priority level (`priorityLevel`, 0 to 10 with 5 normal) and the step
    (`static bool step (Item&)`, true while the item has more to do) and, when it needs one, `afterRound`,
    run on the worker after each round outside every lock.

    Items are added and removed through the static functions, which hold the singleton's lock, so that the
    idle shutdown and an `add` from another thread always agree: an item is never added to an instance that
    is being deleted. Lock order: the singleton's lock, then the instance's. The worker thread itself never
    takes the singleton's lock. */
template <class Item, class Derived>
class SharedWorkerThread : public juce::DeletedAtShutdown, public juce::Thread, private juce::Timer
{
public:
    /** Milliseconds an idle worker waits for a new item before it deletes itself. */
    static constexpr int kIdleMilliseconds = 5000;

    /** Changes the idle time (tests shorten it to exercise the shutdown). Any thread. */
    static void setIdleMilliseconds (int milliseconds) noexcept { idleMilliseconds = milliseconds; }

    /** Registers an item (once) and wakes the thread, creating and starting the worker when needed.
        Any thread but the audio thread. */
    static void add (Item* item)
    {
        const juce::ScopedLock creation (singletonLock());
        auto* worker = instance.load();

        if (worker == nullptr)
        {
            worker = new Derived();
            instance.store (worker);
        }

        worker->addItem (item);
    }

    /** Unregisters every occurrence of an item, waiting until a running step of it is over. Any thread but
        the audio thread; never from inside a step. */
    static void remove (Item* item)
    {
        const juce::ScopedLock creation (singletonLock());

        if (auto* worker = instance.load())
            worker->removeItem (item);
    }

    /** The worker when one exists, else null. Any thread. */
    static Derived* getInstanceWithoutCreating() noexcept { return static_cast<Derived*> (instance.load()); }

    /** Number of registered items. Any thread. */
    int getNumItems() const
    {
        const juce::ScopedLock sl (lock);
        return items.size();
    }

    ~SharedWorkerThread() override
    {
        stopWorking();

        // The derived part is gone by now, so the registration is compared as the base it was stored as.
        const juce::ScopedLock creation (singletonLock());
        SharedWorkerThread* self = this;
        instance.compare_exchange_strong (self, nullptr);
    }

protected:
    SharedWorkerThread() : juce::Thread (Derived::threadName) {}

    /** Ends the thread and waits for it. Every derived worker calls this from its own destructor: a thread
        just started may still be calling the worker's run, through the object whose destruction changes
        what it is, and a worker's steps may use its members. Calling it again does nothing more. */
    void stopWorking()
    {
        stopTimer();
        signalThreadShouldExit();
        wakeUpEvent.signal();
        stopThread (10000);
    }

private:
    static juce::CriticalSection& singletonLock()
    {
        static juce::CriticalSection creationLock;
        return creationLock;
    }

    static juce::Thread::Priority priorityFromLevel (int level) noexcept
    {
        return level <= 2   ? Priority::background
               : level < 5  ? Priority::low
               : level == 5 ? Priority::normal
               : level < 9  ? Priority::high
                            : Priority::highest;
    }

    void addItem (Item* item)
    {
        {
            const juce::ScopedLock sl (lock);
            items.addIfNotAlreadyThere (item);
            stopTimer();

            if (isThreadRunning())
                setPriority (priorityFromLevel (Derived::priorityLevel));
            else
                startThread (priorityFromLevel (Derived::priorityLevel));
        }

        wakeUp();
    }

    void removeItem (Item* item)
    {
        const juce::ScopedLock sl (lock);
        items.removeAllInstancesOf (item);

        if (items.isEmpty())
            startTimer (idleMilliseconds.load());
    }

    void wakeUp()
    {
        wakeUpEvent.signal();
        notify();
    }

    void run() override
    {
        while (!threadShouldExit())
        {
            bool anyMore = false;
            int count = 0;

            {
                const juce::ScopedLock sl (lock);
                count = items.size();
            }

            for (int i = count; --i >= 0;)
            {
                if (threadShouldExit())
                    return;

                const juce::ScopedLock sl (lock);

                if (i >= items.size())
                    continue;

                Item* item = items.getUnchecked (i);

                if (item != nullptr && Derived::step (*item))
                    anyMore = true;
                else
                    removeItem (item);
            }

            // Work that must not run under the lock (it may wait for another thread that adds or removes
            // an item) is done here, after the round.
            if constexpr (requires (Derived & derived) { derived.afterRound(); })
                static_cast<Derived*> (this)->afterRound();

            if (anyMore)
                juce::Thread::sleep (1);
            else
                wakeUpEvent.wait (-1);
        }
    }

    void timerCallback() override
    {
        stopTimer();

        const juce::ScopedLock creation (singletonLock());

        {
            const juce::ScopedLock sl (lock);

            if (!items.isEmpty() || instance.load() != this)
                return;
        }

        instance.store (nullptr);
        delete this;
    }

    // Held as the base, so that the destructor can compare against it after the derived part is gone.
    static inline std::atomic<SharedWorkerThread*> instance{nullptr};
    static inline std::atomic<int> idleMilliseconds{kIdleMilliseconds};

    juce::Array<Item*> items;
    juce::CriticalSection lock;
    juce::WaitableEvent wakeUpEvent;

    JUCE_DECLARE_NON_COPYABLE (SharedWorkerThread)
};

} // namespace brio
