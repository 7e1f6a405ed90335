/*
 * Plays a usbmux hub on a Unix socket, so that tests can attach devices and have client code find
 * and connect to them. One thread runs the poll loop: it accepts clients, cuts their bytes into
 * messages and answers each through handle. Test threads change the devices and write notices
 * straight to the listening clients. One mutex guards clients, devices and the connect counter,
 * and the methods ending in Locked expect it to be held. A Connect that succeeds takes the socket
 * out of the daemon and gives it to the device's handler.
 */
#include "foundation/tests/support/FakeUsbmuxDaemon.h"

#include "foundation/sys/SocketWrites.h"

#include <plist/plist.h>

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace usbmux_testing
{

namespace
{
    // A header is four little-endian 32-bit words: total length, version, message kind and tag.
    // The length counts the header too.
    constexpr std::size_t headerSize = 16;
    constexpr std::uint32_t plistVersion = 1;
    constexpr std::uint32_t plistMessage = 8;
    // A client that announces more than this 1 MiB is dropped, which bounds what is buffered while
    // a message is incomplete.
    constexpr std::uint32_t maxMessage = 1 << 20;

    // mkdtemp writes the real name over the X's, so the string must be writable and is itself the
    // result.
    std::string makeFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "selkirt-usbmux-XXXXXX").string();
        if (::mkdtemp (pattern.data()) == nullptr)
            throw std::runtime_error ("cannot make a folder for the fake usbmux daemon");
        return pattern;
    }

    /** The process's hub address, put in its environment as the program loads: libusbmuxd reads the
        environment on threads of its own, which live as long as the process once anything subscribed to the
        hub, and a change of the environment while they run is a data race. Every daemon listens there, one
        after another. Empty when no folder could be made. */
    const struct ProcessAddress
    {
        std::string folder, socketPath;

        ProcessAddress()
        {
            try
            {
                folder = makeFolder();
            }
            catch (const std::runtime_error&)
            {
                // An exception leaving a static object's constructor would end the program before
                // any test ran; the daemon's constructor reports the empty folder instead.
                return;
            }
            socketPath = folder + "/usbmuxd";
            ::setenv ("USBMUXD_SOCKET_ADDRESS", ("UNIX:" + socketPath).c_str(), 1);
        }

        ~ProcessAddress()
        {
            // With an error code, remove_all reports failure without throwing, which a destructor
            // run at exit must not do.
            std::error_code ignored;
            if (!folder.empty())
                std::filesystem::remove_all (folder, ignored);
        }
    } processAddress;

    // Needs four readable bytes. The bytes 10 01 00 00 (hex) give 16 + 256 = 272. Each is widened
    // before its shift, as a top byte of 128 or more shifted by 24 would overflow an int.
    std::uint32_t readLe32 (const std::uint8_t* p)
    {
        return static_cast<std::uint32_t> (p[0]) | static_cast<std::uint32_t> (p[1]) << 8 |
               static_cast<std::uint32_t> (p[2]) << 16 | static_cast<std::uint32_t> (p[3]) << 24;
    }

    void writeLe32 (std::vector<std::uint8_t>& out, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back (static_cast<std::uint8_t> (v >> (8 * i)));
    }

    // handle sends 0 for success, 1 for a message it cannot parse or does not know, 2 for an
    // unknown device and 3 for a device that takes no connection on the port.
    std::string resultXml (std::uint64_t number)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>MessageType</key><string>Result</string><key>Number</key><integer>" +
               std::to_string (number) + "</integer></dict></plist>\n";
    }

    // A missing key and a value of another type both give an empty string. The item still belongs
    // to the dictionary, while the text is a copy that has to be freed here.
    std::string stringItem (plist_t dict, const char* key)
    {
        const auto item = plist_dict_get_item (dict, key);
        if (item == nullptr || plist_get_node_type (item) != PLIST_STRING)
            return {};
        char* text = nullptr;
        plist_get_string_val (item, &text);
        std::string s = text != nullptr ? text : "";
        std::free (text);
        return s;
    }

    // Gives 0 for a missing key or another type, so a Connect without a DeviceID looks up device
    // 0.
    std::uint64_t uintItem (plist_t dict, const char* key)
    {
        const auto item = plist_dict_get_item (dict, key);
        if (item == nullptr || plist_get_node_type (item) != PLIST_UINT)
            return 0;
        std::uint64_t v = 0;
        plist_get_uint_val (item, &v);
        return v;
    }
} // namespace

