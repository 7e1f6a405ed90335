#include "control/ControlStateQueue.h"

#include <thread>

namespace control
{

// A bounded multi-producer ring with one sequence number per slot: a slot at position p is free for the
// producer that claims p when its sequence is p, and holds a committed state when it is p + 1.
struct ControlStateQueue::Ring
{
    struct Cell
    {
        std::atomic<size_t> sequence;
        ControlState state;
    };

    explicit Ring (size_t size) : cells (size), mask (size - 1)
    {
        for (size_t i = 0; i < size; ++i)
            cells[i].sequence.store (i, std::memory_order_relaxed);
    }

    bool tryPush (const ControlState& state)
    {
        auto position = enqueuePosition.load (std::memory_order_relaxed);
        for (;;)
        {
            auto& cell = cells[position & mask];
            auto sequence = cell.sequence.load (std::memory_order_acquire);
            auto difference = (intptr_t)sequence - (intptr_t)position;

            if (difference == 0)
            {
                if (enqueuePosition.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
                {
                    cell.state = state;
                    cell.sequence.store (position + 1, std::memory_order_release);
                    return true;
                }
            }
            else if (difference < 0)
            {
                return false; // full
            }
            else
            {
                position = enqueuePosition.load (std::memory_order_relaxed);
            }
        }
    }

    // Takes the states claimed before limit; a slot claimed but still being written is waited for, since
    // the states after it must not overtake it.
    int drainTo (size_t limit, const std::function<void (const ControlState&)>& deliver,
                 const std::atomic<bool>& stop)
    {
        int delivered = 0;
        while (dequeuePosition < limit && !stop.load (std::memory_order_relaxed))
        {
            auto& cell = cells[dequeuePosition & mask];
            if (cell.sequence.load (std::memory_order_acquire) != dequeuePosition + 1)
            {
                std::this_thread::yield();
                continue;
            }

            // Moved out, so that the slot keeps no String text for the next producer to free.
            ControlState state (std::move (cell.state));
            cell.sequence.store (dequeuePosition + mask + 1, std::memory_order_release);
            ++dequeuePosition;

            deliver (state);
            ++delivered;
        }
        return delivered;
    }

    std::vector<Cell> cells;
    const size_t mask;
    std::atomic<size_t> enqueuePosition{0};
    size_t dequeuePosition = 0; // the consumer's
    std::atomic<int> producersInside{0};
};

std::unique_ptr<ControlStateQueue::Ring> ControlStateQueue::makeRing (size_t capacity)
{
    size_t size = 2;
    while (size < capacity)
        size <<= 1;
    return std::make_unique<Ring> (size);
}

ControlStateQueue::ControlStateQueue (size_t capacity) : ownedRing (makeRing (capacity))
{
    ring.store (ownedRing.get());
}

ControlStateQueue::~ControlStateQueue() = default;

size_t ControlStateQueue::getCapacity() const noexcept
{
    return ring.load()->cells.size();
}

void ControlStateQueue::push (const ControlState& state)
{
    if (!overflowing.load (std::memory_order_acquire))
    {
        // Announce this producer on the ring before using it, so that a ring being replaced is kept until
        // every producer inside it has left.
        for (;;)
        {
            auto* current = ring.load();
            current->producersInside.fetch_add (1);
            if (ring.load() != current)
            {
                current->producersInside.fetch_sub (1);
                continue;
            }

            auto pushed = current->tryPush (state);
            current->producersInside.fetch_sub (1);
            if (pushed)
                return;
            break;
        }
    }

    // Full, or catching up after an overflow: the overflow list keeps the order and loses nothing.
    const std::lock_guard<std::mutex> locked (overflowMutex);
    overflowing.store (true, std::memory_order_release);
    overflowList.push_back (state);
    overflowCount.fetch_add (1, std::memory_order_relaxed);
}

std::unique_ptr<ControlStateQueue::Ring> ControlStateQueue::replaceRing()
{
    if (ownedRing->cells.size() >= maxCapacity)
        return nullptr;

    auto old = std::move (ownedRing);
    ownedRing = makeRing (old->cells.size() * 2);
    ring.store (ownedRing.get());

    // New producers find the new ring; the old one is handed back once the last one inside has left.
    while (old->producersInside.load() != 0)
        std::this_thread::yield();
    return old;
}

int ControlStateQueue::deliverPending (const std::function<void (const ControlState&)>& deliver,
                                       const std::atomic<bool>& stop)
{
    auto* current = ownedRing.get();
    auto delivered =
        current->drainTo (current->enqueuePosition.load (std::memory_order_acquire), deliver, stop);

    std::deque<ControlState> overflowed;
    {
        const std::lock_guard<std::mutex> locked (overflowMutex);
        overflowed.swap (overflowList);
        if (overflowed.empty())
            overflowing.store (false, std::memory_order_release);
    }

    if (overflowed.empty())
        return delivered;

    // Everything that entered the ring before the overflowed states goes first: producers that started
    // before the overflow began may still be finishing in the ring.
    if (auto old = replaceRing())
        delivered += old->drainTo (old->enqueuePosition.load(), deliver, stop);
    else
        delivered += current->drainTo (current->enqueuePosition.load(), deliver, stop);

    for (auto& state : overflowed)
    {
        if (stop.load (std::memory_order_relaxed))
            break;
        deliver (state);
        ++delivered;
    }

    auto count = overflowCount.load (std::memory_order_relaxed);
    juce::Logger::writeToLog ("Control states: the state queue was full; " +
                              juce::String ((juce::int64) (count - overflowCountLogged)) +
                              " states waited in the overflow list, the queue now holds " +
                              juce::String ((juce::int64)getCapacity()) + " states");
    overflowCountLogged = count;
    return delivered;
}

} // namespace control
