#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <thread>

namespace google_analytics
{

/** A first-in first-out queue of linked nodes that any number of threads fill without locks and one
    thread at a time empties. A producer swaps its node in as the new head, then links the old head to it;
    the consumer yields while a producer is between those two steps. */
template <typename Item> class HitQueue
{
public:
    /** An empty queue. */
    HitQueue() : head (&stub), tail (&stub) {}

    /** Frees what is left. No thread may use the queue any more. */
    ~HitQueue()
    {
        while (pop() != nullptr)
        {
        }
    }

    HitQueue (const HitQueue&) = delete;
    HitQueue& operator= (const HitQueue&) = delete;

    /** Appends an item. Any thread, never blocks. */
    void push (std::unique_ptr<Item> item)
    {
        auto* node = new Node{std::move (item), {}};
        auto* previous = head.exchange (node, std::memory_order_acq_rel);
        previous->next.store (node, std::memory_order_release);
    }

    /** Takes the oldest item, or null when the queue is empty. One consumer at a time. */
    std::unique_ptr<Item> pop()
    {
        for (;;)
        {
            auto* first = tail;
            auto* next = first->next.load (std::memory_order_acquire);

            if (first == &stub)
            {
                if (next == nullptr)
                {
                    // Empty, or a producer has swapped its node in but not yet linked it.
                    if (head.load (std::memory_order_acquire) == &stub)
                        return nullptr;

                    std::this_thread::yield();
                    continue;
                }

                tail = next;
                first = next;
                next = first->next.load (std::memory_order_acquire);
            }

            if (next != nullptr)
            {
                tail = next;
                return take (first);
            }

            if (first != head.load (std::memory_order_acquire))
            {
                std::this_thread::yield();
                continue;
            }

            // The last node: put the stub behind it so that it can be taken.
            stub.next.store (nullptr, std::memory_order_relaxed);
            auto* previous = head.exchange (&stub, std::memory_order_acq_rel);
            previous->next.store (&stub, std::memory_order_release);
        }
    }

private:
    struct Node
    {
        std::unique_ptr<Item> item;
        std::atomic<Node*> next{nullptr};
    };

    Node stub;
    std::atomic<Node*> head;
    Node* tail;

    static std::unique_ptr<Item> take (Node* node)
    {
        auto item = std::move (node->item);
        delete node;
        return item;
    }
};

} // namespace google_analytics
