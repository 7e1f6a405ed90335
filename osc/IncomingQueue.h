#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

namespace osc
{

/** The one way incoming OSC (UDP datagrams, USB-link frames) reaches the message thread: calls wait in a
    bounded queue, and at most one message-thread message drains it at a time, so a flood from a peer
    grows neither the queue nor the message thread's own list. A call that finds the queue full is
    dropped and counted. */
class IncomingQueue
{
public:
    /** The most calls held at once. */
    static constexpr size_t capacity = 1024;

    /** The process's queue. Any thread. */
    static IncomingQueue& getInstance();

    /** Queues the call for the message thread; false, and counted as dropped, when the queue is full
        and the call may be dropped. A call that may not (the end of a channel, which its earlier frames
        must precede) is always queued. Any thread. */
    bool post (std::function<void()> call, bool mayDrop = true);

    /** The calls dropped so far. Any thread. */
    uint64_t getDropped() const;

    /** The messages posted to the message thread so far, each draining what is queued then. Any thread. */
    uint64_t getDrainsPosted() const;

    /** The calls waiting. Any thread. */
    size_t getNumWaiting() const;

private:
    void drain();

    mutable std::mutex lock;
    std::deque<std::function<void()>> waiting;
    bool drainPending = false;
    uint64_t dropped = 0;
    uint64_t drainsPosted = 0;
};

} // namespace osc
