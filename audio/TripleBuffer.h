#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace brio
{

/** Hands the latest whole value from one writer thread to one reader thread without locks or waiting:
    the writer fills its back slot and publishes it, the reader takes the newest published slot. A value
    is never seen half written; values published between two takes are skipped, only the newest counts.
    T must be copyable; nothing allocates. */
template <typename T> class TripleBuffer
{
public:
    /** The slot the writer fills before publish. Writer thread only. */
    T& back() noexcept { return slots[backIndex]; }

    /** Makes the back slot the newest value and gives the writer another slot, whose content is stale.
        Writer thread only. */
    void publish() noexcept
    {
        backIndex = static_cast<uint8_t> (
            middle.exchange (static_cast<uint8_t> (backIndex | freshBit), std::memory_order_acq_rel) &
            indexMask);
    }

    /** Takes the newest value when one was published since the last take; false (front unchanged)
        otherwise. Reader thread only. */
    bool takeLatest() noexcept
    {
        if ((middle.load (std::memory_order_relaxed) & freshBit) == 0)
            return false;

        frontIndex =
            static_cast<uint8_t> (middle.exchange (frontIndex, std::memory_order_acq_rel) & indexMask);
        return true;
    }

    /** The value taken last. Reader thread only. */
    const T& front() const noexcept { return slots[frontIndex]; }

private:
    static constexpr uint8_t indexMask = 3;
    static constexpr uint8_t freshBit = 4;

    std::array<T, 3> slots{};
    uint8_t backIndex = 0;
    std::atomic<uint8_t> middle{1};
    uint8_t frontIndex = 2;

    static_assert (std::atomic<uint8_t>::is_always_lock_free);
};

} // namespace brio
