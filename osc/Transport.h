#pragma once

#include <juce_osc/juce_osc.h>

namespace osc
{

class TransportReceiver;

/** The sending side of a remote client's transport. Called under the server's client lock. */
class TransportSender
{
public:
    virtual ~TransportSender() = default;

    /** Aims the sender at the peer; true when it can send. The server's threads. */
    virtual bool connect (const juce::String& host, int port) = 0;

    /** Stops sending; true when it did. The server's threads. */
    virtual bool disconnect() = 0;

    /** Whether the sender can send. Any thread. */
    virtual bool isConnected() = 0;

    /** Sends one message; true when it left. The server thread. */
    virtual bool send (const juce::OSCMessage& message) = 0;

    /** Ends the sender's connections at once, taking no lock a send may hold, so that a send waiting on
        a peer returns; nothing for a sender that cannot wait. Any thread, without the client lock. */
    virtual void shutDownSockets() {}
};

/** The receiving side of a remote client's transport. Called under the server's client lock. */
class TransportReceiver
{
public:
    virtual ~TransportReceiver() = default;

    /** Starts receiving on the local port; true when it does. The server's threads. */
    virtual bool connect (int port) = 0;

    /** Stops receiving; true when it did. The server's threads. */
    virtual bool disconnect() = 0;

    /** Whether the receiver receives. Any thread. */
    virtual bool isConnected() = 0;
};

/** What a transport reports to: the remote client that owns it. */
class TransportReceiverOwner
{
public:
    /** A message arrived. The transport's delivery thread. */
    virtual void messageReceived (const juce::OSCMessage& message) = 0;

    /** The receiver made a connection to the peer. The transport's delivery thread. */
    virtual void connectionMade (TransportReceiver* receiver) = 0;

    /** The receiver lost its peer. The message thread, with the transport still alive during the call. */
    virtual void connectionLost (TransportReceiver* receiver) = 0;

    virtual ~TransportReceiverOwner() = default;
};

} // namespace osc
