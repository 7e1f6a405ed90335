#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

namespace vice
{

/** One GET connection at a time, optionally from a byte offset ("Range: bytes=N-"), that another thread
    can cancel at any moment: while it connects, while a read waits, or before it is opened (it then
    never opens). The connection is used from one thread; `cancel` from any. */
class CancellableWebConnection
{
public:
    /** Connects to the address, following at most `redirects` redirects, with the extra header lines;
        false when cancelled or the connection fails. Replaces an earlier connection. The using thread. */
    bool open (const juce::URL& url, juce::int64 offset, int timeoutMs, int redirects,
               const juce::String& extraHeaders = {});

    /** Ends the connection under way and every later `open`, until `rearm`. Any thread. */
    void cancel();

    /** Lets `open` connect again after a cancel. The using thread. */
    void rearm() noexcept { cancelled = false; }

    /** True once cancelled. Any thread. */
    bool isCancelled() const noexcept { return cancelled.load(); }

    /** Closes the connection. The using thread. */
    void close();

    /** The connection, or null. The using thread. */
    juce::WebInputStream* get() const noexcept { return stream.get(); }

    juce::WebInputStream* operator->() const noexcept { return stream.get(); }

private:
    juce::CriticalSection lock;
    std::unique_ptr<juce::WebInputStream> stream;
    std::atomic<bool> cancelled{false};
};

} // namespace vice
