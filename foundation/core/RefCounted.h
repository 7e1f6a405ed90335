#pragma once

#include "foundation/core/ReferenceObserver.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace core
{

/** Base of every object shared through core::Ref. The count changes through the process-wide
    atomic-operations table, so references may be taken and dropped on any thread while it exists.
    An object starts at count 0; the holder whose release reaches 0 deletes it. An object that is
    never put into a core::Ref is destroyed by its owner in the ordinary way. */
class RefCounted
{
public:
    /** Starts unreferenced and unobserved. Any thread. */
    RefCounted() noexcept = default;

    /** A copy starts unreferenced and unobserved, whatever the source's count. Any thread. */
    RefCounted (const RefCounted&) noexcept {}

    /** Changes neither count nor observer of either object. Any thread. */
    RefCounted& operator= (const RefCounted&) noexcept { return *this; }

    /** Writes a warning to the standard output when the object is still referenced. Any thread. */
    virtual ~RefCounted();

    /** Adds one reference. Any thread, lock-free. */
    void incReferenceCount() noexcept;

    /** Drops one reference without deleting; true means the caller held the last one and must delete
        the object. Among concurrent releases exactly the one that reaches 0 answers true. Any thread. */
    bool decReferenceCountWithoutDeleting() noexcept;

    /** A snapshot of the count. Any thread. */
    int getReferenceCount() const noexcept;

    /** True when the snapshot of the count is above 0. Any thread. */
    bool isReferenced() const noexcept;

    /** Plain decrement, true when the count is then 0. Only for objects that one thread alone uses. */
    bool decReferenceCountNonAtomic() noexcept;

    /** Installs the observer told when a release leaves one reference. Before the object is shared. */
    void setReferenceObserver (ReferenceObserver* newObserver) noexcept { observer = newObserver; }

    /** Removes the observer. Before the object is shared or after it is no longer. */
    void clearReferenceObserver() noexcept { observer = nullptr; }

private:
    ReferenceObserver* observer = nullptr;
    int32_t count = 0;

    JUCE_LEAK_DETECTOR (RefCounted)
};

} // namespace core
