#pragma once

#include "osc/UsbLinkDelegate.h"
#include "osc/UsbLinkDelegateListener.h"

#include "foundation/tests/support/TestSupport.h"
#include "foundation/tests/support/FakeUsbmuxDaemon.h"
#include "foundation/tests/support/LogLines.h"

#include <juce_core/juce_core.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace osc_testing
{

using Bytes = std::vector<std::uint8_t>;

/** One channel frame as the peer reads it. */
struct LinkFrame
{
    std::uint32_t type = 0, tag = 0;
    Bytes payload;
};

/** Appends a big-endian 32-bit number. */
inline void appendBe32 (Bytes& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back (static_cast<std::uint8_t> (v >> shift));
}

/** Appends a little-endian 32-bit number. */
inline void appendLe32 (Bytes& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back (static_cast<std::uint8_t> (v >> shift));
}

/** A whole channel frame of version 1 (or another). */
inline Bytes channelFrame (std::uint32_t type, const Bytes& payload, std::uint32_t tag = 0,
                           std::uint32_t version = 1,
                           std::optional<std::uint32_t> announcedSize = std::nullopt)
{
    Bytes out;
    appendBe32 (out, version);
    appendBe32 (out, type);
    appendBe32 (out, tag);
    appendBe32 (out, announcedSize.value_or (static_cast<std::uint32_t> (payload.size())));
    out.insert (out.end(), payload.begin(), payload.end());
    return out;
}

/** The link's far end on one socket: reads its frames on a thread of its own and sends what it is told. */
class LinkPeer
{
public:
    explicit LinkPeer (int socket) : fd (socket)
    {
        reader = std::thread ([this] { read(); });
    }

    ~LinkPeer()
    {
        ::shutdown (fd, SHUT_RDWR);
        reader.join();
        ::close (fd);
    }

    bool send (const Bytes& bytes)
    {
        std::size_t done = 0;
        while (done < bytes.size())
        {
            const auto n = ::send (fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            done += static_cast<std::size_t> (n);
        }
        return true;
    }

    /** Ends the channel from the peer's side. */
    void close() { ::shutdown (fd, SHUT_RDWR); }

    /** Waits, running the message loop, until n frames arrived in all. Message thread. */
    bool waitForFrames (std::size_t n, std::chrono::milliseconds timeout = std::chrono::seconds (5))
    {
        return testing_support::waitUntil (
            [&]
            {
                std::lock_guard<std::mutex> g (lock);
                return frames.size() >= n;
            },
            timeout);
    }

    /** Waits, running the message loop, until the link ended the channel. Message thread. */
    bool waitForEnd (std::chrono::milliseconds timeout = std::chrono::seconds (5))
    {
        return testing_support::waitUntil ([&] { return hasEnded(); }, timeout);
    }

    std::vector<LinkFrame> takeFrames()
    {
        std::lock_guard<std::mutex> g (lock);
        return std::exchange (frames, {});
    }

    bool hasEnded()
    {
        std::lock_guard<std::mutex> g (lock);
        return ended;
    }

private:
    bool readFully (std::uint8_t* p, std::size_t size)
    {
        while (size > 0)
        {
            const auto n = ::recv (fd, p, size, 0);
            if (n <= 0)
                return false;
            p += n;
            size -= static_cast<std::size_t> (n);
        }
        return true;
    }

    void read()
    {
        for (;;)
        {
            std::uint8_t header[16];
            if (!readFully (header, sizeof header))
                break;
            LinkFrame frame;
            frame.type = UsbLinkChannel::readBigEndian32 (header + 4);
            frame.tag = UsbLinkChannel::readBigEndian32 (header + 8);
            frame.payload.resize (UsbLinkChannel::readBigEndian32 (header + 12));
            if (!frame.payload.empty() && !readFully (frame.payload.data(), frame.payload.size()))
                break;
            std::lock_guard<std::mutex> g (lock);
            frames.push_back (std::move (frame));
            changed.notify_all();
        }
        std::lock_guard<std::mutex> g (lock);
        ended = true;
        changed.notify_all();
    }

    const int fd;
    std::mutex lock;
    std::condition_variable changed;
    std::vector<LinkFrame> frames;
    bool ended = false;
    std::thread reader;
};

/** The peers that came so far, in order. */
class PeerList
{
public:
    /** Takes over the socket as the next peer. Any thread. */
    void add (int socket)
    {
        std::lock_guard<std::mutex> g (lock);
        peers.push_back (std::make_unique<LinkPeer> (socket));
    }

    /** Waits, running the message loop, until n connections came in all; the last one, or null at the
        deadline. Message thread. */
    LinkPeer* waitForPeer (std::size_t n = 1, std::chrono::milliseconds timeout = std::chrono::seconds (5))
    {
        if (!testing_support::waitUntil ([&] { return peerCount() >= n; }, timeout))
            return nullptr;
        std::lock_guard<std::mutex> g (lock);
        return peers[n - 1].get();
    }

    std::size_t peerCount()
    {
        std::lock_guard<std::mutex> g (lock);
        return peers.size();
    }

private:
    std::mutex lock;
    std::vector<std::unique_ptr<LinkPeer>> peers;
};

/** A listener on 127.0.0.1 at the link's port: each connection becomes a LinkPeer. */
class LoopbackPeerListener : public PeerList
{
public:
    explicit LoopbackPeerListener (int port)
    {
        listenFd = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt (listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = htons (static_cast<std::uint16_t> (port));
        where.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        listening = ::bind (listenFd, reinterpret_cast<sockaddr*> (&where), sizeof where) == 0 &&
                    ::listen (listenFd, 4) == 0;
        acceptor = std::thread (
            [this]
            {
                for (;;)
                {
                    const int fd = ::accept4 (listenFd, nullptr, nullptr, SOCK_CLOEXEC);
                    if (fd < 0)
                        return;
                    add (fd);
                }
            });
    }

    ~LoopbackPeerListener()
    {
        ::shutdown (listenFd, SHUT_RDWR);
        acceptor.join();
        ::close (listenFd);
    }

    bool isListening() const { return listening; }

private:
    int listenFd = -1;
    bool listening = false;
    std::thread acceptor;
};

/** A device behind the fake daemon whose "Connect" to the link's port becomes a LinkPeer. */
class DevicePeer : public PeerList
{
public:
    usbmux_testing::FakeUsbmuxDaemon::Connector connector()
    {
        return [this] (std::uint16_t port) -> usbmux_testing::FakeUsbmuxDaemon::TunnelHandler
        {
            if (port != UsbLinkDelegate::linkPort.load())
                return {};
            return [this] (int socket) { add (socket); };
        };
    }
};

/** Records what the link tells a listener. Message thread. */
struct LinkEvents : UsbLinkDelegateListener
{
    void dataReceived (const void* data, int size) override
    {
        const auto* p = static_cast<const std::uint8_t*> (data);
        received.emplace_back (p, p + size);
    }
    void connected() override { ++connections; }
    void disconnected() override { ++disconnections; }

    std::vector<Bytes> received;
    int connections = 0;
    int disconnections = 0;
};

/** A free TCP port of 127.0.0.1 at this moment. */
inline int freeLoopbackPort()
{
    const int s = ::socket (AF_INET, SOCK_STREAM, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    ::bind (s, reinterpret_cast<sockaddr*> (&where), sizeof where);
    socklen_t size = sizeof where;
    ::getsockname (s, reinterpret_cast<sockaddr*> (&where), &size);
    ::close (s);
    return ntohs (where.sin_port);
}

/** The fake device hub of the test program, set up before the link is first made: the link's port is a
    free one and attempts come every 100 ms. */
inline usbmux_testing::FakeUsbmuxDaemon& linkDaemon()
{
    static auto* daemon = []
    {
        UsbLinkDelegate::linkPort = freeLoopbackPort();
        UsbLinkDelegate::retryMilliseconds = 100;
        return new usbmux_testing::FakeUsbmuxDaemon();
    }();
    return *daemon;
}

} // namespace osc_testing
