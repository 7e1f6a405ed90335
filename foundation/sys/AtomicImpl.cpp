/*
 * Routes atomic operations on plain integers, floats and pointers through one heap-allocated table
 * object. The free functions forward to that table by virtual call, and the table wraps each
 * location in a std::atomic_ref for the length of one operation. createAtomicImpl has to run
 * before the first forwarder call and deleteAtomicImpl after the last, as the forwarders do not
 * test for null. Each location must be aligned as std::atomic_ref requires for its type.
 */
#include "foundation/sys/AtomicImpl.h"

#include <atomic>
#include <bit>

namespace sys
{
namespace
{
    // A plain pointer, not an atomic one: set it before other threads use the forwarders, and
    // clear it once they have stopped.
    AtomicImpl* tableInstance = nullptr;

    // Returns the value found, whether or not the swap happened; the caller compares it with what
    // it expected. With 5 stored, expecting 5 and writing 9 returns 5 and stores 9; expecting 4
    // returns 5 and stores nothing.
    template <typename Int>
    Int casBits (Int* location, Int expected, Int newValue) noexcept
    {
        std::atomic_ref<Int> ref (*location);
        // The strong form never fails spuriously, so getting the expected value back does prove
        // that the new one was stored.
        ref.compare_exchange_strong (expected, newValue, std::memory_order_acq_rel, std::memory_order_acquire);
        return expected; // the value found, as compare_exchange writes it back on failure
    }
} // namespace

int32_t AtomicImplFrom_10_5::increment32 (int32_t* location) noexcept
{
    // fetch_add answers the old value, so 1 is added to return the new one: a count of 1 gives 2.
    return std::atomic_ref<int32_t> (*location).fetch_add (1, std::memory_order_acq_rel) + 1;
}

int64_t AtomicImplFrom_10_5::increment64 (int64_t* location) noexcept
{
    return std::atomic_ref<int64_t> (*location).fetch_add (1, std::memory_order_acq_rel) + 1;
}

int32_t AtomicImplFrom_10_5::decrement32 (int32_t* location) noexcept
{
    // Returns the new count, so of several threads counting down to 0 exactly one sees the 0.
    // Acquire-release ordering lets that thread see what the others wrote before their decrements.
    return std::atomic_ref<int32_t> (*location).fetch_sub (1, std::memory_order_acq_rel) - 1;
}

int64_t AtomicImplFrom_10_5::decrement64 (int64_t* location) noexcept
{
    return std::atomic_ref<int64_t> (*location).fetch_sub (1, std::memory_order_acq_rel) - 1;
}

int32_t AtomicImplFrom_10_5::exchange32 (int32_t* location, int32_t newValue) noexcept
{
    return std::atomic_ref<int32_t> (*location).exchange (newValue, std::memory_order_acq_rel);
}

int64_t AtomicImplFrom_10_5::exchange64 (int64_t* location, int64_t newValue) noexcept
{
    return std::atomic_ref<int64_t> (*location).exchange (newValue, std::memory_order_acq_rel);
}

float AtomicImplFrom_10_5::exchangeFloat (float* location, float newValue) noexcept
{
    auto* bits = reinterpret_cast<uint32_t*> (location);
    // The bits are swapped unchanged, without any numeric conversion, so a not-a-number keeps its
    // payload.
    return std::bit_cast<float> (
        std::atomic_ref<uint32_t> (*bits).exchange (std::bit_cast<uint32_t> (newValue), std::memory_order_acq_rel));
}

double AtomicImplFrom_10_5::exchangeDouble (double* location, double newValue) noexcept
{
    auto* bits = reinterpret_cast<uint64_t*> (location);
    return std::bit_cast<double> (
        std::atomic_ref<uint64_t> (*bits).exchange (std::bit_cast<uint64_t> (newValue), std::memory_order_acq_rel));
}

void* AtomicImplFrom_10_5::exchangePointer (void** location, void* newValue) noexcept
{
    return std::atomic_ref<void*> (*location).exchange (newValue, std::memory_order_acq_rel);
}

int32_t AtomicImplFrom_10_5::compareAndSwap32 (int32_t* location, int32_t expected, int32_t newValue) noexcept
{
    return casBits (location, expected, newValue);
}

int64_t AtomicImplFrom_10_5::compareAndSwap64 (int64_t* location, int64_t expected, int64_t newValue) noexcept
{
    return casBits (location, expected, newValue);
}

// Equality here is equality of bits: 0.0f does not match a stored -0.0f, though the two compare
// equal as floats, while a not-a-number matches the same bit pattern.
float AtomicImplFrom_10_5::compareAndSwapFloat (float* location, float expected, float newValue) noexcept
{
    return std::bit_cast<float> (casBits (reinterpret_cast<uint32_t*> (location), std::bit_cast<uint32_t> (expected),
                                          std::bit_cast<uint32_t> (newValue)));
}

double AtomicImplFrom_10_5::compareAndSwapDouble (double* location, double expected, double newValue) noexcept
{
    return std::bit_cast<double> (casBits (reinterpret_cast<uint64_t*> (location), std::bit_cast<uint64_t> (expected),
                                           std::bit_cast<uint64_t> (newValue)));
}

void createAtomicImpl()
{
    // A second call while a table exists keeps that table.
    if (tableInstance == nullptr)
        tableInstance = new AtomicImplFrom_10_5();
}

void deleteAtomicImpl()
{
    // The cast holds because createAtomicImpl stores no other type; change the two together.
    // Without a table this deletes null, which does nothing, and the reset lets a later
    // createAtomicImpl build a new one.
    delete static_cast<AtomicImplFrom_10_5*> (tableInstance);
    tableInstance = nullptr;
}

AtomicImpl* getAtomicImpl() noexcept { return tableInstance; }

// clang-format off
int32_t atomicIncrement32 (int32_t* l) noexcept { return tableInstance->increment32 (l); }
int64_t atomicIncrement64 (int64_t* l) noexcept { return tableInstance->increment64 (l); }
int32_t atomicDecrement32 (int32_t* l) noexcept { return tableInstance->decrement32 (l); }
int64_t atomicDecrement64 (int64_t* l) noexcept { return tableInstance->decrement64 (l); }
int32_t atomicExchange32 (int32_t* l, int32_t v) noexcept { return tableInstance->exchange32 (l, v); }
int64_t atomicExchange64 (int64_t* l, int64_t v) noexcept { return tableInstance->exchange64 (l, v); }
float atomicExchangeFloat (float* l, float v) noexcept { return tableInstance->exchangeFloat (l, v); }
double atomicExchangeDouble (double* l, double v) noexcept { return tableInstance->exchangeDouble (l, v); }
void* atomicExchangePointer (void** l, void* v) noexcept { return tableInstance->exchangePointer (l, v); }
int32_t atomicCompareAndSwap32 (int32_t* l, int32_t e, int32_t v) noexcept { return tableInstance->compareAndSwap32 (l, e, v); }
int64_t atomicCompareAndSwap64 (int64_t* l, int64_t e, int64_t v) noexcept { return tableInstance->compareAndSwap64 (l, e, v); }
float atomicCompareAndSwapFloat (float* l, float e, float v) noexcept { return tableInstance->compareAndSwapFloat (l, e, v); }
double atomicCompareAndSwapDouble (double* l, double e, double v) noexcept { return tableInstance->compareAndSwapDouble (l, e, v); }
// clang-format on

} // namespace sys
