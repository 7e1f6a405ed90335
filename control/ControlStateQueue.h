#pragma once

#include "control/ControlState.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace control
{

/** The queue between every thread that posts control states and the one thread that delivers them.

    Producers (any thread, the audio thread among them) claim a slot of a pre-allocated ring with one
    atomic operation and copy the state in: no lock, no wait, and no allocation unless the state carries a
    String value, whose text is copied. Every state is delivered once, in the order the producers claimed
    their slots; nothing is merged, coalesced or dropped.

    When the ring is full, nothing is lost: the state goes to an overflow list under a mutex (the only
    case in which a producer locks or allocates) and every later state follows it there. The consumer's
    next pass grows the ring once, to the power of two above the ring and the overflow together (up to
    maxCapacity), delivers the overflow in order until the list is empty, sends producers back to the ring
    at once, and logs how many states waited. A replaced ring stays allocated until the queue is destroyed:
    a producer that read the ring's address just before the swap may still touch it. */
class ControlStateQueue
{
public:
    /** The ring's size at construction. */
    static constexpr size_t initialCapacity = 8192;

    /** The ring grows no further than this; beyond it the overflow list keeps taking the excess. */
    static constexpr size_t maxCapacity = size_t (1) << 20;

    /** A ring of the capacity (rounded up to a power of two). Any thread. */
    explicit ControlStateQueue (size_t capacity = initialCapacity);
    ~ControlStateQueue();

    ControlStateQueue (const ControlStateQueue&) = delete;
    ControlStateQueue& operator= (const ControlStateQueue&) = delete;

    /** Appends a copy of the state. Any thread; lock-free and allocation-free while the ring has room
        (String values aside). */
    void push (const ControlState& state);

    /** Delivers the states posted before the call, in order, to deliver (on the calling thread), and
        returns how many it delivered; stops early when stop becomes true. States posted meanwhile wait for
        the next call. One consumer thread. */
    int deliverPending (const std::function<void (const ControlState&)>& deliver,
                        const std::atomic<bool>& stop);

    /** The ring's current size. Any thread. */
    size_t getCapacity() const noexcept;

    /** How many states went to the overflow list since construction. Any thread. */
    uint64_t getOverflowCount() const noexcept { return overflowCount.load (std::memory_order_relaxed); }

    /** The bytes held by the current ring and the replaced ones. Any thread. */
    size_t getRingMemory() const noexcept { return ringMemory.load (std::memory_order_relaxed); }

    /** Installs a function that push calls between reading the ring's address and announcing itself on
        that ring, so that a test can hold a producer there; null removes it. Before any push. */
    void setPushWindowHook (void (*hook) (void*), void* context) noexcept;

private:
    struct Ring;

    std::atomic<Ring*> ring;
    std::unique_ptr<Ring> ownedRing;                 // the consumer's, as ring
    std::vector<std::unique_ptr<Ring>> retiredRings; // the consumer's
    std::atomic<size_t> ringMemory{0};

    std::atomic<void (*) (void*)> pushWindowHook{nullptr};
    void* pushWindowContext = nullptr;

    std::atomic<bool> overflowing{false};
    std::mutex overflowMutex;
    std::deque<ControlState> overflowList;
    std::atomic<uint64_t> overflowCount{0};

    static std::unique_ptr<Ring> makeRing (size_t capacity);
    Ring* growRing (size_t needed);
    int deliverOverflow (std::deque<ControlState>& overflowed,
                         const std::function<void (const ControlState&)>& deliver,
                         const std::atomic<bool>& stop, size_t& waited);

    JUCE_LEAK_DETECTOR (ControlStateQueue)
};

} // namespace control
