/*
 * Exchanges framed messages over one stream socket, blocking on a reader thread and delivering
 * through the incoming queue. A connect call sets the socket, then start launches the reader,
 * which posts each frame and finally the end. Posts hold a shared pointer to the channel, so it
 * must be owned by one, or nothing is delivered. Closing only shuts the socket down, which wakes
 * the reader; the descriptor itself is released in the destructor, so its number cannot be reused
 * while a thread still works with it.
 */
#include "osc/UsbLinkChannel.h"

#include "osc/IncomingQueue.h"

#include <usbmuxd.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
constexpr std::size_t headerSize = 16;

void writeBe32 (std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t> (v >> 24);
    p[1] = static_cast<std::uint8_t> (v >> 16);
    p[2] = static_cast<std::uint8_t> (v >> 8);
    p[3] = static_cast<std::uint8_t> (v);
}

// Reads exactly size bytes; false at the end of the stream or an error.
bool readFully (int fd, void* data, std::size_t size)
{
    auto* p = static_cast<std::uint8_t*> (data);
    while (size > 0)
    {
        // May return fewer bytes than asked for, hence the loop; 0 means that the peer has ended
        // the stream.
        const auto n = ::recv (fd, p, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t> (n);
    }
    return true;
}
} // namespace

std::uint32_t UsbLinkChannel::readBigEndian32 (const void* bytes) noexcept
{
    const auto* p = static_cast<const std::uint8_t*> (bytes);
    // Each byte is widened before the shift, as a byte of 0x80 or more shifted by 24 would not fit
    // a signed int. The bytes 00 00 00 68 give 104.
    return static_cast<std::uint32_t> (p[0]) << 24 | static_cast<std::uint32_t> (p[1]) << 16 |
           static_cast<std::uint32_t> (p[2]) << 8 | static_cast<std::uint32_t> (p[3]);
}

UsbLinkChannel::UsbLinkChannel (Delegate& d, juce::var info) : userInfo (std::move (info)), delegate (d) {}

UsbLinkChannel::~UsbLinkChannel()
{
    // The shutdown wakes a reader blocked in recv, so that the join below can return; the
    // descriptor is closed last.
    closed = true;
    if (fd >= 0)
        ::shutdown (fd, SHUT_RDWR);
    if (reader.joinable())
    {
        if (reader.get_id() == std::this_thread::get_id())
            reader.detach();
        else
            reader.join();
    }
    if (fd >= 0)
        ::close (fd);
}

