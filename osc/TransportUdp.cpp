/*
 * Carries OSC messages over UDP, one per datagram, with a thread-safe hand-over on the receiving
 * side. The reader thread drops datagrams from other hosts, decodes the rest and posts each
 * message to the incoming queue. A posted message holds the shared delivery rather than the
 * receiver, so it can safely run after the receiver is gone.
 */
#include "osc/TransportUdp.h"

#include "osc/IncomingQueue.h"
#include "osc/PacketCodec.h"

#include <mutex>

namespace osc
{

TransportUdpSender::~TransportUdpSender()
{
    sender.disconnect();
}

bool TransportUdpSender::connect (const juce::String& host, int port)
{
    connectedFlag = sender.connect (host, port);
    return connectedFlag;
}

bool TransportUdpSender::disconnect()
{
    connectedFlag = false;
    return sender.disconnect();
}

bool TransportUdpSender::send (const juce::OSCMessage& message)
{
    return connectedFlag && sender.send (message);
}

//==============================================================================
// The owner as the posted deliveries see it: cleared when the receiver goes, so a delivery that arrives
// later finds nobody.
struct TransportUdpReceiver::Delivery
{
    std::mutex lock;
    TransportReceiverOwner* owner = nullptr;

    void deliver (const juce::OSCMessage& message)
    {
        // Held through the callback, so the receiver's destructor waits for a delivery in
        // progress. The callback must not destroy the receiver, because this mutex is not
        // recursive.
        const std::lock_guard held (lock);

        if (owner != nullptr)
            owner->messageReceived (message);
    }
};

class TransportUdpReceiver::Reader : public juce::Thread
{
public:
    Reader (std::shared_ptr<Delivery> target, juce::String clientHost,
            std::unique_ptr<juce::DatagramSocket> s)
        : juce::Thread ("OSC::UdpReceiver"), delivery (std::move (target)), host (std::move (clientHost)),
          socket (std::move (s))
    {
    }

    ~Reader() override
    {
        // The exit flag goes up before the shutdown wakes the wait, so that the loop sees it on
        // its next turn. The -1 waits without limit, because the thread still uses the socket and
        // the buffer.
        signalThreadShouldExit();
        socket->shutdown();
        stopThread (-1);
    }

    void run() override
    {
        char buffer[maxDatagram];

        while (!threadShouldExit())
        {
            // A time-out comes round to the exit check after at most 100 ms.
            if (socket->waitUntilReady (true, 100) != 1)
                continue;

            juce::String sender;
            int senderPort = 0;
            const auto got = socket->read (buffer, maxDatagram, false, sender, senderPort);

            if (got < 0)
                return;

            // Only the served client's host may control the program.
            if (got < 4 || sender != host)
                continue;

            auto packet = decodePacket (buffer, (size_t)got);

            if (packet.kind != DecodedPacket::Kind::message)
                continue;

            IncomingQueue::getInstance().post ([target = delivery, message = std::move (*packet.message)]
                                               { target->deliver (message); });
        }
    }

private:
    static constexpr int maxDatagram = 4098;

    std::shared_ptr<Delivery> delivery;
    const juce::String host;
    std::unique_ptr<juce::DatagramSocket> socket;
};

TransportUdpReceiver::TransportUdpReceiver (TransportReceiverOwner& owner, const juce::String& clientHost)
    : delivery (std::make_shared<Delivery>()), host (clientHost)
{
    delivery->owner = &owner;
}

TransportUdpReceiver::~TransportUdpReceiver()
{
    // Disconnecting ends the reader but leaves the owner set, so messages already posted would
    // still arrive; clearing the owner under the lock stops those too.
    disconnect();
    const std::lock_guard held (delivery->lock);
    delivery->owner = nullptr;
}

bool TransportUdpReceiver::connect (int port)
{
    connectedFlag = false;
    // The old reader goes first, and its socket with it, so that the same port can be bound again.
    reader.reset();

    auto socket = std::make_unique<juce::DatagramSocket> (false);

    if (!socket->bindToPort (port))
        return false;

    reader = std::make_unique<Reader> (delivery, host, std::move (socket));
    reader->startThread();
    connectedFlag = true;
    return true;
}

bool TransportUdpReceiver::disconnect()
{
    connectedFlag = false;
    reader.reset();
    return true;
}

} // namespace osc
