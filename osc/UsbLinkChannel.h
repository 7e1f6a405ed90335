#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

/** A framed channel of the USB link over one stream socket: to a TCP port of the loopback address, or to a
    port of a USB device through the device hub (libusbmuxd). Frames are four big-endian 32-bit fields
    (version 1, type, tag, payload size) and the payload. Its own thread reads; every accepted frame and the
    channel's end reach the delegate on the message thread, in order. */
class UsbLinkChannel : public std::enable_shared_from_this<UsbLinkChannel>
{
public:
    /** The largest payload read; a longer one ends the channel. */
    static constexpr std::uint32_t maxPayload = 1u << 20;

    /** The frame version this side speaks and accepts. */
    static constexpr std::uint32_t protocolVersion = 1;

    /** Hears a channel. Message thread. */
    class Delegate
    {
    public:
        virtual ~Delegate() = default;

        /** Whether to take a frame of the type; false ends the channel (the delegate closes it). */
        virtual bool shouldAcceptFrame (UsbLinkChannel& channel, std::uint32_t type) = 0;

        /** One accepted frame. */
        virtual void didReceiveFrame (UsbLinkChannel& channel, std::uint32_t type, std::uint32_t tag,
                                      const juce::MemoryBlock& payload) = 0;

        /** The channel ended, with the reason, or none when it was closed. Comes once. */
        virtual void didEnd (UsbLinkChannel& channel, const juce::String& error) = 0;
    };

    /** A channel not yet connected; the delegate outlives it. */
    UsbLinkChannel (Delegate& delegate, juce::var userInfo);

    /** Closes the socket and waits for the reader to end. Not on the reader. */
    ~UsbLinkChannel();

    /** Connects to the port of 127.0.0.1; the error text when it failed. Blocking; any thread. */
    juce::Result connectToLocalPort (int port, int& errorNumber);

    /** Connects to the port of the device through the device hub. Blocking; any thread. */
    juce::Result connectToDevice (std::uint32_t deviceId, int port);

    /** Starts reading. Once connected; message thread. */
    void start();

    /** Writes one whole frame; false with the reason when it did not all leave. Any thread. */
    bool send (std::uint32_t type, std::uint32_t tag, const void* payload, std::size_t size,
               juce::String& error);

    /** Ends the channel: no frame is delivered after this, and didEnd follows with no error. Any thread. */
    void close();

    /** Closes the channel and waits for its reader to end: nothing more is posted. Not on the reader. */
    void closeAndWait();

    /** What the owner keeps with the channel. Message thread. */
    juce::var userInfo;

    /** A big-endian 32-bit number of the frames. */
    static std::uint32_t readBigEndian32 (const void* bytes) noexcept;

    /** The peer's address as "host:port" for a local channel. */
    juce::String getPeerAddress() const { return peerAddress; }

private:
    void read();
    void postEnd (const juce::String& error);

    Delegate& delegate;
    int fd = -1;
    juce::String peerAddress;
    std::mutex sendLock;
    std::atomic<bool> closed{false};
    std::atomic<bool> ended{false};
    std::thread reader;

    JUCE_DECLARE_NON_COPYABLE (UsbLinkChannel)
};
