/*
 * Keeps one file-local total; fetch_add makes each change indivisible, so concurrent additions and
 * subtractions are not lost.
 */
#include "audio/CachedByteCount.h"

#include <atomic>

namespace brio
{

namespace
{
    std::atomic<double> cachedByteTotal{0.0};
}

void CachedByteCount::add (double bytes) noexcept
{
    cachedByteTotal.fetch_add (bytes);
}

double CachedByteCount::get() noexcept
{
    return cachedByteTotal.load();
}

} // namespace brio
