#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace maquillage
{

/** The slot of one of the skin engine's process-wide objects: made on first use under a lock, with a flag
    that answers null to a call made while the object is being made. Any thread. */
template <class T> class SingletonSlot
{
public:
    /** The object, or null. Any thread. */
    T* get() const noexcept { return instance.load (std::memory_order_acquire); }

    /** The object, made by make() on first use; null while it is being made. Any thread. */
    template <typename Make> T* getOrMake (Make&& make)
    {
        if (auto* existing = get())
            return existing;

        const juce::ScopedLock sl (lock);

        if (constructing)
            return nullptr;

        if (auto* existing = get())
            return existing;

        constructing = true;
        T* made = make();
        instance.store (made, std::memory_order_release);
        constructing = false;
        return made;
    }

    /** Empties the slot and hands the object back to be deleted. Any thread. */
    T* release()
    {
        const juce::ScopedLock sl (lock);
        return instance.exchange (nullptr);
    }

    /** Empties the slot when it still holds the object (for the object's destructor). Any thread. */
    void forget (T* object) noexcept { instance.compare_exchange_strong (object, nullptr); }

    /** The lock held while the object is made or released. */
    juce::CriticalSection& getLock() noexcept { return lock; }

private:
    std::atomic<T*> instance{nullptr};
    juce::CriticalSection lock;
    bool constructing = false;
};

} // namespace maquillage
