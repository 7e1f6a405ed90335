#include "control/ControlStateQueue.h"

#include <algorithm>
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

static size_t ringBytes (size_t cells) noexcept
{
    return cells * sizeof (std::atomic<size_t>) + cells * sizeof (ControlState);
}

ControlStateQueue::ControlStateQueue (size_t capacity) : ownedRing (makeRing (capacity))
{
    ring.store (ownedRing.get());
    ringMemory.store (ringBytes (ownedRing->cells.size()));
}

ControlStateQueue::~ControlStateQueue() = default;

size_t ControlStateQueue::getCapacity() const noexcept
{
    return ring.load()->cells.size();
}

void ControlStateQueue::setPushWindowHook (void (*hook) (void*), void* context) noexcept
{
    pushWindowContext = context;
    pushWindowHook.store (hook);
}

void ControlStateQueue::push (const ControlState& state)
{
    if (!overflowing.load (std::memory_order_acquire))
    {
        // Announce this producer on the ring before using it, so that a ring being replaced is drained only
        // once every producer inside it has left. A producer that announces itself on a ring already
        // replaced sees the new address and tries again; the old ring is still allocated, so announcing
        // there is harmless.
        for (;;)
        {
            auto* current = ring.load();
            if (auto* hook = pushWindowHook.load (std::memory_order_relaxed))
                hook (pushWindowContext);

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

ControlStateQueue::Ring* ControlStateQueue::growRing (size_t needed)
{
    needed = std::min (needed, maxCapacity);
    if (ownedRing->cells.size() >= needed)
        return nullptr;

    retiredRings.push_back (std::move (ownedRing));
    auto* old = retiredRings.back().get();
    ownedRing = makeRing (needed);
    ringMemory.fetch_add (ringBytes (ownedRing->cells.size()));
    ring.store (ownedRing.get());

    // New producers find the new ring; the old one is drained once the last one inside has left.
    while (old->producersInside.load() != 0)
        std::this_thread::yield();
    return old;
}

int ControlStateQueue::deliverOverflow (std::deque<ControlState>& overflowed,
                                        const std::function<void (const ControlState&)>& deliver,
                                        const std::atomic<bool>& stop, size_t& waited)
{
    int delivered = 0;
    for (;;)
    {
        for (auto& state : overflowed)
        {
            if (stop.load (std::memory_order_relaxed))
                return delivered;
            deliver (state);
            ++delivered;
        }
        overflowed.clear();

        // What joined the list meanwhile follows; once it is empty, producers use the ring again.
        const std::lock_guard<std::mutex> locked (overflowMutex);
        if (overflowList.empty())
        {
            overflowing.store (false, std::memory_order_release);
            return delivered;
        }
        overflowed.swap (overflowList);
        waited += overflowed.size();
    }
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
        {
            overflowing.store (false, std::memory_order_release);
            return delivered;
        }
    }

    // Grown once, to hold a burst like this one. Everything that entered the ring before the overflowed
    // states goes first: producers that started before the overflow began may still be finishing there.
    size_t waited = overflowed.size();
    if (auto* old = growRing (current->cells.size() + overflowed.size() + 1))
        delivered += old->drainTo (old->enqueuePosition.load(), deliver, stop);
    else
        delivered += current->drainTo (current->enqueuePosition.load(), deliver, stop);

    delivered += deliverOverflow (overflowed, deliver, stop, waited);

    juce::Logger::writeToLog ("Control states: the state queue was full; " +
                              juce::String ((juce::int64)waited) +
                              " states waited in the overflow list, the queue now holds " +
                              juce::String ((juce::int64)getCapacity()) + " states");
    return delivered;
}

} // namespace control
