#pragma once

#include "control/Event.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace control
{

/** The owner of at most one event. A copy holds a clone of the event, never the same one; destroying the
    holder deletes its event. One thread at a time per holder. */
class EventPtr
{
public:
    /** An empty holder. Any thread. */
    EventPtr() noexcept = default;

    /** Takes ownership of the event (may be null). Any thread. */
    explicit EventPtr (Event* event) noexcept : held (event) {}

    /** Takes ownership of the event (may be null). Any thread. */
    explicit EventPtr (std::unique_ptr<Event> event) noexcept : held (std::move (event)) {}

    /** Holds a clone of the other's event, or nothing. Any thread. */
    EventPtr (const EventPtr& other) : held (other.held != nullptr ? other.held->clone() : nullptr) {}

    /** Deletes the held event and holds a clone of the other's event, or nothing. Any thread. */
    EventPtr& operator= (const EventPtr& other)
    {
        if (this != &other)
            held.reset (other.held != nullptr ? other.held->clone() : nullptr);
        return *this;
    }

    EventPtr (EventPtr&&) noexcept = default;
    EventPtr& operator= (EventPtr&&) noexcept = default;
    ~EventPtr() = default;

    /** The held event, or null. Any thread. */
    Event* get() const noexcept { return held.get(); }
    Event* operator->() const noexcept { return held.get(); }
    Event& operator*() const noexcept { return *held; }

    /** Whether no event is held. Any thread. */
    bool isEmpty() const noexcept { return held == nullptr; }

    /** Deletes the held event and takes ownership of the new one (may be null). Any thread. */
    void reset (Event* event = nullptr) noexcept { held.reset (event); }

private:
    std::unique_ptr<Event> held;

    JUCE_LEAK_DETECTOR (EventPtr)
};

} // namespace control
