#pragma once

// A loopback HTTP server that misbehaves on purpose: it stalls after its headers, trickles a long body,
// stops reading an upload or reads one slowly, and notes whether the client hung up while it was still at it.

#include "sharing/WebRequests.h"

#include "foundation/tests/support/HangGuard.h"
#include "foundation/tests/support/LoopbackHttpServer.h"
#include "foundation/tests/support/TestSupport.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include <poll.h>
#include <sys/socket.h>

namespace sharing_stalling
{

/** One connection at a time on an ephemeral 127.0.0.1 port; every wait ends by itself (20 s at most, scaled
    by the time factor, so that a slow client still meets it) and with the object. */
class StallingServer : private juce::Thread
{
public:
    enum class Mode
    {
        stallAfterHeaders, // a 200 with a length of 1000, then nothing
        trickle,           // a 200 with a length of 100000, then a byte every 10 ms
        stallUpload,       // reads the request's head, then nothing more until released
        readSlowly         // reads the request's body steadily, 512 bytes each 10 ms, then answers "ok"
    };

    explicit StallingServer (Mode stallingMode) : juce::Thread ("StallingServer"), mode (stallingMode)
    {
        std::signal (SIGPIPE, SIG_IGN);
        if (listener.createListener (0, "127.0.0.1"))
        {
            // A small receive buffer makes a stalled upload fill up after a few bytes.
            const int small = 4096;
            ::setsockopt (listener.getRawSocketHandle(), SOL_SOCKET, SO_RCVBUF, &small, sizeof (small));
            startThread();
        }
    }

    ~StallingServer() override
    {
        signalThreadShouldExit();
        listener.close();
        stopThread ((int)testing_support::scaledDeadline (std::chrono::seconds (30)).count());
    }

    juce::URL url (const juce::String& path) const
    {
        return juce::URL ("http://127.0.0.1:" + juce::String (listener.getBoundPort()) + "/" + path);
    }

    bool isRunning() const { return listener.getBoundPort() > 0 && isThreadRunning(); }

    /** True once a request's head has come in and the misbehaviour has begun. Any thread. */
    bool isStalling() const { return stalling.load(); }
    /** Ends the stall once the client is done: a stalled upload is then read on to learn whether the
        client hung up. Any thread. */
    void release() { released = true; }
    /** True when the client closed its connection while the server still stalled or sent. Any thread. */
    bool sawCloseWhileStalling() const { return closedWhileStalling.load(); }
    /** How long reading the last body slowly took, in milliseconds; 0 until one was read whole. Any thread.
     */
    juce::uint32 getSlowReadMilliseconds() const { return slowReadMilliseconds.load(); }

private:
    /** A wait for the client's next step, scaled by the time factor. */
    static juce::uint32 waitMs (int milliseconds)
    {
        return (juce::uint32)testing_support::scaledDeadline (std::chrono::milliseconds (milliseconds))
            .count();
    }

    void run() override
    {
        while (!threadShouldExit())
        {
            if (listener.waitUntilReady (true, 50) != 1)
                continue;
            const std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());
            if (client != nullptr)
                serve (*client);
        }
    }

    /** Whether the peer has hung up, unread bytes or not. */
    static bool peerClosed (juce::StreamingSocket& client, int waitMs)
    {
        pollfd watched{client.getRawSocketHandle(), POLLRDHUP, 0};
        return ::poll (&watched, 1, waitMs) > 0 && (watched.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
    }

    void serve (juce::StreamingSocket& client)
    {
        juce::MemoryOutputStream head;
        if (!testing_support::readRequestHead (client, head))
            return;
        if (mode == Mode::readSlowly)
        {
            readSlowlyAndAnswer (client, announcedLength (head.toString()));
            return;
        }

        const auto length = mode == Mode::trickle ? 100000 : 1000;
        const juce::String answer =
            "HTTP/1.1 200 OK\r\nContent-Length: " + juce::String (length) + "\r\nConnection: close\r\n\r\n";
        if (mode != Mode::stallUpload && client.write (answer.toRawUTF8(), (int)answer.length()) <= 0)
            return;

        stalling = true;
        int sent = 0;
        const auto deadline = juce::Time::getMillisecondCounter() + waitMs (20000);
        while (!threadShouldExit() && !released && juce::Time::getMillisecondCounter() < deadline &&
               sent < length)
        {
            if (peerClosed (client, 10))
            {
                closedWhileStalling = true;
                break;
            }
            if (mode == Mode::trickle && client.write ("x", 1) == 1)
                ++sent;
        }
        // A release comes once the client is done: its hang-up is already on its way.
        if (released && !closedWhileStalling)
            closedWhileStalling = mode == Mode::stallUpload ? endsBeforeItsBody (client, head.toString())
                                                            : peerClosed (client, (int)waitMs (5000));
        stalling = false;
    }

    static juce::int64 announcedLength (const juce::String& head)
    {
        return head.fromFirstOccurrenceOf ("Content-length:", false, true)
            .upToFirstOccurrenceOf ("\r\n", false, false)
            .trim()
            .getLargeIntValue();
    }

    /** Reads the body at a steady pace, far above any low-speed limit, and answers once it came whole. */
    void readSlowlyAndAnswer (juce::StreamingSocket& client, juce::int64 announced)
    {
        const auto start = juce::Time::getMillisecondCounter();
        juce::int64 received = 0;
        char piece[512];
        while (!threadShouldExit() && received < announced)
        {
            if (client.waitUntilReady (true, (int)waitMs (5000)) != 1)
                return;
            const auto got = client.read (
                piece, (int)juce::jmin ((juce::int64)sizeof (piece), announced - received), false);
            if (got <= 0)
            {
                closedWhileStalling = true;
                return;
            }
            received += got;
            juce::Thread::sleep (10);
        }
        slowReadMilliseconds = juce::jmax ((juce::uint32)1, juce::Time::getMillisecondCounter() - start);
        const juce::String answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        client.write (answer.toRawUTF8(), (int)answer.length());
    }

    /** Reads what the client sent meanwhile: a closed connection's end comes after the bytes it had
        queued, so an end before the whole announced body means the client hung up during the stall. */
    bool endsBeforeItsBody (juce::StreamingSocket& client, const juce::String& head)
    {
        const auto announced = announcedLength (head);
        juce::int64 received = 0;
        char scrap[65536];
        const auto deadline = juce::Time::getMillisecondCounter() + waitMs (20000);
        while (!threadShouldExit() && received < announced && juce::Time::getMillisecondCounter() < deadline)
        {
            if (client.waitUntilReady (true, 100) != 1)
                continue;
            const auto got = client.read (scrap, (int)sizeof (scrap), false);
            if (got <= 0)
                return true;
            received += got;
        }
        return false;
    }

    const Mode mode;
    juce::StreamingSocket listener;
    std::atomic<bool> stalling{false}, closedWhileStalling{false}, released{false};
    std::atomic<juce::uint32> slowReadMilliseconds{0};
};

/** The request limits for the scope, the previous ones back after it. Main thread. */
class ScopedRequestLimits
{
public:
    explicit ScopedRequestLimits (const remote_media::RequestLimits& limits)
        : previous (remote_media::getRequestLimits())
    {
        remote_media::setRequestLimits (limits);
    }
    ~ScopedRequestLimits() { remote_media::setRequestLimits (previous); }
    ScopedRequestLimits (const ScopedRequestLimits&) = delete;
    ScopedRequestLimits& operator= (const ScopedRequestLimits&) = delete;

private:
    remote_media::RequestLimits previous;
};

using testing_support::HangGuard;

} // namespace sharing_stalling
