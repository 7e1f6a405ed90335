#pragma once

#include "osc/Transport.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace osc
{

class TransportTcp;

/** One TCP peer of a client's TCP transport. Its own thread reads frames (magic 0xF2B49E2C, then the
    payload length, both little-endian, then one OSC packet) and hands decoded messages to the
    transport's owner; a lost peer is reported on the message thread. */
class TcpInterprocessConnection : public juce::AsyncUpdater
{
public:
    /** The frame's magic number. */
    static constexpr uint32_t magic = 0xF2B49E2C;

    /** The largest payload read; a longer frame ends the connection. */
    static constexpr int maxPayload = 1 << 20;

    /** How long one send may wait for a peer that does not read (milliseconds), for the connections
        accepted afterwards. Any thread. */
    static inline std::atomic<int> sendTimeoutMs{10000};

    /** The send buffer of the connections accepted afterwards (bytes; 0: the system's own, which grows
        as needed). Any thread. */
    static inline std::atomic<int> sendBufferBytes{0};

    /** The sends of every connection now waiting for their peer to take bytes. Any thread. */
    static inline std::atomic<int> sendsWaiting{0};

    /** The sends of every connection that failed or were cut short, each ending its connection. Any
        thread. */
    static inline std::atomic<int> sendsCutShort{0};

    /** Takes over an accepted socket, sets its options and starts reading. The accept thread. */
    TcpInterprocessConnection (TransportTcp& transport, std::unique_ptr<juce::StreamingSocket> socket);

    /** Closes the socket, stops reading and cancels a pending lost report. The message thread or the
        transport's owner's thread. */
    ~TcpInterprocessConnection() override;

    /** Writes one frame with the payload; false when it did not all leave within the send time-out or
        the socket was shut meanwhile, which ends the connection (a frame cut short would leave the peer
        out of step). The server thread. */
    bool sendMessage (const juce::MemoryBlock& payload);

    /** Whether the peer is still there. Any thread. */
    bool isConnected() const noexcept { return connected; }

    /** The socket, for TransportTcp::shutDownSockets. Any thread while the connection lives. */
    int getSocketHandle() const { return socket->getRawSocketHandle(); }

    /** Reports the loss to the transport. Message thread. */
    void handleAsyncUpdate() override;

private:
    class Reader;

    TransportTcp* transport;
    std::unique_ptr<juce::StreamingSocket> socket;
    const int sendTimeout;
    std::mutex writeLock;
    std::atomic<bool> connected{true};
    std::unique_ptr<Reader> reader;

    void readFrames();

    JUCE_DECLARE_NON_COPYABLE (TcpInterprocessConnection)
};

namespace detail
{
    // The two sides of one transport object ask different things under the same names; these give each
    // side's question a name of its own.
    class TcpSendingSide : public TransportSender
    {
    public:
        bool disconnect() final { return disconnectSender(); }
        bool isConnected() final { return isSenderConnected(); }
        virtual bool disconnectSender() = 0;
        virtual bool isSenderConnected() = 0;
    };

    class TcpReceivingSide : public TransportReceiver
    {
    public:
        bool disconnect() final { return disconnectReceiver(); }
        bool isConnected() final { return isReceiverConnected(); }
        virtual bool disconnectReceiver() = 0;
        virtual bool isReceiverConnected() = 0;
    };
} // namespace detail

/** A client's TCP transport: listens on a local port and serves every peer of the client's host that
    connects, sending each message to all of them. Peers of other hosts are closed at once. */
class TransportTcp : public detail::TcpSendingSide, public detail::TcpReceivingSide
{
public:
    /** A transport for the client at host (dotted IPv4), reporting to owner. Any thread. */
    TransportTcp (TransportReceiverOwner& owner, const juce::String& host);

    /** Stops listening and deletes every connection. The owner's thread. */
    ~TransportTcp() override;

    /** Nothing to do: the peers connect to us. */
    bool connect (const juce::String& host, int port) override;

    /** Listens on the port, any local address; false when it cannot. The server's threads. */
    bool connect (int port) override;

    /** Sender: nothing to do. */
    bool disconnectSender() override { return true; }

    /** Receiver: stops listening; connections already made stay open. The server's threads. */
    bool disconnectReceiver() override;

    /** Sender: listening. Any thread. */
    bool isSenderConnected() override { return listening; }

    /** Receiver: listening with at least one connection. Any thread. */
    bool isReceiverConnected() override;

    /** Sends the message to every connection; true when at least one took it. The server thread. */
    bool send (const juce::OSCMessage& message) override;

    /** Shuts every connection's socket, and those accepted afterwards, without the connection lock a
        send holds: a send waiting on a peer that does not read fails at once. Any thread. */
    void shutDownSockets() override;

    /** The number of open connections. Any thread. */
    int getNumConnections();

private:
    friend class TcpInterprocessConnection;
    class Listener;

    TransportReceiverOwner* owner;
    const juce::String host;
    std::recursive_mutex connectionLock;
    juce::OwnedArray<TcpInterprocessConnection> connections;
    std::atomic<bool> listening{false};
    std::unique_ptr<Listener> listener;
    std::mutex socketsLock; // guards socketHandles and socketsShut; taken after connectionLock
    std::vector<int> socketHandles;
    bool socketsShut = false;

    void forgetSocket (int handle);
    void accept (std::unique_ptr<juce::StreamingSocket> socket);
    void connectionLost (TcpInterprocessConnection* connection);

    JUCE_DECLARE_NON_COPYABLE (TransportTcp)
};

} // namespace osc
