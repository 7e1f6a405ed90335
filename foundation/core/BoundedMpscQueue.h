#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace core
{

/** A fixed-capacity queue that many threads push to and one thread pops from, without locks or allocation:
    each slot carries a sequence number that says whose turn it is (the bounded queue of cells with turn
    counters). A push into a full queue fails at once. Capacity must be a power of two. */
template <typename T, size_t Capacity> class BoundedMpscQueue
{
    static_assert (Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");

public:
    /** Empty. */
    BoundedMpscQueue() noexcept
    {
        for (size_t i = 0; i < Capacity; ++i)
            cells[i].turn.store (i, std::memory_order_relaxed);
    }

    BoundedMpscQueue (const BoundedMpscQueue&) = delete;
    BoundedMpscQueue& operator= (const BoundedMpscQueue&) = delete;

    /** Appends a copy of the value; false when the queue is full. Any thread; lock-free. */
    bool push (const T& value) noexcept
    {
        auto position = tail.load (std::memory_order_relaxed);

        for (;;)
        {
            auto& cell = cells[position & (Capacity - 1)];
            const auto turn = cell.turn.load (std::memory_order_acquire);
            const auto difference = static_cast<std::intptr_t> (turn) - static_cast<std::intptr_t> (position);

            if (difference == 0)
            {
                if (tail.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
                {
                    cell.value = value;
                    cell.turn.store (position + 1, std::memory_order_release);
                    return true;
                }
            }
            else if (difference < 0)
            {
                return false;
            }
            else
            {
                position = tail.load (std::memory_order_relaxed);
            }
        }
    }

    /** Takes the oldest value; false when none is complete. The one consumer thread; lock-free. */
    bool pop (T& value) noexcept
    {
        auto& cell = cells[head & (Capacity - 1)];

        if (cell.turn.load (std::memory_order_acquire) != head + 1)
            return false;

        value = cell.value;
        cell.turn.store (head + Capacity, std::memory_order_release);
        ++head;
        return true;
    }

    /** True when pop would find nothing. The one consumer thread; lock-free. */
    bool isEmpty() const noexcept
    {
        return cells[head & (Capacity - 1)].turn.load (std::memory_order_acquire) != head + 1;
    }

private:
    struct Cell
    {
        std::atomic<size_t> turn{0};
        T value{};
    };

    std::array<Cell, Capacity> cells;
    alignas (64) std::atomic<size_t> tail{0};
    alignas (64) size_t head = 0;
};

} // namespace core
