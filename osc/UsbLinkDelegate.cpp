#include "osc/UsbLinkDelegate.h"

#include <cerrno>

namespace
{
juce::String describeDeviceProperties (const juce::var& properties)
{
    return juce::JSON::toString (properties, true);
}

// The bytes as text, when they are UTF-8 (JUCE reads past the end of bytes that are not).
std::optional<juce::String> utf8Text (const void* data, std::size_t size)
{
    const auto* text = static_cast<const char*> (data);
    if (size > 0 && !juce::CharPointer_UTF8::isValidString (text, static_cast<int> (size)))
        return std::nullopt;
    return juce::String::fromUTF8 (text, static_cast<int> (size));
}

// A property list arrives as XML text or in binary form: the text is logged as it is, the binary form by
// its size.
juce::String describePropertyList (const juce::MemoryBlock& payload)
{
    const auto text = utf8Text (payload.getData(), payload.getSize());
    if (text && (text->trimStart().startsWith ("<?xml") || text->trimStart().startsWith ("<plist")))
        return *text;
    return "a binary property list of " + juce::String (payload.getSize()) + " bytes";
}
} // namespace

std::shared_ptr<UsbLinkDelegate> UsbLinkDelegate::sharedInstance()
{
    // Made once and never destroyed: its queue and the hub's notices run for the rest of the process.
    static auto* const instance = []
    {
        auto* made = new std::shared_ptr<UsbLinkDelegate> (new UsbLinkDelegate());
        (*made)->self = *made;
        (*made)->startLink();
        return made;
    }();
    return *instance;
}

UsbLinkDelegate::UsbLinkDelegate() = default;

/** Ends the link's own thread and channel, and its posts of the hub's notices, when JUCE shuts down,
    before the message manager goes: the link outlives it, and nothing may post to a message manager that
    is being deleted. */
class UsbLinkDelegate::ShutdownWatch : public juce::DeletedAtShutdown
{
public:
    explicit ShutdownWatch (UsbLinkDelegate& d) : delegate (d) {}
    ~ShutdownWatch() override { delegate.shutDown(); }

private:
    UsbLinkDelegate& delegate;
};

void UsbLinkDelegate::shutDown()
{
    {
        const std::lock_guard<std::mutex> g (queueLock);
        shuttingDown = true;
    }
    queueChanged.notify_all();
    if (queueThread.joinable())
        queueThread.join();
    // The device hub's subscription stays for the rest of the process; its notices are dropped from the
    // start of the shut-down on. Ending it would wait for the hub library's monitor thread, which, when its
    // last subscriber goes while no hub runs and it is between two attempts to reach one, loops for ever
    // without reaching a point where it could be cancelled: the program would never end.
    std::shared_ptr<UsbLinkChannel> open;
    {
        const std::lock_guard<std::mutex> g (channelLock);
        open = std::move (connectedChannel_);
    }
    if (open != nullptr)
        open->closeAndWait();
}

void UsbLinkDelegate::startLink()
{
    new ShutdownWatch (*this);
    queueThread = std::thread ([this] { runQueue(); });
    libusbmuxd_set_use_inotify (0);
    usbmuxd_events_subscribe (&subscription, &UsbLinkDelegate::hubEvent, this);
    enqueue (AttemptKind::local, std::chrono::milliseconds (0));
    juce::Logger::writeToLog (juce::String::fromUTF8 ("Ready for action \xe2\x80\x94 connecting at will."));
}

void UsbLinkDelegate::addListener (UsbLinkDelegateListener* listener)
{
    listeners.push_back (listener);
}

void UsbLinkDelegate::removeListener (UsbLinkDelegateListener* listener)
{
    for (auto i = static_cast<int> (listeners.size()); --i >= 0;)
    {
        if (listeners[static_cast<std::size_t> (i)] != listener)
            continue;
        listeners.erase (listeners.begin() + i);
        // A walk in progress past the removed place moves back with it.
        if (i <= walkIndex)
            --walkIndex;
    }
}

template <typename Call> void UsbLinkDelegate::tellListeners (Call&& call)
{
    // By index, so that a listener added during the call is told too and one removed is skipped safely.
    const auto outer = walkIndex;
    for (walkIndex = 0; walkIndex < static_cast<int> (listeners.size()); ++walkIndex)
        call (*listeners[static_cast<std::size_t> (walkIndex)]);
    walkIndex = outer;
}

bool UsbLinkDelegate::hasOpenChannel() const
{
    const std::lock_guard<std::mutex> g (channelLock);
    return connectedChannel_ != nullptr;
}

void UsbLinkDelegate::sendMessage (const void* data, std::size_t size)
{
    std::shared_ptr<UsbLinkChannel> channel;
    {
        const std::lock_guard<std::mutex> g (channelLock);
        channel = connectedChannel_;
    }
    if (channel == nullptr)
        return;
    juce::String error;
    if (!channel->send (104, 0, data, size, error))
        juce::Logger::writeToLog ("Failed to send message: " + error);
}

