#include "midi/kez/KezLink.h"

#include "foundation/sys/SocketWrites.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace kez_link
{

namespace
{
    using Clock = std::chrono::steady_clock;

    // How long a device that refused the tunnel waits before the next try, and how long a tablet has to
    // say its name after the tunnel opened.
    constexpr auto retryDelay = std::chrono::seconds (1);
    constexpr auto helloTimeout = std::chrono::seconds (2);

    // A tablet that stops reading cannot hold the program's MIDI thread for longer than this per frame.
    constexpr int sendTimeoutSeconds = 2;
} // namespace

Link::Link()
{
    wakeFd = ::eventfd (0, EFD_CLOEXEC | EFD_NONBLOCK);
    // The hub's socket is polled for every second while it is missing, wherever USBMUXD_SOCKET_ADDRESS
    // puts it: inotify would only watch the default folder.
    libusbmuxd_set_use_inotify (0);
    thread = std::thread ([this] { run(); });
    usbmuxd_events_subscribe (&subscription, &Link::hubEvent, this);
}

Link::~Link()
{
    if (subscription != nullptr)
        usbmuxd_events_unsubscribe (subscription);
    {
        std::lock_guard<std::mutex> g (lock);
        quitting = true;
    }
    wake();
    if (thread.joinable())
        thread.join();
    closeTunnel (false);
    if (wakeFd >= 0)
        ::close (wakeFd);
}

void Link::hubEvent (const usbmuxd_event_t* event, void* context)
{
    if (event == nullptr || context == nullptr)
        return;
    auto& link = *static_cast<Link*> (context);
    const auto handle = event->device.handle;
    if (event->event != UE_DEVICE_ADD && event->event != UE_DEVICE_REMOVE && event->event != UE_DEVICE_PAIRED)
    {
        // A notice of a newer hub says nothing this link knows about the device: it stays as it is.
        std::fprintf (stderr, "Kez: ignored the device hub's notice %d about device %u\n",
                      static_cast<int> (event->event), static_cast<unsigned> (handle));
        return;
    }
    {
        std::lock_guard<std::mutex> g (link.lock);
        if (event->event == UE_DEVICE_PAIRED)
        {
            // A device that just trusted this computer may now take the tunnel it refused: try it at once.
            for (auto& d : link.devices)
                if (d.handle == handle)
                {
                    d.refused = false;
                    d.nextAttempt = Clock::now();
                }
        }
        else
            std::erase_if (link.devices, [handle] (const Device& d) { return d.handle == handle; });

        if (event->event == UE_DEVICE_ADD)
        {
            Device d;
            d.handle = handle;
            d.udid.assign (event->device.udid, strnlen (event->device.udid, sizeof event->device.udid));
            d.type = event->device.conn_type == CONNECTION_TYPE_NETWORK ? 1 : 0;
            link.devices.push_back (std::move (d));
        }
        else if (event->event == UE_DEVICE_REMOVE && link.currentHandle == handle)
        {
            link.currentDetached = true;
        }
    }
    link.wake();
}

void Link::waitForConnection()
{
    {
        std::lock_guard<std::mutex> g (lock);
        waiting = true;
    }
    wake();
}

void Link::disconnect()
{
    {
        std::lock_guard<std::mutex> g (lock);
        disconnectAsked = true;
        waiting = false;
    }
    wake();
}

int Link::send (const std::vector<std::uint8_t>& frame)
{
    if (frame.empty())
        return -1;
    std::lock_guard<std::mutex> g (sendLock);
    if (tunnel < 0 || !accepted)
        return -1;
    // usbmuxd_send writes without MSG_NOSIGNAL: a tablet gone away would raise SIGPIPE in the program.
    if (!sys::sendWhole (tunnel, frame.data(), frame.size()))
    {
        // A part of a frame would leave the tablet unable to follow the stream: the tunnel ends, and the
        // link's thread, woken by the shut socket, reports it.
        accepted = false;
        ::shutdown (tunnel, SHUT_RDWR);
        wake();
        return -1;
    }
    return 0;
}

void Link::setCallbacks (KezCallbacks* newCallbacks)
{
    std::unique_lock<std::mutex> g (callbackLock);
    callbacks = newCallbacks;
    if (newCallbacks == nullptr && std::this_thread::get_id() != thread.get_id())
        callbacksIdle.wait (g, [this] { return callsRunning == 0; });
}

template <typename Call> bool Link::withCallbacks (Call&& call)
{
    KezCallbacks* target = nullptr;
    {
        std::lock_guard<std::mutex> g (callbackLock);
        if (callbacks == nullptr)
            return false;
        target = callbacks;
        ++callsRunning;
    }
    call (*target);
    {
        std::lock_guard<std::mutex> g (callbackLock);
        --callsRunning;
    }
    callbacksIdle.notify_all();
    return true;
}

const char* Link::getDeviceName()
{
    std::lock_guard<std::mutex> g (infoLock);
    return hasName ? deviceName.c_str() : nullptr;
}

const char* Link::getDeviceId()
{
    std::lock_guard<std::mutex> g (infoLock);
    return hasDevice ? deviceId.c_str() : nullptr;
}

int Link::getDeviceType()
{
    std::lock_guard<std::mutex> g (infoLock);
    return hasDevice ? deviceType : -1;
}

void Link::wake()
{
    if (wakeFd < 0)
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write (wakeFd, &one, sizeof one);
}

void Link::drainWake()
{
    std::uint64_t count = 0;
    [[maybe_unused]] const auto got = ::read (wakeFd, &count, sizeof count);
}

int Link::pollTimeoutLocked (Clock::time_point now) const
{
    if (!waiting || currentHandle)
        return -1;
    std::optional<Clock::time_point> next;
    for (const auto& d : devices)
        if (!d.refused && (!next || d.nextAttempt < *next))
            next = d.nextAttempt;
    if (!next)
        return -1;
    if (*next <= now)
        return 0;
    return static_cast<int> (std::chrono::ceil<std::chrono::milliseconds> (*next - now).count());
}

void Link::run()
{
    pthread_setname_np (pthread_self(), "KezLink");
    for (;;)
    {
        std::optional<Device> target;
        bool closeAndReport = false, reportOnly = false;
        int timeout = -1;
        {
            std::lock_guard<std::mutex> g (lock);
            if (quitting)
                break;
            const bool open = tunnel >= 0;
            if (open && (currentDetached || disconnectAsked || !accepted))
            {
                closeAndReport = true;
                disconnectAsked = false;
            }
            else if (!open && disconnectAsked)
            {
                reportOnly = true;
                disconnectAsked = false;
            }
            else if (!open && waiting && !currentHandle)
            {
                const auto now = Clock::now();
                for (auto& d : devices)
                    if (!d.refused && d.nextAttempt <= now)
                    {
                        target = d;
                        currentHandle = d.handle;
                        currentDetached = false;
                        break;
                    }
                timeout = pollTimeoutLocked (now);
            }
        }

        if (closeAndReport)
        {
            closeTunnel (true);
            continue;
        }
        if (reportOnly)
        {
            withCallbacks ([] (KezCallbacks& c) { c.deviceDisconnected(); });
            continue;
        }
        if (target)
        {
            attempt (*target);
            continue;
        }

        pollfd fds[2] = {{wakeFd, POLLIN, 0}, {tunnel, POLLIN, 0}};
        const auto count = tunnel >= 0 && accepted ? 2 : 1;
        if (::poll (fds, static_cast<nfds_t> (count), timeout) < 0 && errno != EINTR)
            break;
        if (fds[0].revents != 0)
            drainWake();
        if (count == 2 && fds[1].revents != 0)
            readTunnel();
    }
}

void Link::attempt (const Device& device)
{
    const int fd = usbmuxd_connect (device.handle, kez_frames::tabletPort);
    if (fd < 0)
    {
        std::lock_guard<std::mutex> g (lock);
        for (auto& d : devices)
            if (d.handle == device.handle)
                d.nextAttempt = Clock::now() + retryDelay;
        currentHandle.reset();
        return;
    }

    // The hub may hand the tunnel over non-blocking: sends block, bounded by the send time-out.
    if (const int flags = ::fcntl (fd, F_GETFL); flags >= 0 && (flags & O_NONBLOCK) != 0)
        ::fcntl (fd, F_SETFL, flags & ~O_NONBLOCK);
    timeval sendTimeout{sendTimeoutSeconds, 0};
    ::setsockopt (fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);

    // The tablet's first frame says its name; anything else, or nothing in time, leaves it unnamed.
    assembler = {};
    std::optional<std::string> name;
    bool ended = false;
    const auto deadline = Clock::now() + helloTimeout;
    for (;;)
    {
        kez_frames::Frame frame;
        const auto result = assembler.next (frame);
        if (result == kez_frames::Assembler::Result::frame)
        {
            if (frame.kind == kez_frames::Kind::hello)
            {
                kez_frames::Reader reader (frame.payload);
                auto text = reader.text();
                if (text && reader.finishedExactly() && kez_frames::isValidUtf8 (*text))
                    name = std::move (text);
            }
            break;
        }
        if (result == kez_frames::Assembler::Result::badLength)
        {
            ended = true;
            break;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds> (deadline - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd fds[2] = {{wakeFd, POLLIN, 0}, {fd, POLLIN, 0}};
        if (::poll (fds, 2, static_cast<int> (left)) < 0 && errno != EINTR)
            break;
        if (fds[0].revents != 0)
        {
            drainWake();
            std::lock_guard<std::mutex> g (lock);
            if (quitting || disconnectAsked || currentDetached)
            {
                ended = true;
                break;
            }
        }
        if (fds[1].revents != 0)
        {
            std::uint8_t buffer[4096];
            const auto n = ::recv (fd, buffer, sizeof buffer, 0);
            if (n <= 0)
            {
                ended = true;
                break;
            }
            assembler.append (buffer, static_cast<std::size_t> (n));
        }
    }

    if (!ended)
    {
        {
            std::lock_guard<std::mutex> g (infoLock);
            hasName = name.has_value();
            deviceName = name.value_or (std::string());
            deviceId = device.udid;
            deviceType = device.type;
            hasDevice = true;
        }
        // The tunnel takes frames from the moment the tablet is offered: the program may send from
        // deviceConnected, or from its MIDI thread once it has decided, before the call has returned here.
        {
            std::lock_guard<std::mutex> g (sendLock);
            tunnel = fd;
            accepted = true;
        }
        bool taken = false;
        withCallbacks ([&taken] (KezCallbacks& c) { taken = c.deviceConnected(); });
        if (taken)
        {
            {
                std::lock_guard<std::mutex> g (lock);
                waiting = false;
            }
            // Frames that came with the name belong to the accepted tablet.
            kez_frames::Frame frame;
            kez_frames::Assembler::Result result;
            while ((result = assembler.next (frame)) == kez_frames::Assembler::Result::frame)
                handleFrame (frame);
            if (result == kez_frames::Assembler::Result::badLength)
                closeTunnel (true);
            return;
        }
    }

    // Refused: closed and left alone until it is attached again. Gone before it was offered: tried again
    // after the retry delay.
    {
        std::lock_guard<std::mutex> g (sendLock);
        tunnel = -1;
        accepted = false;
    }
    ::close (fd);
    std::lock_guard<std::mutex> g (lock);
    for (auto& d : devices)
        if (d.handle == device.handle)
        {
            d.refused = !ended;
            d.nextAttempt = Clock::now() + retryDelay;
        }
    currentHandle.reset();
    currentDetached = false;
}

void Link::readTunnel()
{
    std::uint8_t buffer[16384];
    const auto n = ::recv (tunnel, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (n <= 0)
    {
        closeTunnel (true);
        return;
    }
    assembler.append (buffer, static_cast<std::size_t> (n));
    kez_frames::Frame frame;
    for (;;)
    {
        const auto result = assembler.next (frame);
        if (result == kez_frames::Assembler::Result::needMore)
            return;
        if (result == kez_frames::Assembler::Result::badLength)
        {
            closeTunnel (true);
            return;
        }
        handleFrame (frame);
        if (tunnel < 0)
            return;
    }
}

void Link::handleFrame (const kez_frames::Frame& frame)
{
    if (frame.kind == kez_frames::Kind::midi)
    {
        if (!kez_frames::isCompleteMidiMessage (frame.payload.data(), frame.payload.size()))
            return;
        const auto* data = frame.payload.data();
        const auto size = static_cast<int> (frame.payload.size());
        withCallbacks ([data, size] (KezCallbacks& c) { c.midiReceived (data, size); });
    }
    else if (frame.kind == kez_frames::Kind::disconnectRequest && frame.payload.empty())
    {
        withCallbacks ([] (KezCallbacks& c) { c.disconnectRequested(); });
    }
    // Any other kind from the tablet is dropped.
}

void Link::closeTunnel (bool report)
{
    int fd = -1;
    {
        std::lock_guard<std::mutex> g (sendLock);
        fd = tunnel;
        tunnel = -1;
        accepted = false;
    }
    if (fd < 0)
        return;
    ::close (fd);
    assembler = {};
    {
        std::lock_guard<std::mutex> g (lock);
        currentHandle.reset();
        currentDetached = false;
    }
    if (report)
        withCallbacks ([] (KezCallbacks& c) { c.deviceDisconnected(); });
}

} // namespace kez_link