juce::Result UsbLinkChannel::connectToLocalPort (int port, int& errorNumber)
{
    errorNumber = 0;
    const int s = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
    {
        errorNumber = errno;
        return juce::Result::fail (std::strerror (errorNumber));
    }
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons (static_cast<std::uint16_t> (port));
    where.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    if (::connect (s, reinterpret_cast<sockaddr*> (&where), sizeof where) != 0)
    {
        // Saved before the close, which may overwrite errno.
        errorNumber = errno;
        ::close (s);
        return juce::Result::fail (std::strerror (errorNumber));
    }
    // Header and payload leave in separate writes; without this the system could hold back the
    // second until the first is acknowledged.
    const int on = 1;
    ::setsockopt (s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // Set only on success, so after a failure fd stays -1, and start and send do nothing with the
    // channel.
    fd = s;
    peerAddress = "127.0.0.1:" + juce::String (port);
    return juce::Result::ok();
}

juce::Result UsbLinkChannel::connectToDevice (std::uint32_t deviceId, int port)
{
    // Returns a socket, or the error number negated, hence the sign change for the text.
    const int s = usbmuxd_connect (deviceId, static_cast<unsigned short> (port));
    if (s < 0)
        return juce::Result::fail (std::strerror (-s));
    // The hub may hand the tunnel over non-blocking; the channel's reader blocks.
    if (const int flags = ::fcntl (s, F_GETFL); flags >= 0 && (flags & O_NONBLOCK) != 0)
        ::fcntl (s, F_SETFL, flags & ~O_NONBLOCK);
    fd = s;
    return juce::Result::ok();
}

void UsbLinkChannel::start()
{
    // A second start is ignored: two readers on one socket would take parts of each other's
    // frames.
    if (fd >= 0 && !reader.joinable())
        reader = std::thread ([this] { read(); });
}

bool UsbLinkChannel::send (std::uint32_t type, std::uint32_t tag, const void* payload, std::size_t size,
                           juce::String& error)
{
    // The same limit as the reader's; it also makes the size fit its 32-bit field.
    if (size > maxPayload)
    {
        error = "the payload is longer than " + juce::String (maxPayload) + " bytes";
        return false;
    }
    std::uint8_t header[headerSize];
    writeBe32 (header, protocolVersion);
    writeBe32 (header + 4, type);
    writeBe32 (header + 8, tag);
    writeBe32 (header + 12, static_cast<std::uint32_t> (size));

    // Held over header and payload together, so that frames sent from several threads never mix.
    const std::lock_guard<std::mutex> g (sendLock);
    if (closed || fd < 0)
    {
        error = "the channel is closed";
        return false;
    }
    // With a size of 0 the second pass writes nothing, so the payload may then be null.
    for (const auto& [data, length] :
         {std::pair<const void*, std::size_t> (header, headerSize), {payload, size}})
    {
        std::size_t done = 0;
        while (done < length)
        {
            // Without MSG_NOSIGNAL, writing to a peer that has gone would raise SIGPIPE, which by
            // default ends the program. A short write continues from done.
            const auto n =
                ::send (fd, static_cast<const std::uint8_t*> (data) + done, length - done, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
            {
                error = std::strerror (errno);
                return false;
            }
            done += static_cast<std::size_t> (n);
        }
    }
    return true;
}

void UsbLinkChannel::close()
{
    if (closed.exchange (true))
        return;
    // With a socket, the woken reader posts the end as its last step; without one no reader
    // exists, so the end is posted here.
    if (fd >= 0)
        ::shutdown (fd, SHUT_RDWR);
    else
        postEnd ({});
}

void UsbLinkChannel::closeAndWait()
{
    close();
    // A thread cannot join itself, so on the reader this only closes.
    if (reader.joinable() && reader.get_id() != std::this_thread::get_id())
        reader.join();
}

void UsbLinkChannel::postEnd (const juce::String& error)
{
    // Both close and the reader can come here; the exchange lets only the first one post.
    if (ended.exchange (true))
        return;
    if (auto self = weak_from_this().lock())
        osc::IncomingQueue::getInstance().post ([self, error] { self->delegate.didEnd (*self, error); },
                                                false);
}

void UsbLinkChannel::read()
{
    juce::String error;
    for (;;)
    {
        std::uint8_t header[headerSize];
        // An end of the stream here leaves the error empty, so it is reported without a reason,
        // unlike an end inside a payload.
        if (!readFully (fd, header, headerSize))
            break;
        const auto version = UsbLinkChannel::readBigEndian32 (header);
        const auto type = UsbLinkChannel::readBigEndian32 (header + 4);
        const auto tag = UsbLinkChannel::readBigEndian32 (header + 8);
        const auto size = UsbLinkChannel::readBigEndian32 (header + 12);
        if (version != protocolVersion)
        {
            error = "a frame of version " + juce::String (version);
            break;
        }
        if (size > maxPayload)
        {
            error = "a frame of " + juce::String (size) + " bytes";
            break;
        }
        // The size is checked before anything is allocated.
        juce::MemoryBlock payload (size);
        if (size > 0 && !readFully (fd, payload.getData(), size))
        {
            error = "the channel ended inside a frame";
            break;
        }
        // Null once the last owner has let go and the destructor is waiting for this thread; there
        // is then nobody to tell.
        auto self = weak_from_this().lock();
        if (self == nullptr)
            return;
        osc::IncomingQueue::getInstance().post (
            [self, type, tag, payload = std::move (payload)]
            {
                // Asked at delivery, not when posting: frames already queued when the channel
                // closes are dropped here, including those behind a refused frame.
                if (self->closed)
                    return;
                if (!self->delegate.shouldAcceptFrame (*self, type))
                {
                    self->close();
                    return;
                }
                self->delegate.didReceiveFrame (*self, type, tag, payload);
            });
    }
    if (!closed)
        ::shutdown (fd, SHUT_RDWR);
    // Closing may cut a read in the middle of a payload, so the resulting error is dropped when
    // this side ended the channel.
    postEnd (closed ? juce::String() : error);
}