//==============================================================================
void UsbLinkDelegate::enqueue (AttemptKind kind, std::chrono::milliseconds delay)
{
    {
        const std::lock_guard<std::mutex> g (queueLock);
        notConnectedQueue_.push_back ({kind, std::chrono::steady_clock::now() + delay});
    }
    queueChanged.notify_all();
}

void UsbLinkDelegate::runQueue()
{
    std::unique_lock<std::mutex> g (queueLock);
    while (!shuttingDown)
    {
        if (notConnectedQueue_.empty() || notConnectedQueueSuspended_)
        {
            queueChanged.wait (g);
            continue;
        }
        // A device's attempt goes before the local port's: an attached device waits for an open local
        // channel to end, not for the local port to stop answering.
        auto next =
            std::min_element (notConnectedQueue_.begin(), notConnectedQueue_.end(),
                              [now = std::chrono::steady_clock::now()] (const Attempt& a, const Attempt& b)
                              {
                                  const auto rank = [now] (const Attempt& x)
                                  { return std::make_pair (x.due > now, x.kind == AttemptKind::local); };
                                  return rank (a) < rank (b) || (rank (a) == rank (b) && a.due < b.due);
                              });
        if (next->due > std::chrono::steady_clock::now())
        {
            queueChanged.wait_until (g, next->due);
            continue;
        }
        const auto kind = next->kind;
        notConnectedQueue_.erase (next);

        // One attempt at a time: the next waits until the message thread has run this one.
        auto done = std::make_shared<bool> (false);
        g.unlock();
        const auto posted = juce::MessageManager::callAsync (
            [this, kind, done]
            {
                if (kind == AttemptKind::local)
                    connectLocal();
                else
                    connectUsb();
                {
                    const std::lock_guard<std::mutex> held (queueLock);
                    *done = true;
                }
                queueChanged.notify_all();
            });
        g.lock();
        if (posted)
            queueChanged.wait (g, [this, &done] { return *done || shuttingDown; });
    }
}

void UsbLinkDelegate::connectLocal()
{
    const auto port = linkPort.load();
    UsbLinkChannel::Delegate& delegate = *this;
    auto channel = std::make_shared<UsbLinkChannel> (delegate, "127.0.0.1:" + juce::String (port));
    int errorNumber = 0;
    const auto result = channel->connectToLocalPort (port, errorNumber);
    if (result.failed())
    {
        if (errorNumber != ECONNREFUSED && errorNumber != ETIMEDOUT)
            juce::Logger::writeToLog ("Failed to connect to 127.0.0.1:" + juce::String (port) + ": " +
                                      result.getErrorMessage());
    }
    else
    {
        closeCurrentChannel();
        channel->userInfo = channel->getPeerAddress();
        setOpenChannel (channel);
        channel->start();
        juce::Logger::writeToLog ("Connected to " + channel->userInfo.toString());
        tellListeners ([] (UsbLinkDelegateListener& l) { l.connected(); });
    }
    enqueue (AttemptKind::local, std::chrono::milliseconds (retryMilliseconds.load()));
}

void UsbLinkDelegate::connectUsb()
{
    if (!connectingToDeviceID_)
        return;
    const auto id = *connectingToDeviceID_;
    UsbLinkChannel::Delegate& delegate = *this;
    auto channel = std::make_shared<UsbLinkChannel> (delegate, static_cast<juce::int64> (id));
    const auto result = channel->connectToDevice (id, linkPort.load());
    if (result.failed())
    {
        juce::Logger::writeToLog ("Failed to connect to device #" + channel->userInfo.toString() + ": " +
                                  result.getErrorMessage());
        if (connectingToDeviceID_ && static_cast<juce::int64> (channel->userInfo) == *connectingToDeviceID_)
            enqueue (AttemptKind::usb, std::chrono::milliseconds (retryMilliseconds.load()));
        return;
    }
    connectedDeviceID_ = connectingToDeviceID_;
    setOpenChannel (channel);
    channel->start();
    juce::Logger::writeToLog ("Connected to device #" + juce::String (id) + "\n" +
                              describeDeviceProperties (connectedDeviceProperties_));
    tellListeners ([] (UsbLinkDelegateListener& l) { l.connected(); });
}

