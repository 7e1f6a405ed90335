/*
 * Opens a web stream that another thread can abort, sharing the stream pointer under a lock and
 * the cancel flag as an atomic.
 */
#include "foundation/vice/CancellableWebConnection.h"

namespace vice
{

bool CancellableWebConnection::open (const juce::URL& url, juce::int64 offset, int timeoutMs, int redirects,
                                     const juce::String& extraHeaders)
{
    auto fresh = std::make_unique<juce::WebInputStream> (url, false);
    fresh->withConnectionTimeout (timeoutMs).withNumRedirectsToFollow (redirects);

    if (extraHeaders.isNotEmpty())
        fresh->withExtraHeaders (extraHeaders);

    if (offset > 0)
        fresh->withExtraHeaders ("Range: bytes=" + juce::String (offset) + "-");

    {
        const juce::ScopedLock sl (lock);

        if (cancelled)
            return false;

        stream = std::move (fresh);
    }

    // Connecting blocks, so it runs outside the lock; otherwise cancel would wait for it instead
    // of interrupting it.
    return stream->connect (nullptr) && !cancelled;
}

void CancellableWebConnection::cancel()
{
    // Set before locking, so open either sees the flag or has already stored a stream to cancel
    // here.
    cancelled = true;
    const juce::ScopedLock sl (lock);

    if (stream != nullptr)
        stream->cancel();
}

void CancellableWebConnection::close()
{
    const juce::ScopedLock sl (lock);
    stream.reset();
}

} // namespace vice
