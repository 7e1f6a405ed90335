#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

namespace task
{

/** A flag that any thread may raise, the audio thread included, and whose handler runs on the message
    thread. Raising is two atomic stores: no lock, no allocation, no message posted. A process-wide timer
    on the message thread looks at the raised flags every kPollMilliseconds and runs each handler once per
    burst of raises; a poll with nothing raised since the last one looks at no flag, so that an idle
    program's poll touches none of them. Used where a real-time thread must tell the message thread
    something (a posted message may take a lock and write to a socket). */
class MessageThreadFlag
{
public:
    /** How often the message thread looks at raised flags. */
    static constexpr int kPollMilliseconds = 10;

    /** A lowered flag whose handler is run on the message thread after each raise. Message thread. */
    explicit MessageThreadFlag (std::function<void()> handler);

    /** After this returns the handler never runs again. Message thread. */
    ~MessageThreadFlag();

    MessageThreadFlag (const MessageThreadFlag&) = delete;
    MessageThreadFlag& operator= (const MessageThreadFlag&) = delete;

    /** Asks for one run of the handler on the message thread. Any thread; lock-free, allocates nothing. */
    void raise() noexcept
    {
        raised.store (true, std::memory_order_release);
        anyRaised.store (true, std::memory_order_release);
    }

    /** True between a raise and the run of the handler. Any thread. */
    bool isRaised() const noexcept { return raised.load (std::memory_order_acquire); }

    /** Lowers the flag and runs the handler now when it was raised. Message thread. */
    void deliverNow();

    /** Runs now what the next poll would: the handler of every raised flag. Message thread. */
    static void deliverAllNow();

private:
    class Poller;

    std::function<void()> handler;
    std::atomic<bool> raised{false};

    // Set after every raise, taken by the poll before it looks at the flags.
    static inline std::atomic<bool> anyRaised{false};
};

} // namespace task