void UsbLinkDelegate::hubEvent (const usbmuxd_event_t* event, void* context)
{
    if (event == nullptr || context == nullptr)
        return;
    auto link = static_cast<UsbLinkDelegate*> (context)->self.lock();
    if (link == nullptr)
        return;
    // Nothing is posted once the link shuts down: the message manager may be going. The queue's lock is
    // never held while the hub library is called, so it cannot meet the library's own lock the other way.
    const std::lock_guard<std::mutex> g (link->queueLock);
    if (link->shuttingDown)
        return;
    const auto id = event->device.handle;
    if (event->event == UE_DEVICE_ADD)
    {
        auto* properties = new juce::DynamicObject();
        properties->setProperty ("DeviceID", static_cast<juce::int64> (id));
        properties->setProperty (
            "SerialNumber",
            juce::String (event->device.udid, strnlen (event->device.udid, sizeof event->device.udid)));
        properties->setProperty ("ProductID", static_cast<int> (event->device.product_id));
        properties->setProperty ("ConnectionType",
                                 event->device.conn_type == CONNECTION_TYPE_NETWORK ? "Network" : "USB");
        juce::var described (properties);
        juce::MessageManager::callAsync ([link, id, described] { link->deviceAttached (id, described); });
    }
    else if (event->event == UE_DEVICE_REMOVE)
    {
        juce::MessageManager::callAsync ([link, id] { link->deviceDetached (id); });
    }
}

void UsbLinkDelegate::deviceAttached (std::uint32_t id, juce::var properties)
{
    if (connectingToDeviceID_ == id)
        return;
    closeCurrentChannel();
    connectingToDeviceID_ = id;
    connectedDeviceProperties_ = std::move (properties);
    enqueue (AttemptKind::usb, std::chrono::milliseconds (0));
}

void UsbLinkDelegate::deviceDetached (std::uint32_t id)
{
    if (connectingToDeviceID_ != id)
        return;
    connectingToDeviceID_.reset();
    connectedDeviceProperties_ = juce::var();
    std::shared_ptr<UsbLinkChannel> open;
    {
        const std::lock_guard<std::mutex> g (channelLock);
        open = connectedChannel_;
    }
    if (open != nullptr)
        open->close();
}

void UsbLinkDelegate::deviceDisconnected (std::uint32_t id)
{
    juce::Logger::writeToLog ("Disconnected from device");
    if (connectedDeviceID_ == id)
        connectedDeviceID_.reset();
    tellListeners ([] (UsbLinkDelegateListener& l) { l.disconnected(); });
}

void UsbLinkDelegate::setOpenChannel (std::shared_ptr<UsbLinkChannel> channel)
{
    const bool open = channel != nullptr;
    {
        const std::lock_guard<std::mutex> g (channelLock);
        connectedChannel_ = std::move (channel);
    }
    {
        const std::lock_guard<std::mutex> g (queueLock);
        notConnectedQueueSuspended_ = open;
    }
    queueChanged.notify_all();
    if (!open && connectingToDeviceID_)
        enqueue (AttemptKind::usb, std::chrono::milliseconds (0));
}

void UsbLinkDelegate::closeCurrentChannel()
{
    std::shared_ptr<UsbLinkChannel> open;
    {
        const std::lock_guard<std::mutex> g (channelLock);
        open = connectedChannel_;
    }
    if (!connectedDeviceID_ || open == nullptr)
        return;
    open->close();
    setOpenChannel (nullptr);
}

//==============================================================================
bool UsbLinkDelegate::shouldAcceptFrame (UsbLinkChannel&, std::uint32_t type)
{
    if (type == 0 || (type >= 100 && type <= 104))
        return true;
    juce::Logger::writeToLog ("Unexpected frame of type " + juce::String (type));
    return false;
}

void UsbLinkDelegate::didReceiveFrame (UsbLinkChannel& channel, std::uint32_t type, std::uint32_t,
                                       const juce::MemoryBlock& payload)
{
    if (type == 100)
    {
        juce::Logger::writeToLog ("Connected to " + describePropertyList (payload));
    }
    else if (type == 101)
    {
        const auto* bytes = static_cast<const std::uint8_t*> (payload.getData());
        if (payload.getSize() < 4)
            return;
        const auto length = UsbLinkChannel::readBigEndian32 (bytes);
        if (length > payload.getSize() - 4)
            return;
        const auto text = utf8Text (bytes + 4, length);
        juce::Logger::writeToLog ("[" + channel.userInfo.toString() + "]: " +
                                  text.value_or ("(" + juce::String (length) + " bytes that are not UTF-8)"));
    }
    else if (type == 104)
    {
        tellListeners ([&payload] (UsbLinkDelegateListener& l)
                       { l.dataReceived (payload.getData(), static_cast<int> (payload.getSize())); });
    }
}

void UsbLinkDelegate::didEnd (UsbLinkChannel& channel, const juce::String&)
{
    if (connectedDeviceID_ && channel.userInfo.isInt64() &&
        static_cast<juce::int64> (channel.userInfo) == *connectedDeviceID_)
        deviceDisconnected (*connectedDeviceID_);

    bool wasOpen = false;
    {
        const std::lock_guard<std::mutex> g (channelLock);
        wasOpen = connectedChannel_.get() == &channel;
    }
    if (wasOpen)
    {
        juce::Logger::writeToLog ("Disconnected from " + channel.userInfo.toString());
        setOpenChannel (nullptr);
        tellListeners ([] (UsbLinkDelegateListener& l) { l.disconnected(); });
    }
}
