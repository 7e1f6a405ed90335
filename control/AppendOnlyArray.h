#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>

namespace control
{

/** A growing array whose items never move: items live in segments of 64, 128, 256, ... items that are
    allocated as needed and kept until the array is destroyed. One writer at a time appends (the caller
    serialises writers); readers on any thread read the size and any item below it without a lock and
    without waiting, while the writer appends. Items are not changed once appended. */
template <typename T> class AppendOnlyArray
{
public:
    /** Empty; nothing allocated. Any thread. */
    AppendOnlyArray() = default;

    /** Destroys every item. No reader or writer may be active. */
    ~AppendOnlyArray()
    {
        for (auto& segment : segments)
            delete[] segment.load (std::memory_order_relaxed);
    }

    AppendOnlyArray (const AppendOnlyArray&) = delete;
    AppendOnlyArray& operator= (const AppendOnlyArray&) = delete;

    /** The number of items appended and published. Any thread, non-blocking. */
    int32_t size() const noexcept { return count.load (std::memory_order_acquire); }

    /** The item at a position below size(). Any thread, non-blocking; the reference stays valid for the
        array's lifetime. */
    const T& operator[] (int32_t index) const noexcept
    {
        int32_t offset = 0;
        auto segment = segmentOf (index, offset);
        return segments[(size_t)segment].load (std::memory_order_acquire)[offset];
    }

    /** Stores a copy at the next position without publishing it, and returns the position: size() does
        not count it yet, but a reader given the position (through an index published after this call)
        may read it. One writer at a time; publish() follows before the next place(). */
    int32_t place (const T& item)
    {
        auto index = count.load (std::memory_order_relaxed);
        int32_t offset = 0;
        auto segment = segmentOf (index, offset);
        auto* items = segments[(size_t)segment].load (std::memory_order_relaxed);

        if (items == nullptr)
        {
            items = new T[(size_t)(firstSegmentSize << segment)];
            segments[(size_t)segment].store (items, std::memory_order_release);
        }

        items[offset] = item;
        return index;
    }

    /** Counts the item stored by the last place() in size(). One writer at a time. */
    void publish() noexcept
    {
        count.store (count.load (std::memory_order_relaxed) + 1, std::memory_order_release);
    }

    /** Stores a copy and publishes it; returns its position. One writer at a time. */
    int32_t append (const T& item)
    {
        auto index = place (item);
        publish();
        return index;
    }

private:
    static constexpr int32_t firstSegmentSize = 64;
    static constexpr int segmentCount = 25; // 64 * (2^25 - 1) items: more than an int32_t counts

    std::array<std::atomic<T*>, segmentCount> segments{};
    std::atomic<int32_t> count{0};

    static int segmentOf (int32_t index, int32_t& offset) noexcept
    {
        auto blocks = (uint32_t)(index / firstSegmentSize) + 1u;
        auto segment = (int)std::bit_width (blocks) - 1;
        offset = index - firstSegmentSize * ((int32_t (1) << segment) - 1);
        return segment;
    }

    JUCE_LEAK_DETECTOR (AppendOnlyArray)
};

} // namespace control
