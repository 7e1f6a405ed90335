#include "osc/IncomingQueue.h"

#include <juce_events/juce_events.h>

namespace osc
{

IncomingQueue& IncomingQueue::getInstance()
{
    static IncomingQueue queue;
    return queue;
}

bool IncomingQueue::post (std::function<void()> call, bool mayDrop)
{
    {
        const std::lock_guard held (lock);

        if (mayDrop && waiting.size() >= capacity)
        {
            ++dropped;
            return false;
        }

        waiting.push_back (std::move (call));

        if (drainPending)
            return true;

        drainPending = true;
        ++drainsPosted;
    }

    if (!juce::MessageManager::callAsync ([this] { drain(); }))
    {
        // No message loop to drain it: nothing queued now could ever be delivered. The calls go outside
        // the lock, as what they hold may end a channel.
        std::deque<std::function<void()>> undeliverable;
        {
            const std::lock_guard held (lock);
            undeliverable.swap (waiting);
            drainPending = false;
        }
    }

    return true;
}

void IncomingQueue::drain()
{
    std::deque<std::function<void()>> calls;
    {
        const std::lock_guard held (lock);
        calls.swap (waiting);
        drainPending = false;
    }

    for (auto& call : calls)
        call();
}

uint64_t IncomingQueue::getDropped() const
{
    const std::lock_guard held (lock);
    return dropped;
}

uint64_t IncomingQueue::getDrainsPosted() const
{
    const std::lock_guard held (lock);
    return drainsPosted;
}

size_t IncomingQueue::getNumWaiting() const
{
    const std::lock_guard held (lock);
    return waiting.size();
}

} // namespace osc
