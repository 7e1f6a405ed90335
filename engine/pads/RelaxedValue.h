#pragma once

#include <atomic>

namespace torvane_engine
{

/** A word shared between the threads that command a pad and the audio thread: read and written with relaxed
    ordering, copyable and swappable as a plain value (a copy reads the source once). Any thread. */
template <typename T> class RelaxedValue
{
public:
    static_assert (std::atomic<T>::is_always_lock_free);

    /** Holds the value. */
    RelaxedValue (T initial = T()) noexcept : value (initial) {}
    /** Holds the other's current value. */
    RelaxedValue (const RelaxedValue& other) noexcept : value (other.load()) {}
    /** Takes the other's current value. */
    RelaxedValue& operator= (const RelaxedValue& other) noexcept
    {
        store (other.load());
        return *this;
    }
    /** Stores the value. */
    RelaxedValue& operator= (T newValue) noexcept
    {
        store (newValue);
        return *this;
    }

    /** The current value. */
    T load() const noexcept { return value.load (std::memory_order_relaxed); }
    /** Stores the value. */
    void store (T newValue) noexcept { value.store (newValue, std::memory_order_relaxed); }
    /** Stores the value and returns the one before. */
    T exchange (T newValue) noexcept { return value.exchange (newValue, std::memory_order_relaxed); }
    /** The current value. */
    operator T() const noexcept { return load(); }

private:
    std::atomic<T> value;
};

} // namespace torvane_engine
