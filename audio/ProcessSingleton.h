#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace brio
{

/** The slot of a process-wide object of type T: its pointer and the lock under which it is created and
    deleted. The object's own accessors decide when it is made. */
template <class T> struct ProcessSingleton
{
    /** The lock held while the object is created or deleted. Any thread. */
    static juce::CriticalSection& creationLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    /** The object, or null. */
    static inline std::atomic<T*> instance{nullptr};

    /** Clears the slot when it still holds `object` (called by the object's destructor). Any thread. */
    static void forget (T* object) noexcept { instance.compare_exchange_strong (object, nullptr); }
};

} // namespace brio
