/*
 * Carries OSC messages over TCP, framed with an eight-byte header of magic and payload length. A
 * listener thread accepts peers and hands them to the transport, which keeps one connection with
 * its own reader thread per accepted socket. Received messages go to the owner from the reader
 * thread, while a lost connection is passed to the message thread and deleted there. Sending
 * writes the same packet to every connection under connectionLock. Where both locks are needed,
 * connectionLock is taken before socketsLock; shutDownSockets takes only socketsLock, so it can
 * end a send that is waiting with connectionLock held.
 */
#include "osc/TransportTcp.h"

#include "osc/PacketCodec.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace osc
{

namespace
{

    void setSocketOptions (int handle)
    {
        const int on = 1;
        const int idleSeconds = 10;

        // Small messages leave at once instead of being gathered into larger segments.
        setsockopt (handle, IPPROTO_TCP, TCP_NODELAY, &on, sizeof (on));
        // Keep-alive probes start after 10 idle seconds, so a peer that vanished without closing
        // is noticed even when nothing is sent.
        setsockopt (handle, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof (on));
        setsockopt (handle, IPPROTO_TCP, TCP_KEEPIDLE, &idleSeconds, sizeof (idleSeconds));

        if (const int sendBuffer = TcpInterprocessConnection::sendBufferBytes.load(); sendBuffer > 0)
            setsockopt (handle, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof (sendBuffer));
    }

    // Assembles the value byte by byte, independent of the host's byte order and alignment: 2C 01
    // 00 00 gives 300.
    uint32_t readLittleEndian (const uint8_t* bytes)
    {
        return (uint32_t)bytes[0] | ((uint32_t)bytes[1] << 8) | ((uint32_t)bytes[2] << 16) |
               ((uint32_t)bytes[3] << 24);
    }

    void writeLittleEndian (uint8_t* bytes, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[i] = (uint8_t)(value >> (8 * i));
    }

} // namespace

//==============================================================================
class TcpInterprocessConnection::Reader : public juce::Thread
{
public:
    explicit Reader (TcpInterprocessConnection& c) : juce::Thread ("OSC::TcpConnection"), connection (c) {}
    ~Reader() override { stopThread (-1); }

    void run() override { connection.readFrames(); }

private:
    TcpInterprocessConnection& connection;
};

// The send timeout is read once here, so a later change of sendTimeoutMs reaches only new
// connections.
TcpInterprocessConnection::TcpInterprocessConnection (TransportTcp& owningTransport,
                                                      std::unique_ptr<juce::StreamingSocket> acceptedSocket)
    : transport (&owningTransport), socket (std::move (acceptedSocket)), sendTimeout (sendTimeoutMs.load())
{
    setSocketOptions (socket->getRawSocketHandle());
    // The reader is stored before its thread starts, because readFrames asks the member whether to
    // exit.
    reader = std::make_unique<Reader> (*this);
    reader->startThread();
}

TcpInterprocessConnection::~TcpInterprocessConnection()
{
    // The handle leaves the transport's list while the socket is still open; once closed, its
    // number could belong to another socket, which shutDownSockets would then shut.
    transport->forgetSocket (socket->getRawSocketHandle());
    // The exit flag comes first so the reader does not report this ending as a loss; the shutdown
    // then wakes it from a blocking read, without which the unlimited wait below might not end.
    reader->signalThreadShouldExit();
    ::shutdown (socket->getRawSocketHandle(), SHUT_RDWR);
    reader->stopThread (-1);
    // Cancelled only after the join, since the reader can trigger an update until its thread has
    // ended.
    cancelPendingUpdate();
    connected = false;
}

void TcpInterprocessConnection::readFrames()
{
    std::vector<uint8_t> payload;

    while (!reader->threadShouldExit())
    {
        uint8_t header[8];

        if (socket->read (header, 8, true) != 8)
            break;

        const auto length = (int32_t)readLittleEndian (header + 4);

        // A stream out of step or a frame too long to hold is a read error.
        if (readLittleEndian (header) != magic || length > maxPayload)
            break;

        // A frame without payload is skipped and the next header follows directly.
        if (length <= 0)
            continue;

        payload.resize ((size_t)length);

        if (socket->read (payload.data(), length, true) != length)
            break;

        auto packet = decodePacket (payload.data(), payload.size());

        // Runs on the reader thread. Deleting a connection joins this thread with connectionLock
        // held, so the owner's handler must not wait for that lock. Packets of another kind are
        // dropped.
        if (packet.kind == DecodedPacket::Kind::message && transport->owner != nullptr)
            transport->owner->messageReceived (*packet.message);
    }

    connected = false;

    if (!reader->threadShouldExit())
        triggerAsyncUpdate();
}

bool TcpInterprocessConnection::sendMessage (const juce::MemoryBlock& payload)
{
    if (!connected)
        return false;

    // Header and payload form one buffer: a 20-byte payload makes a 28-byte frame whose length
    // field says 20.
    std::vector<uint8_t> frame (8 + payload.getSize());
    writeLittleEndian (frame.data(), magic);
    writeLittleEndian (frame.data() + 4, (uint32_t)payload.getSize());
    std::memcpy (frame.data() + 8, payload.getData(), payload.getSize());

    // Held for the whole frame, so that two senders cannot interleave their bytes.
    const std::lock_guard held (writeLock);
    const auto handle = socket->getRawSocketHandle();
    // One deadline covers the whole frame, however many partial writes it takes. With a timeout of
    // 1000 ms and a buffer that fills after 400 ms, poll waits at most 600 ms.
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32)sendTimeout;
    size_t written = 0;

    while (written < frame.size())
    {
        auto sent =
            ::send (handle, frame.data() + written, frame.size() - written, MSG_NOSIGNAL | MSG_DONTWAIT);

        // A full send buffer is waited out in poll, which a shut-down socket ends at once.
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            const auto now = juce::Time::getMillisecondCounter();
            pollfd waiting{handle, POLLOUT, 0};
            ++sendsWaiting;
            const auto ready = now < deadline ? ::poll (&waiting, 1, (int)(deadline - now)) : 0;
            --sendsWaiting;

            // Readiness also covers an error or hang-up, which the next send call then reports. A
            // poll that timed out falls through to the failure branch with sent still negative.
            if (ready > 0 || (ready < 0 && errno == EINTR))
                continue;
        }

        if (sent <= 0)
        {
            ++sendsCutShort;
            // A frame cut short would put the peer's reading out of step for good: the connection ends
            // here, and its reader, seeing the end, reports the loss.
            connected = false;
            ::shutdown (socket->getRawSocketHandle(), SHUT_RDWR);
            return false;
        }

        written += (size_t)sent;
    }

    return true;
}

