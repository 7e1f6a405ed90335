#pragma once

#include <juce_core/juce_core.h>

namespace core
{

/** The link vocabulary of queued messages of type T. Queues of the system are locked queues that only
    use the link, so no queue operation is offered here. */
template <typename T> class LockFreeQueue
{
public:
    /** The link base of a queued message: a pointer to the next one, null at construction. Used by the
        thread that owns the queue. */
    class Node
    {
    public:
        /** Unlinked. Any thread. */
        Node() noexcept = default;

        /** The next message, or null. Queue's thread. */
        T* getNext() const noexcept { return next; }

        /** Links the next message. Queue's thread. */
        void setNext (T* message) noexcept { next = message; }

    protected:
        /** Destroys the link only; the next message is not touched. */
        ~Node() = default;

    private:
        T* next = nullptr;

        JUCE_LEAK_DETECTOR (Node)
    };

    LockFreeQueue() = delete;
};

} // namespace core
