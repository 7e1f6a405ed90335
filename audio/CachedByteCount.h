#pragma once

namespace brio
{

/** The process-wide count of bytes held by live cached and sample-memory readers (channels × length × 2
    each), which the reader factory consults before it chooses to cache a file. Kept atomic: readers come
    and go on several threads. */
struct CachedByteCount
{
    /** Adds (or, negative, subtracts) bytes. Any thread. */
    static void add (double bytes) noexcept;

    /** The current count. Any thread. */
    static double get() noexcept;
};

} // namespace brio
