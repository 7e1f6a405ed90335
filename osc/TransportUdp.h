#pragma once

#include "osc/Transport.h"

#include <juce_osc/juce_osc.h>

#include <atomic>
#include <memory>

namespace osc
{

/** Sends a client's messages as single datagrams to the host and port it advertised. */
class TransportUdpSender : public TransportSender
{
public:
    TransportUdpSender() = default;
    ~TransportUdpSender() override;

    /** Aims at host and port; true when the socket is ready. The server's threads. */
    bool connect (const juce::String& host, int port) override;

    /** Closes the socket. The server's threads. */
    bool disconnect() override;

    /** Whether the last connect succeeded. Any thread. */
    bool isConnected() override { return connectedFlag; }

    /** Sends one datagram. The server thread. */
    bool send (const juce::OSCMessage& message) override;

private:
    juce::OSCSender sender;
    std::atomic<bool> connectedFlag{false};

    JUCE_DECLARE_NON_COPYABLE (TransportUdpSender)
};

/** Receives a client's datagrams on a local UDP port, up to 4098 bytes each, and hands each decoded
    message to the owner on the message thread. Datagrams under 4 bytes, bundles, malformed packets and
    datagrams from any other host than the client's are dropped. */
class TransportUdpReceiver : public TransportReceiver
{
public:
    /** A receiver for the client at host (dotted IPv4), reporting to owner. Any thread. */
    TransportUdpReceiver (TransportReceiverOwner& owner, const juce::String& host);

    /** Closes the socket and stops delivering, also what is already posted. The owner's thread. */
    ~TransportUdpReceiver() override;

    /** Binds the port and starts reading; false when the port cannot be bound. The server's threads. */
    bool connect (int port) override;

    /** Stops reading and closes the socket. The server's threads. */
    bool disconnect() override;

    /** Whether the receiver reads. Any thread. */
    bool isConnected() override { return connectedFlag; }

private:
    class Reader;
    struct Delivery;

    std::shared_ptr<Delivery> delivery;
    std::unique_ptr<Reader> reader;
    const juce::String host;
    std::atomic<bool> connectedFlag{false};

    JUCE_DECLARE_NON_COPYABLE (TransportUdpReceiver)
};

} // namespace osc
