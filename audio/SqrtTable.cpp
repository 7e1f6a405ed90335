/*
 * Keeps one process-wide table of square roots alive by counting its users under a mutex, while
 * lookups read the table pointer atomically without the lock. A lookup must fall between an
 * acquire and its matching release, because the last release frees the memory.
 */
#include "audio/SqrtTable.h"

#include "dsp/VectorKernels.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace bpm_analysis
{
namespace
{

    std::mutex tableLock;
    int users = 0;
    std::atomic<float*> table{nullptr};

} // namespace

void acquireSqrtTable()
{
    const std::lock_guard<std::mutex> hold (tableLock);

    if (table.load (std::memory_order_relaxed) == nullptr)
    {
        float* entries = brx::allocate32f (kSqrtTableSize);
        if (entries == nullptr)
            return; // without a table every square root goes to sqrtf

        for (int k = 0; k < kSqrtTableSize; ++k)
            entries[k] = std::sqrt (static_cast<float> (k) / 4000.0f);

        // Published only once filled: the release store pairs with the acquire loads, so a reader
        // that sees the pointer sees the entries too.
        table.store (entries, std::memory_order_release);
    }

    ++users;
}

void releaseSqrtTable()
{
    const std::lock_guard<std::mutex> hold (tableLock);

    if (users == 0 || --users > 0)
        return;

    brx::free (table.exchange (nullptr, std::memory_order_acq_rel));
}

const float* getSqrtTable() noexcept
{
    return table.load (std::memory_order_acquire);
}

float tableSqrt (float v) noexcept
{
    const float* entries = table.load (std::memory_order_acquire);

    // For example, v = 2.0 reads entry 8000, which holds √(8000 / 4000).
    if (entries != nullptr && v >= 0.0f && v < 50.0f)
        return entries[std::min (static_cast<int> (v * 4000.0f), kSqrtTableSize - 1)];

    return std::sqrt (v);
}

} // namespace bpm_analysis
