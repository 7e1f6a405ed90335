#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace usbmux_testing
{

/** A device hub for tests: a usbmux daemon on a Unix socket in a temporary folder, reached by libusbmuxd
    through USBMUXD_SOCKET_ADDRESS, speaking the plist messages "Listen", "Attached", "Detached", "Connect"
    (and "ListDevices"). Each attached device has a connector that gets the tunnel of a "Connect". */
class FakeUsbmuxDaemon
{
public:
    /** Takes over the socket of an accepted "Connect" once the daemon has answered it. The daemon's
        thread; it must not block. */
    using TunnelHandler = std::function<void (int socket)>;

    /** Answers a "Connect" to the port (host order): a handler for the tunnel, or none to refuse it
        ("connection refused"). The daemon's thread. */
    using Connector = std::function<TunnelHandler (std::uint16_t port)>;

    /** Listens at the process's address, in a temporary folder, which USBMUXD_SOCKET_ADDRESS names from the
        program's start (it is never changed while threads run). */
    FakeUsbmuxDaemon();

    /** Closes every connection and removes the socket. */
    ~FakeUsbmuxDaemon();

    FakeUsbmuxDaemon (const FakeUsbmuxDaemon&) = delete;
    FakeUsbmuxDaemon& operator= (const FakeUsbmuxDaemon&) = delete;

    /** "UNIX:" and the socket's path. */
    std::string address() const { return "UNIX:" + socketPath; }

    /** Attaches a device and tells every listening client. connectionType is "USB" or "Network". */
    void attach (std::uint32_t deviceId, const std::string& udid, Connector connector,
                 const std::string& connectionType = "USB");

    /** Detaches the device and tells every listening client. */
    void detach (std::uint32_t deviceId);

    /** Tells every listening client that the device is paired ("Paired" with its id). */
    void pair (std::uint32_t deviceId);

    /** Tells every listening client the message of the type about the device ("Detached", "Paired", ...),
        whether or not it is attached: notices out of order. */
    void notice (const std::string& messageType, std::uint32_t deviceId);

    /** Writes the bytes to every listening client as they are (malformed messages). */
    void sendToListeners (const std::vector<std::uint8_t>& bytes);

    /** Writes a well-formed plist message of the type with no other keys to every listening client. */
    void sendMessageToListeners (const std::string& messageType);

    /** Waits until at least n clients listen; false at the deadline. */
    bool waitForListeners (int n, std::chrono::milliseconds timeout = std::chrono::seconds (10));

    /** The number of clients listening now. */
    int listenerCount();

    /** The "Connect" requests answered so far (taken or refused). */
    int connectCount();

    /** A whole usbmux message with a plist body of the given XML text. */
    static std::vector<std::uint8_t> makeMessage (const std::string& xml, std::uint32_t tag);

private:
    struct Client
    {
        int fd = -1;
        std::vector<std::uint8_t> buffer;
        bool listening = false;
    };

    struct Device
    {
        std::string udid;
        std::string connectionType;
        Connector connector;
    };

    void run();
    void handle (Client& client, std::uint32_t tag, const std::vector<std::uint8_t>& body);
    void writeLocked (int fd, const std::vector<std::uint8_t>& bytes);
    void broadcastLocked (const std::vector<std::uint8_t>& bytes);
    void sendDeviceMessageLocked (const std::string& messageType, std::uint32_t deviceId);
    std::string attachedXml (std::uint32_t deviceId, const Device& device) const;
    void wake();

    std::string socketPath;
    int listenFd = -1;
    int wakeFds[2] = {-1, -1};

    std::mutex lock;
    std::condition_variable changed;
    std::map<std::uint32_t, Device> devices;
    std::vector<Client> clients;
    int connects = 0;
    bool quitting = false;
    std::thread thread;
};

} // namespace usbmux_testing
