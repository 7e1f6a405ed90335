/*
 * Wraps each outgoing OSC message in a magic and length header for the shared USB link, and cuts
 * the link's incoming bytes back into messages for the owner. Received bytes gather in one buffer,
 * which has no lock because only the message thread touches it.
 */
#include "osc/TransportUsb.h"

#include "osc/PacketCodec.h"

namespace osc
{

namespace
{
    constexpr size_t frameHeader = 8;

    uint32_t readLe32 (const uint8_t* p)
    {
        // The lowest byte comes first: 10 01 00 00 reads as 272.
        return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
    }
} // namespace

TransportUsb::TransportUsb (TransportReceiverOwner& o, uint32_t m)
    : magic (m), owner (&o), link (UsbLinkDelegate::sharedInstance())
{
    link->addListener (this);
}

TransportUsb::~TransportUsb()
{
    link->removeListener (this);
}

bool TransportUsb::connect (const juce::String&, int)
{
    open = true;
    return true;
}

bool TransportUsb::connect (int)
{
    open = true;
    return true;
}

bool TransportUsb::disconnectSender()
{
    // Both sides then report closed, since they share the flag; the link's own channel stays as it
    // is.
    open = false;
    return true;
}

bool TransportUsb::disconnectReceiver()
{
    open = false;
    return true;
}

bool TransportUsb::send (const juce::OSCMessage& message)
{
    const auto packet = encodePacket (message);
    juce::MemoryOutputStream frame;
    frame.writeInt ((int)magic);
    frame.writeInt ((int)packet.getSize());
    frame.write (packet.getData(), packet.getSize());
    link->sendMessage (frame.getData(), frame.getDataSize());
    return true;
}

void TransportUsb::dataReceived (const void* data, int size)
{
    if (data == nullptr || size <= 0)
        return;
    rxBuffer.append (data, (size_t)size);

    const auto magicAt = [this] (size_t offset)
    { return readLe32 (static_cast<const uint8_t*> (rxBuffer.getData()) + offset); };
    const auto known = [this] (uint32_t m) { return m == magic || m == alternativeMagic; };

    if (rxBuffer.getSize() <= frameHeader || !known (magicAt (0)))
    {
        rxBuffer.reset();
        return;
    }

    size_t start = 0;
    while (rxBuffer.getSize() - start > frameHeader)
    {
        const auto* bytes = static_cast<const uint8_t*> (rxBuffer.getData()) + start;
        const auto length = readLe32 (bytes + 4);

        if (!known (readLe32 (bytes)))
            break;

        // Checked before waiting for the payload, or a huge length would keep the buffer growing.
        if (length > maxPacket)
        {
            rxBuffer.reset();
            return;
        }

        // The loop condition keeps this subtraction from wrapping. With 18 bytes here and a length
        // of 20, only 10 payload bytes have come, so the frame stays for the next call.
        if (rxBuffer.getSize() - start - frameHeader < length)
            break;

        const auto packet = decodePacket (bytes + frameHeader, length);
        if (packet.kind == DecodedPacket::Kind::message && packet.message)
            owner->messageReceived (*packet.message);

        start += frameHeader + length;
    }

    // Cut only now, because bytes points into the buffer during the loop. After payloads of 20 and
    // 12 bytes start is 48, and whatever follows moves to the front.
    rxBuffer.removeSection (0, start);
}

void TransportUsb::connected()
{
    owner->connectionMade (static_cast<detail::TcpReceivingSide*> (this));
}

void TransportUsb::disconnected()
{
    owner->connectionLost (static_cast<detail::TcpReceivingSide*> (this));
}

} // namespace osc