void TcpInterprocessConnection::handleAsyncUpdate()
{
    // The transport deletes this connection inside the call; nothing of it is touched afterwards.
    transport->connectionLost (this);
}

//==============================================================================
class TransportTcp::Listener : public juce::Thread
{
public:
    Listener (TransportTcp& t, std::unique_ptr<juce::StreamingSocket> s)
        : juce::Thread ("OSC::TcpListener"), transport (t), socket (std::move (s))
    {
    }

    ~Listener() override
    {
        // The thread is joined before the socket it polls is closed.
        stopThread (-1);
        socket->close();
    }

    void run() override
    {
        while (!threadShouldExit())
        {
            // The wait is cut into 100 ms slices so that a request to exit is noticed without a
            // peer arriving.
            if (socket->waitUntilReady (true, 100) != 1 || threadShouldExit())
                continue;

            if (std::unique_ptr<juce::StreamingSocket> peer{socket->waitForNextConnection()})
                transport.accept (std::move (peer));
        }
    }

private:
    TransportTcp& transport;
    std::unique_ptr<juce::StreamingSocket> socket;
};

TransportTcp::TransportTcp (TransportReceiverOwner& receiverOwner, const juce::String& clientHost)
    : owner (&receiverOwner), host (clientHost)
{
}

TransportTcp::~TransportTcp()
{
    // The listener goes first, so no new connection can be added while the list is cleared.
    listener.reset();
    listening = false;

    const std::lock_guard held (connectionLock);
    connections.clear();
}

// There is nothing to aim: the peer connects to the listener, and messages go out over the
// accepted connections.
bool TransportTcp::connect (const juce::String&, int)
{
    return true;
}

bool TransportTcp::connect (int port)
{
    // The old listener releases its port before the new one binds, which matters when both use the
    // same port.
    listener.reset();

    auto socket = std::make_unique<juce::StreamingSocket>();
    listening = socket->createListener (port);

    if (listening)
    {
        listener = std::make_unique<Listener> (*this, std::move (socket));
        listener->startThread();
    }

    return listening;
}

// Ends only the accepting; connections already made stay open and can still send.
bool TransportTcp::disconnectReceiver()
{
    listener.reset();
    listening = false;
    return true;
}

bool TransportTcp::isReceiverConnected()
{
    const std::lock_guard held (connectionLock);
    return listening && !connections.isEmpty();
}

int TransportTcp::getNumConnections()
{
    const std::lock_guard held (connectionLock);
    return connections.size();
}

bool TransportTcp::send (const juce::OSCMessage& message)
{
    const std::lock_guard held (connectionLock);

    if (connections.isEmpty())
        return false;

    const auto packet = encodePacket (message);
    auto anySent = false;

    // sendMessage stands left of the || so that one success does not skip the remaining
    // connections.
    for (auto* connection : connections)
        anySent = connection->sendMessage (packet) || anySent;

    return anySent;
}

void TransportTcp::accept (std::unique_ptr<juce::StreamingSocket> socket)
{
    // Only the client's own host is served; any other peer is closed unheard.
    if (socket->getHostName() != host)
        return;

    const std::lock_guard held (connectionLock);
    auto* connection = connections.add (new TcpInterprocessConnection (*this, std::move (socket)));
    const std::lock_guard socketsHeld (socketsLock);
    socketHandles.push_back (connection->getSocketHandle());

    // A peer accepted after shutDownSockets ran missed its loop, so it is shut here; its reader
    // then sees the end and reports the loss.
    if (socketsShut)
        ::shutdown (connection->getSocketHandle(), SHUT_RDWR);
}

void TransportTcp::shutDownSockets()
{
    const std::lock_guard held (socketsLock);
    socketsShut = true;

    for (const auto handle : socketHandles)
        ::shutdown (handle, SHUT_RDWR);
}

void TransportTcp::forgetSocket (int handle)
{
    const std::lock_guard held (socketsLock);
    std::erase (socketHandles, handle);
}

void TransportTcp::connectionLost (TcpInterprocessConnection* connection)
{
    auto* receiverOwner = owner;
    TransportReceiver* receiver = this;

    {
        // The lock is released before the owner is told, so the owner can call methods of this
        // transport that take it.
        const std::lock_guard held (connectionLock);
        connections.removeObject (connection);
    }

    receiverOwner->connectionLost (receiver);
}

} // namespace osc
