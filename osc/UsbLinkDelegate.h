#pragma once

#include "osc/UsbLinkChannel.h"
#include "osc/UsbLinkDelegateListener.h"

#include <juce_events/juce_events.h>

#include <usbmuxd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

/** The process-wide USB link: keeps at most one framed channel open, to the link port of a device attached
    by USB (through the device hub) or to the same port of 127.0.0.1, and tells its listeners. Connection
    attempts wait on a serial queue of its own, suspended while a channel is open, and run their
    completions on the message thread; the local port is tried again every second while nothing listens.
    Lives for the rest of the process once made. */
class UsbLinkDelegate : private UsbLinkChannel::Delegate
{
public:
    /** The link port on the device and on 127.0.0.1, and the time between attempts; tests may change
        them before the link is made. */
    static inline std::atomic<int> linkPort{9006};
    static inline std::atomic<int> retryMilliseconds{1000};

    /** The one link, made and started on first use. Any thread. */
    static std::shared_ptr<UsbLinkDelegate> sharedInstance();

    /** Appends the listener. Message thread. */
    void addListener (UsbLinkDelegateListener* listener);

    /** Removes every occurrence of the listener. Message thread. */
    void removeListener (UsbLinkDelegateListener* listener);

    /** Sends the bytes as a frame of type 104, tag 0, when a channel is open; dropped otherwise. Any thread.
     */
    void sendMessage (const void* data, std::size_t size);

    /** The id of the device whose channel is open, or none. Message thread. */
    std::optional<std::uint32_t> connectedDeviceID() const { return connectedDeviceID_; }

    /** Whether a channel is open. Any thread. */
    bool hasOpenChannel() const;

private:
    enum class AttemptKind
    {
        local,
        usb
    };

    struct Attempt
    {
        AttemptKind kind;
        std::chrono::steady_clock::time_point due;
    };

    UsbLinkDelegate();

    class ShutdownWatch;

    void startLink();
    void shutDown();
    void enqueue (AttemptKind kind, std::chrono::milliseconds delay);
    void runQueue();
    void connectLocal();
    void connectUsb();
    void deviceAttached (std::uint32_t id, juce::var properties);
    void deviceDetached (std::uint32_t id);
    void deviceDisconnected (std::uint32_t id);
    void setOpenChannel (std::shared_ptr<UsbLinkChannel> channel);
    void closeCurrentChannel();
    template <typename Call> void tellListeners (Call&& call);
    static void hubEvent (const usbmuxd_event_t* event, void* context);

    bool shouldAcceptFrame (UsbLinkChannel& channel, std::uint32_t type) override;
    void didReceiveFrame (UsbLinkChannel& channel, std::uint32_t type, std::uint32_t tag,
                          const juce::MemoryBlock& payload) override;
    void didEnd (UsbLinkChannel& channel, const juce::String& error) override;

    // Message thread.
    std::optional<std::uint32_t> connectingToDeviceID_;
    std::optional<std::uint32_t> connectedDeviceID_;
    juce::var connectedDeviceProperties_;
    std::vector<UsbLinkDelegateListener*> listeners;
    int walkIndex = -1;

    // The serial queue of attempts: its thread, what waits, and whether it is suspended.
    std::mutex queueLock;
    std::condition_variable queueChanged;
    std::deque<Attempt> notConnectedQueue_;
    bool notConnectedQueueSuspended_ = false;
    bool shuttingDown = false;
    std::thread queueThread;

    // The open channel, read by senders on any thread.
    mutable std::mutex channelLock;
    std::shared_ptr<UsbLinkChannel> connectedChannel_;

    // The device hub's notices, taken until the link shuts down (`shuttingDown`).
    usbmuxd_subscription_context_t subscription = nullptr;
    std::weak_ptr<UsbLinkDelegate> self;
};