FakeUsbmuxDaemon::FakeUsbmuxDaemon()
{
    if (processAddress.folder.empty())
        throw std::runtime_error ("the fake usbmux daemon has no folder for the process's address");
    // bind refuses a path that exists, so a socket file left there is removed first.
    socketPath = processAddress.socketPath;
    ::unlink (socketPath.c_str());
    listenFd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    // The structure starts zeroed and its last byte is never copied over, so the path stays
    // terminated.
    std::strncpy (where.sun_path, socketPath.c_str(), sizeof where.sun_path - 1);
    // The first call that fails stops the chain, so errno still describes it in the message. The
    // pipe must not block, because run reads it until it is empty.
    if (listenFd < 0 || ::bind (listenFd, reinterpret_cast<sockaddr*> (&where), sizeof where) != 0 ||
        ::listen (listenFd, 16) != 0 || ::pipe2 (wakeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error ("the fake usbmux daemon cannot listen: " +
                                  std::string (std::strerror (errno)));
    // Started last, since run uses the listening socket and the pipe at once.
    thread = std::thread ([this] { run(); });
}

FakeUsbmuxDaemon::~FakeUsbmuxDaemon()
{
    {
        // The flag is set before the wake-up, so the loop finds it when it next takes the lock.
        std::lock_guard<std::mutex> g (lock);
        quitting = true;
    }
    wake();
    // The thread must be gone before the descriptors it polls are closed. Tunnels already handed
    // over are no longer in clients and stay open.
    thread.join();
    for (auto& c : clients)
        ::close (c.fd);
    ::close (listenFd);
    ::close (wakeFds[0]);
    ::close (wakeFds[1]);
    ::unlink (socketPath.c_str());
}

// A text of 100 bytes gives a length word of 116. An answer repeats the tag of its request, and
// notices carry 0.
std::vector<std::uint8_t> FakeUsbmuxDaemon::makeMessage (const std::string& xml, std::uint32_t tag)
{
    std::vector<std::uint8_t> out;
    writeLe32 (out, static_cast<std::uint32_t> (headerSize + xml.size()));
    writeLe32 (out, plistVersion);
    writeLe32 (out, plistMessage);
    writeLe32 (out, tag);
    out.insert (out.end(), xml.begin(), xml.end());
    return out;
}

// Serves both as a notice and, without its outer plist, as an entry of the device list. The texts
// are inserted as they stand, so they must hold no XML markup characters.
std::string FakeUsbmuxDaemon::attachedXml (std::uint32_t deviceId, const Device& device) const
{
    const auto id = std::to_string (deviceId);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>MessageType</key><string>Attached</string><key>DeviceID</key><integer>" +
           id + "</integer><key>Properties</key><dict><key>ConnectionType</key><string>" +
           device.connectionType + "</string>" +
           (device.connectionType == "Network"
                ? "<key>NetworkAddress</key><data>EAIAAH8AAAEAAAAAAAAAAA==</data>"
                : std::string()) +
           "<key>DeviceID</key><integer>" + id +
           "</integer><key>LocationID</key><integer>0</integer><key>ProductID</key><integer>4776</integer>"
           "<key>SerialNumber</key><string>" +
           device.udid + "</string></dict></dict></plist>\n";
}

void FakeUsbmuxDaemon::attach (std::uint32_t deviceId, const std::string& udid, Connector connector,
                               const std::string& connectionType)
{
    std::lock_guard<std::mutex> g (lock);
    // An id already attached gets its device replaced, and listeners see a second Attached with no
    // Detached between.
    auto& device = devices[deviceId];
    device = {udid, connectionType, std::move (connector)};
    // Storing and announcing under one lock means that a client starting to listen meanwhile gets
    // the device exactly once, from the list or from this notice.
    broadcastLocked (makeMessage (attachedXml (deviceId, device), 0));
}

void FakeUsbmuxDaemon::detach (std::uint32_t deviceId)
{
    std::lock_guard<std::mutex> g (lock);
    // An id that is not attached sends nothing, so listeners see one Detached for each removal.
    if (devices.erase (deviceId) == 0)
        return;
    sendDeviceMessageLocked ("Detached", deviceId);
}

// Unlike detach, this does not look the id up: the notice goes out for an unknown device too.
void FakeUsbmuxDaemon::pair (std::uint32_t deviceId)
{
    std::lock_guard<std::mutex> g (lock);
    sendDeviceMessageLocked ("Paired", deviceId);
}

void FakeUsbmuxDaemon::notice (const std::string& messageType, std::uint32_t deviceId)
{
    std::lock_guard<std::mutex> g (lock);
    sendDeviceMessageLocked (messageType, deviceId);
}

void FakeUsbmuxDaemon::sendDeviceMessageLocked (const std::string& messageType, std::uint32_t deviceId)
{
    const auto message = makeMessage (
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>MessageType</key>"
        "<string>" +
            messageType + "</string><key>DeviceID</key><integer>" + std::to_string (deviceId) +
            "</integer></dict></plist>\n",
        0);
    broadcastLocked (message);
}

// The bytes go out unchecked, so a test can send a broken or partial message as well as a whole
// one.
void FakeUsbmuxDaemon::sendToListeners (const std::vector<std::uint8_t>& bytes)
{
    std::lock_guard<std::mutex> g (lock);
    broadcastLocked (bytes);
}

void FakeUsbmuxDaemon::sendMessageToListeners (const std::string& messageType)
{
    sendToListeners (makeMessage ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                  "<key>MessageType</key><string>" +
                                      messageType + "</string></dict></plist>\n",
                                  0));
}

bool FakeUsbmuxDaemon::waitForListeners (int n, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> g (lock);
    // The count is taken anew each time run signals the end of a round. The result is false if the
    // timeout passes with fewer than n listeners.
    return changed.wait_for (g, timeout,
                             [this, n]
                             {
                                 int count = 0;
                                 for (const auto& c : clients)
                                     count += c.listening ? 1 : 0;
                                 return count >= n;
                             });
}

int FakeUsbmuxDaemon::listenerCount()
{
    std::lock_guard<std::mutex> g (lock);
    int count = 0;
    for (const auto& c : clients)
        count += c.listening ? 1 : 0;
    return count;
}

int FakeUsbmuxDaemon::connectCount()
{
    std::lock_guard<std::mutex> g (lock);
    // Counts the Connect requests received, refused ones included.
    return connects;
}

void FakeUsbmuxDaemon::writeLocked (int fd, const std::vector<std::uint8_t>& bytes)
{
    sys::sendWhole (fd, bytes.data(), bytes.size());
}

void FakeUsbmuxDaemon::broadcastLocked (const std::vector<std::uint8_t>& bytes)
{
    // A listener that stops reading (a client library that left an old connection open) would block the
    // daemon under its lock: as a real hub, it is cut off once it cannot take a notice within a second.
    for (auto& c : clients)
    {
        if (!c.listening)
            continue;
        // A send may take only part of the bytes: if 150 of 400 go out, the next one starts at 150
        // with 250 left.
        std::size_t done = 0;
        while (done < bytes.size())
        {
            // MSG_NOSIGNAL turns a closed peer into an error instead of a signal that would end
            // the process; MSG_DONTWAIT keeps just this call from blocking.
            const auto n =
                ::send (c.fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0)
                done += static_cast<std::size_t> (n);
            else if (n < 0 && errno == EINTR)
                continue;
            else if (pollfd out{c.fd, POLLOUT, 0};
                     n < 0 && errno == EAGAIN && ::poll (&out, 1, 1000) > 0 && (out.revents & POLLOUT) != 0)
                continue;
            else
                break;
        }
        if (done < bytes.size())
        {
            // A message cut short would garble all that follows, so the client is ended. The
            // socket is shut down rather than closed: run sees it end, closes it and removes the
            // entry, while this loop's list stays unchanged.
            c.listening = false;
            ::shutdown (c.fd, SHUT_RDWR);
        }
    }
}

void FakeUsbmuxDaemon::wake()
{
    const char byte = 1;
    // The result can be ignored: a full pipe already holds a wake-up that has not been read.
    [[maybe_unused]] const auto written = ::write (wakeFds[1], &byte, 1);
}

void FakeUsbmuxDaemon::run()
{
    for (;;)
    {
        // The pipe and the listening socket keep slots 0 and 1, so clients start at 2. The list is
        // built anew each round, as clients come and go.
        std::vector<pollfd> fds{{wakeFds[0], POLLIN, 0}, {listenFd, POLLIN, 0}};
        {
            // Held only while the list is copied, so that tests can attach devices while poll
            // sleeps.
            std::lock_guard<std::mutex> g (lock);
            if (quitting)
                return;
            for (const auto& c : clients)
                fds.push_back ({c.fd, POLLIN, 0});
        }
        if (::poll (fds.data(), fds.size(), -1) < 0 && errno != EINTR)
            return;
        if (fds[0].revents != 0)
        {
            char drain[64];
            // Bytes left in the pipe would make every later poll return at once.
            while (::read (wakeFds[0], drain, sizeof drain) > 0)
            {
            }
        }
        std::lock_guard<std::mutex> g (lock);
        if (fds[1].revents != 0)
        {
            const int fd = ::accept4 (listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            // The new client is not in this round's list and is first polled in the next.
            if (fd >= 0)
                clients.push_back ({fd, {}, false});
        }
        for (std::size_t i = 2; i < fds.size(); ++i)
        {
            if (fds[i].revents == 0)
                continue;
            auto client = std::find_if (clients.begin(), clients.end(),
                                        [fd = fds[i].fd] (const Client& c) { return c.fd == fd; });
            if (client == clients.end())
                continue;
            std::uint8_t buffer[4096];
            const auto n = ::recv (client->fd, buffer, sizeof buffer, 0);
            // Zero means that the client closed its end and a negative value is an error; both end
            // the connection.
            bool drop = n <= 0;
            if (!drop)
                client->buffer.insert (client->buffer.end(), buffer, buffer + n);
            // One read may bring several messages or a part of one. Two messages of 200 bytes and
            // 10 bytes of a third are handled as two, and the 10 bytes wait for more.
            while (!drop && client->buffer.size() >= headerSize)
            {
                const auto length = readLe32 (client->buffer.data());
                // A length below 16 could not cover its own header, and a length of 0 would never
                // use up any bytes, so the loop would not end.
                if (length < headerSize || length > maxMessage)
                {
                    drop = true;
                    break;
                }
                if (client->buffer.size() < length)
                    break;
                const auto tag = readLe32 (client->buffer.data() + 12);
                std::vector<std::uint8_t> body (client->buffer.begin() + headerSize,
                                                client->buffer.begin() + length);
                client->buffer.erase (client->buffer.begin(), client->buffer.begin() + length);
                handle (*client, tag, body);
                // A Connect has given the socket away, so what is left in the buffer is no longer
                // read as messages.
                if (client->fd < 0)
                    break;
            }
            if (drop && client->fd >= 0)
            {
                ::close (client->fd);
                client->fd = -1;
            }
        }
        // Entries are removed only after the loop, so that the iterators used in it stay valid.
        std::erase_if (clients, [] (const Client& c) { return c.fd < 0; });
        changed.notify_all();
    }
}

// Runs on the daemon's thread with the lock held. Connectors and handlers are called from here, so
// they must not call the daemon's public methods, which take the same lock.
void FakeUsbmuxDaemon::handle (Client& client, std::uint32_t tag, const std::vector<std::uint8_t>& body)
{
    plist_t message = nullptr;
    plist_from_xml (reinterpret_cast<const char*> (body.data()), static_cast<std::uint32_t> (body.size()),
                    &message);
    if (message == nullptr || plist_get_node_type (message) != PLIST_DICT)
    {
        if (message != nullptr)
            plist_free (message);
        writeLocked (client.fd, makeMessage (resultXml (1), tag));
        return;
    }
    const auto type = stringItem (message, "MessageType");
    if (type == "Listen")
    {
        // The result comes first, then the devices already attached. The lock keeps any new notice
        // from coming between them.
        writeLocked (client.fd, makeMessage (resultXml (0), tag));
        client.listening = true;
        for (const auto& [id, device] : devices)
            writeLocked (client.fd, makeMessage (attachedXml (id, device), 0));
    }
    else if (type == "ListDevices")
    {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                          "<key>DeviceList</key><array>";
        for (const auto& [id, device] : devices)
        {
            auto attached = attachedXml (id, device);
            // The cut runs from the first "<dict>" to the last "</plist>", which keeps the whole
            // outer dictionary with its nested Properties.
            const auto from = attached.find ("<dict>");
            const auto to = attached.rfind ("</plist>");
            xml += attached.substr (from, to - from);
        }
        xml += "</array></dict></plist>\n";
        writeLocked (client.fd, makeMessage (xml, tag));
    }
    else if (type == "Connect")
    {
        ++connects;
        const auto id = static_cast<std::uint32_t> (uintItem (message, "DeviceID"));
        const auto wirePort = static_cast<std::uint16_t> (uintItem (message, "PortNumber"));
        // The port arrives in network byte order, as a swapped number: port 80 (0x0050) comes as
        // 20480 (0x5000).
        const auto port = static_cast<std::uint16_t> ((wirePort >> 8) | (wirePort << 8));
        const auto found = devices.find (id);
        TunnelHandler handler;
        // A device without a connector, or whose connector returns an empty handler, refuses the
        // port.
        if (found != devices.end() && found->second.connector)
            handler = found->second.connector (port);
        if (!handler)
        {
            writeLocked (client.fd, makeMessage (resultXml (found == devices.end() ? 2 : 3), tag));
        }
        else
        {
            // The client's socket becomes the tunnel, and the device's end takes it over.
            writeLocked (client.fd, makeMessage (resultXml (0), tag));
            // The success answer is already written, so it comes before any tunnel data. Setting
            // the descriptor to -1 before the handler runs keeps run from closing a socket that
            // now belongs to the handler.
            const int tunnel = client.fd;
            client.fd = -1;
            handler (tunnel);
        }
    }
    else
    {
        writeLocked (client.fd, makeMessage (resultXml (1), tag));
    }
    plist_free (message);
}

} // namespace usbmux_testing
