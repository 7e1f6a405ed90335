#pragma once

#include "osc/TransportTcp.h"
#include "osc/UsbLinkDelegate.h"
#include "osc/UsbLinkDelegateListener.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

namespace osc
{

/** The USB client's transport over the shared USB link: each OSC packet travels as one frame of magic
    number and length (little-endian) inside a type 104 frame of the link. One flag opens both sides. */
class TransportUsb : public detail::TcpSendingSide,
                     public detail::TcpReceivingSide,
                     public UsbLinkDelegateListener
{
public:
    /** The magic number the peer may also use on its frames. */
    static constexpr uint32_t alternativeMagic = 0xF2B40003;

    /** A received frame announcing more than this empties the buffer. */
    static constexpr uint32_t maxPacket = 1u << 20;

    /** Listens to the shared link for the owner. Message thread. */
    TransportUsb (TransportReceiverOwner& owner, uint32_t magic);

    /** Stops listening to the link. Message thread. */
    ~TransportUsb() override;

    bool connect (const juce::String& host, int port) override;
    bool connect (int port) override;
    bool disconnectSender() override;
    bool disconnectReceiver() override;
    bool isSenderConnected() override { return open; }
    bool isReceiverConnected() override { return open; }

    /** Sends the message as one frame on the link; true even without an open channel. The server
        thread. */
    bool send (const juce::OSCMessage& message) override;

    /** Frames the received bytes and hands each message to the owner. Message thread. */
    void dataReceived (const void* data, int size) override;

    /** The owner's connectionMade or connectionLost with the receiving side. Message thread. */
    void connected() override;
    void disconnected() override;

private:
    const uint32_t magic;
    TransportReceiverOwner* owner;
    std::atomic<bool> open{false};
    std::shared_ptr<UsbLinkDelegate> link;
    juce::MemoryBlock rxBuffer;

    JUCE_DECLARE_NON_COPYABLE (TransportUsb)
};

} // namespace osc
