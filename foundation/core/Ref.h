#pragma once

#include "foundation/core/RefCounted.h"
#include "foundation/core/ScopedPtr.h"

#include <juce_core/juce_core.h>

#include <type_traits>
#include <utility>

namespace core
{

/** Holds one reference to an object derived from core::RefCounted (possibly as a virtual base); null is
    allowed. The last holder deletes the object through its own virtual destructor. One Ref object is used
    by one thread at a time; different Refs to the same object may live on any threads. */
template <typename T> class Ref
{
public:
    /** Null; nothing counted. Any thread. */
    Ref() noexcept = default;

    /** Null; nothing counted. Any thread. */
    Ref (std::nullptr_t) noexcept {}

    /** Holds the object, adding a reference when it is not null. Any thread. */
    Ref (T* objectToHold) noexcept : object (objectToHold) { retain(); }

    /** Shares the other's object, adding a reference when it is not null. Any thread. */
    Ref (const Ref& other) noexcept : object (other.object) { retain(); }

    /** Shares an object held as a derived type. Any thread. */
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref (const Ref<U>& other) noexcept : object (other.get())
    {
        retain();
    }

    /** Takes over the other's reference, leaving it null; the count does not change. Any thread. */
    Ref (Ref&& other) noexcept : object (std::exchange (other.object, nullptr)) {}

    /** Adopts a fresh object from its owning pointer, which becomes empty; the object ends at count 1
        when nothing else held it. Any thread. */
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref (ScopedPtr<U>&& owner) noexcept : object (owner.release())
    {
        retain();
    }

    /** Drops the reference; the holder that drops the last one deletes the object. Any thread. */
    ~Ref() { releaseObject (object); }

    /** Holds what the other holds. Assigning the object already held leaves its count as it was. */
    Ref& operator= (const Ref& other) noexcept
    {
        Ref copy (other);
        swap (copy);
        return *this;
    }

    /** Takes over the other's reference and drops the one held before. Any thread. */
    Ref& operator= (Ref&& other) noexcept
    {
        Ref taken (std::move (other));
        swap (taken);
        return *this;
    }

    /** Holds the given object instead, dropping the one held before. Any thread. */
    Ref& operator= (T* objectToHold) noexcept
    {
        Ref copy (objectToHold);
        swap (copy);
        return *this;
    }

    /** Exchanges the held objects; no count changes. Any thread. */
    void swap (Ref& other) noexcept { std::swap (object, other.object); }

    /** The held object, or null; no counting. Any thread. */
    T* get() const noexcept { return object; }

    /** The held object; must not be null. Any thread. */
    T* operator->() const noexcept { return object; }

    /** The held object; must not be null. Any thread. */
    T& operator*() const noexcept { return *object; }

    /** True when an object is held. Any thread. */
    explicit operator bool() const noexcept { return object != nullptr; }

    /** True when both hold the same object (or both are null). Any thread. */
    template <typename U> bool operator== (const Ref<U>& other) const noexcept
    {
        return object == other.get();
    }

    /** True when this holds the given object. Any thread. */
    bool operator== (const T* other) const noexcept { return object == other; }

private:
    T* object = nullptr;

    static RefCounted* countedPart (T* o) noexcept
    {
        // The count is bookkeeping, not state: a const object is counted like any other.
        return const_cast<RefCounted*> (static_cast<const RefCounted*> (o));
    }

    void retain() noexcept
    {
        if (object != nullptr)
            countedPart (object)->incReferenceCount();
    }

    static void releaseObject (T* o) noexcept
    {
        if (o != nullptr && countedPart (o)->decReferenceCountWithoutDeleting())
            delete o;
    }

    JUCE_LEAK_DETECTOR (Ref)
};

} // namespace core
