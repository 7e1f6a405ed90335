/*
 * Plays the tablet's end of a tunnel: the connector hands a socket to takeTunnel, which sends the
 * opening bytes and starts a reader thread that cuts the stream into recorded frames. The
 * lifecycle mutex keeps the taking and ending of tunnels apart, while lock guards the state shared
 * by the reader, the senders and the waiting test. Where both are needed, lifecycle is taken
 * first. A new tunnel ends the one before it, but the connection count and the recorded frames
 * carry on.
 */
#include "midi/kez/tests/support/FakeTablet.h"

#include "foundation/sys/SocketWrites.h"

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace usbmux_testing
{

FakeTablet::FakeTablet (std::optional<std::string> tabletName) : name (std::move (tabletName)) {}

FakeTablet::~FakeTablet()
{
    endTunnel();
}

FakeUsbmuxDaemon::Connector FakeTablet::connector()
{
    // Both lambdas hold a bare pointer to this tablet, so it must outlive their last call.
    return [this] (std::uint16_t port) -> FakeUsbmuxDaemon::TunnelHandler
    {
        if (port != kez_frames::tabletPort)
            return {};
        return [this] (int socket) { takeTunnel (socket); };
    };
}

void FakeTablet::setFirstBytes (std::vector<std::uint8_t> bytes)
{
    std::lock_guard<std::mutex> g (lock);
    firstBytes = std::move (bytes);
}

void FakeTablet::takeTunnel (int socket)
{
    std::lock_guard<std::mutex> serial (lifecycle);
    // The old reader must be joined before a new thread is assigned to the member: assigning over
    // a joinable std::thread ends the program.
    endTunnelLocked();
    std::vector<std::uint8_t> first;
    {
        std::lock_guard<std::mutex> g (lock);
        tunnel = socket;
        open = true;
        ++connections;
        // Bytes that were set win over the name even when the vector is empty, in which case
        // nothing is sent.
        if (firstBytes)
            first = *firstBytes;
        else if (name)
            first = kez_frames::Writer (kez_frames::Kind::hello).text (*name).finish();
    }
    // Called after the inner block has released the lock, because sendRaw takes that same
    // non-recursive mutex.
    if (!first.empty())
        sendRaw (first);
    reader = std::thread ([this, socket] { read (socket); });
    changed.notify_all();
}

void FakeTablet::read (int socket)
{
    kez_frames::Assembler assembler;
    std::uint8_t buffer[65536];
    for (;;)
    {
        const auto n = ::recv (socket, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        assembler.append (buffer, static_cast<std::size_t> (n));
        kez_frames::Frame frame;
        kez_frames::Assembler::Result result;
        std::lock_guard<std::mutex> g (lock);
        // One read may carry several frames or just part of one, so frames are drawn until none is
        // complete; the assembler lives across reads to join the parts.
        while ((result = assembler.next (frame)) == kez_frames::Assembler::Result::frame)
            received.push_back (frame);
        badLength = badLength || result == kez_frames::Assembler::Result::badLength;
        changed.notify_all();
    }
    std::lock_guard<std::mutex> g (lock);
    if (tunnel == socket)
        open = false;
    changed.notify_all();
}

void FakeTablet::endTunnel()
{
    std::lock_guard<std::mutex> serial (lifecycle);
    endTunnelLocked();
}

void FakeTablet::endTunnelLocked()
{
    int socket = -1;
    {
        std::lock_guard<std::mutex> g (lock);
        socket = tunnel;
    }
    // The shutdown wakes a reader blocked in recv. The join runs without the lock, which the
    // reader needs for its last step, and the close comes after it, so the descriptor number
    // cannot be reused while the reader still uses it.
    if (socket >= 0)
        ::shutdown (socket, SHUT_RDWR);
    if (reader.joinable())
        reader.join();
    std::lock_guard<std::mutex> g (lock);
    if (tunnel >= 0)
        ::close (tunnel);
    tunnel = -1;
    open = false;
    changed.notify_all();
}

bool FakeTablet::send (const kez_frames::Frame& frame)
{
    kez_frames::Writer w (frame.kind);
    w.raw (frame.payload.data(), frame.payload.size());
    return sendRaw (w.finish());
}

bool FakeTablet::sendMidi (const std::vector<std::uint8_t>& bytes)
{
    return send ({kez_frames::Kind::midi, bytes});
}

bool FakeTablet::sendRaw (const std::vector<std::uint8_t>& bytes)
{
    std::lock_guard<std::mutex> g (lock);
    // The lock is held for the whole send, so bytes from two threads do not mix and the descriptor
    // is not closed midway.
    return tunnel >= 0 && open && sys::sendWhole (tunnel, bytes.data(), bytes.size());
}

bool FakeTablet::sendAndFinish (const std::vector<std::uint8_t>& bytes)
{
    // Sent and ended under one hold of the lock, so both reach the same tunnel: the library may close it on
    // a length it cannot follow and be connected again before the end is sent, and the next tunnel would
    // then be ended in its place.
    std::lock_guard<std::mutex> g (lock);
    if (tunnel < 0)
        return false;
    const bool sent = open && sys::sendWhole (tunnel, bytes.data(), bytes.size());
    ::shutdown (tunnel, SHUT_WR);
    return sent;
}

void FakeTablet::stopReading()
{
    std::lock_guard<std::mutex> g (lock);
    // The reader then meets the end of the stream and clears open, so later sends from the tablet
    // return false although the descriptor is still held.
    if (tunnel >= 0)
        ::shutdown (tunnel, SHUT_RD);
}

void FakeTablet::close()
{
    endTunnel();
}

bool FakeTablet::waitForFrames (std::size_t n, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> g (lock);
    // Counts the current record, so the number starts again from zero after clearFrames.
    return changed.wait_for (g, timeout, [this, n] { return received.size() >= n; });
}

bool FakeTablet::waitForConnections (int n, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> g (lock);
    return changed.wait_for (g, timeout, [this, n] { return connections >= n; });
}

bool FakeTablet::waitForClosed (std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> g (lock);
    // Also true at once when no tunnel has been opened yet, since open starts as false.
    return changed.wait_for (g, timeout, [this] { return !open; });
}

std::vector<kez_frames::Frame> FakeTablet::frames()
{
    std::lock_guard<std::mutex> g (lock);
    return received;
}

bool FakeTablet::sawBadLength()
{
    std::lock_guard<std::mutex> g (lock);
    return badLength;
}

void FakeTablet::clearFrames()
{
    std::lock_guard<std::mutex> g (lock);
    received.clear();
}

} // namespace usbmux_testing
