#pragma once

#include <juce_core/juce_core.h>

#include <type_traits>
#include <utility>

namespace core
{

/** The owning pointer: destroying it deletes the object through its virtual destructor. Ownership
    leaves only by being taken out with release(), or by moving into another ScopedPtr or a core::Ref.
    Not thread-safe: one owner at a time. */
template <typename T> class ScopedPtr
{
public:
    /** An empty pointer. Any thread. */
    ScopedPtr() noexcept = default;

    /** Takes ownership of the object, which may be null. Any thread. */
    explicit ScopedPtr (T* objectToOwn) noexcept : object (objectToOwn) {}

    /** Takes the other pointer's object, leaving it empty. Any thread. */
    ScopedPtr (ScopedPtr&& other) noexcept : object (other.release()) {}

    /** Takes the object of a pointer to a derived type, leaving it empty. Any thread. */
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    ScopedPtr (ScopedPtr<U>&& other) noexcept : object (other.release())
    {
    }

    /** Deletes the owned object, then takes the other's. Any thread. */
    ScopedPtr& operator= (ScopedPtr&& other) noexcept
    {
        ScopedPtr taken (std::move (other));
        std::swap (object, taken.object);
        return *this;
    }

    ScopedPtr (const ScopedPtr&) = delete;
    ScopedPtr& operator= (const ScopedPtr&) = delete;

    /** Deletes the owned object. Any thread. */
    ~ScopedPtr() { delete object; }

    /** Gives up ownership and returns the object; the pointer is empty afterwards. Any thread. */
    [[nodiscard]] T* release() noexcept { return std::exchange (object, nullptr); }

    /** The owned object, or null. Any thread. */
    T* get() const noexcept { return object; }

    /** The owned object; must not be empty. Any thread. */
    T* operator->() const noexcept { return object; }

    /** The owned object; must not be empty. Any thread. */
    T& operator*() const noexcept { return *object; }

    /** True when an object is owned. Any thread. */
    explicit operator bool() const noexcept { return object != nullptr; }

private:
    T* object = nullptr;

    JUCE_LEAK_DETECTOR (ScopedPtr)
};

} // namespace core
