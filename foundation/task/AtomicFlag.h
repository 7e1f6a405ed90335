#pragma once

#include "foundation/sys/AtomicImpl.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace task
{

/** A 32-bit flag shared between threads (0 clear, 1 set), changed only through the compare-and-swap idioms
    of the process-wide atomic-operations table. Any thread, lock-free, while the table exists. */
class AtomicFlag
{
public:
    /** Sets the flag; true when this call set it, false when it was set already. Any thread. */
    bool testAndSet() noexcept { return sys::atomicCompareAndSwap32 (&value, 0, 1) == 0; }

    /** Clears the flag; true when it was set. Any thread. */
    bool clear() noexcept { return sys::atomicCompareAndSwap32 (&value, 1, 0) == 1; }

    /** True when the flag is set; the flag is not changed. Any thread. */
    bool read() const noexcept { return sys::atomicCompareAndSwap32 (&value, 1, 1) == 1; }

private:
    // The table's operations take a plain location; reading through compare-and-swap leaves it unchanged.
    mutable int32_t value = 0;

    JUCE_LEAK_DETECTOR (AtomicFlag)
};

} // namespace task
