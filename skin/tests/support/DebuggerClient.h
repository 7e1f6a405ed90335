#pragma once

// A small HTTP and WebSocket client (RFC 6455) for the script debugger's tests and benchmarks: it waits
// with the message loop running, since the debugger's messages reach the script thread through it. Header
// only and free of the test library, so that the benchmarks use it too.

#include <juce_events/juce_events.h>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace skin_testing
{

/** One TCP connection to 127.0.0.1 (or another IPv4 address) from the message thread. */
class DebuggerClient
{
public:
    /** The frame types of the socket protocol. */
    enum Opcode
    {
        text = 0x1,
        binary = 0x2,
        close = 0x8,
        ping = 0x9,
        pong = 0xa
    };

    /** Runs the message loop (on the message thread) until the condition holds or the time is up. */
    static bool waitFor (const std::function<bool()>& condition,
                         std::chrono::milliseconds deadline = std::chrono::milliseconds (5000))
    {
        const auto end = std::chrono::steady_clock::now() + deadline;
        auto* messages = juce::MessageManager::getInstanceWithoutCreating();

        while (!condition())
        {
            if (std::chrono::steady_clock::now() >= end)
                return condition();

            if (messages != nullptr && messages->isThisTheMessageThread())
                messages->runDispatchLoopUntil (1);
            else
                std::this_thread::yield();
        }

        return true;
    }

    DebuggerClient() = default;
    ~DebuggerClient() { disconnect(); }
    DebuggerClient (const DebuggerClient&) = delete;
    DebuggerClient& operator= (const DebuggerClient&) = delete;

    /** Connects; false when nothing listens there. */
    bool connectTo (int port, const char* address = "127.0.0.1")
    {
        disconnect();
        fd = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons (static_cast<uint16_t> (port));
        ::inet_pton (AF_INET, address, &to.sin_addr);

        if (fd < 0 || ::connect (fd, reinterpret_cast<sockaddr*> (&to), sizeof (to)) != 0)
        {
            disconnect();
            return false;
        }

        return true;
    }

    void disconnect()
    {
        if (fd >= 0)
            ::close (fd);
        fd = -1;
        buffer.reset();
    }

    bool isConnected() const noexcept { return fd >= 0; }

    /** Sends raw bytes. */
    bool sendRaw (const void* data, size_t size)
    {
        return fd >= 0 && ::send (fd, data, size, MSG_NOSIGNAL) == static_cast<ssize_t> (size);
    }

    bool sendRaw (const juce::String& textToSend)
    {
        return sendRaw (textToSend.toRawUTF8(), textToSend.getNumBytesAsUTF8());
    }

    /** Everything the server sends until it closes (or the deadline passes). */
    juce::String readUntilClosed (int timeoutMs = 5000)
    {
        waitFor ([this] { return !pump(); }, std::chrono::milliseconds (timeoutMs));
        return juce::String::fromUTF8 (static_cast<const char*> (buffer.getData()),
                                       static_cast<int> (buffer.getSize()));
    }

    /** An HTTP GET on its own connection: the whole answer, head and body. */
    static juce::String get (int port, const juce::String& path, const juce::String& host = {})
    {
        DebuggerClient client;

        if (!client.connectTo (port))
            return {};

        client.sendRaw ("GET " + path + " HTTP/1.1\r\nHost: " +
                        (host.isEmpty() ? "127.0.0.1:" + juce::String (port) : host) + "\r\n\r\n");
        return client.readUntilClosed();
    }

    /** The socket handshake with the extra header lines (each ended by CRLF); the answer's status line. */
    juce::String upgrade (int port, const juce::String& path, const juce::String& extraHeaders = {})
    {
        if (!connectTo (port))
            return {};

        sendRaw (
            "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + juce::String (port) +
            "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
            "Sec-WebSocket-Version: 13\r\n" +
            extraHeaders + "\r\n");

        juce::String head;
        waitFor (
            [&]
            {
                const auto alive = pump();
                head = juce::String::fromUTF8 (static_cast<const char*> (buffer.getData()),
                                               static_cast<int> (buffer.getSize()));
                return !alive || head.contains ("\r\n\r\n");
            });

        const auto end = head.indexOf ("\r\n\r\n");

        if (end >= 0)
            buffer.removeSection (0, static_cast<size_t> (end + 4));

        return head.upToFirstOccurrenceOf ("\r\n", false, false);
    }

    /** Sends one frame, masked as clients must unless told otherwise. */
    bool sendFrame (int opcode, const void* data, size_t size, bool final = true, bool masked = true)
    {
        juce::MemoryOutputStream frame;
        frame.writeByte (static_cast<char> ((final ? 0x80 : 0) | opcode));
        const auto maskBit = masked ? 0x80 : 0;

        if (size < 126)
            frame.writeByte (static_cast<char> (maskBit | static_cast<int> (size)));
        else if (size <= 0xffff)
        {
            frame.writeByte (static_cast<char> (maskBit | 126));
            frame.writeShortBigEndian (static_cast<short> (size));
        }
        else
        {
            frame.writeByte (static_cast<char> (maskBit | 127));
            frame.writeInt64BigEndian (static_cast<juce::int64> (size));
        }

        const uint8_t mask[4] = {0x12, 0x34, 0x56, 0x78};

        if (masked)
            frame.write (mask, 4);

        for (size_t i = 0; i < size; ++i)
            frame.writeByte (
                static_cast<char> (static_cast<const uint8_t*> (data)[i] ^ (masked ? mask[i % 4] : 0)));

        return sendRaw (frame.getData(), frame.getDataSize());
    }

    bool sendText (const juce::String& message)
    {
        return sendFrame (text, message.toRawUTF8(), message.getNumBytesAsUTF8());
    }

    /** The next frame from the server: its opcode and payload; false when the deadline passed or the
        connection ended first. */
    bool receiveFrame (int& opcode, juce::MemoryBlock& payload, int timeoutMs = 5000)
    {
        bool got = false;
        waitFor (
            [&]
            {
                got = takeFrame (opcode, payload);
                return got || !pump();
            },
            std::chrono::milliseconds (timeoutMs));
        return got || takeFrame (opcode, payload);
    }

    /** The next text message, answers and events alike. */
    bool receiveText (juce::String& message, int timeoutMs = 5000)
    {
        int opcode = 0;
        juce::MemoryBlock payload;

        while (receiveFrame (opcode, payload, timeoutMs))
            if (opcode == text)
            {
                message = payload.toString();
                return true;
            }

        return false;
    }

    /** Sends a protocol command and waits for its answer; events that come meanwhile are kept. */
    juce::var call (const juce::String& method, const juce::var& params = {}, int timeoutMs = 5000)
    {
        const auto id = ++lastId;
        auto* command = new juce::DynamicObject();
        command->setProperty ("id", id);
        command->setProperty ("method", method);

        if (!params.isVoid())
            command->setProperty ("params", params);

        if (!sendText (juce::JSON::toString (juce::var (command), true)))
            return {};

        return awaitAnswer (id, timeoutMs);
    }

    /** Waits for the answer of the command id; events that come meanwhile are kept. */
    juce::var awaitAnswer (int id, int timeoutMs = 5000)
    {
        juce::String message;

        while (receiveText (message, timeoutMs))
        {
            const auto parsed = juce::JSON::parse (message);

            if (static_cast<int> (parsed.getProperty ("id", -1)) == id)
                return parsed;

            events.push_back (parsed);
        }

        return {};
    }

    /** Waits for an event of the method; true once one came. */
    bool awaitEvent (const juce::String& method, int timeoutMs = 5000)
    {
        auto seen = [&]
        {
            for (auto& event : events)
                if (event.getProperty ("method", {}).toString() == method)
                    return true;
            return false;
        };

        juce::String message;

        while (!seen() && receiveText (message, timeoutMs))
            events.push_back (juce::JSON::parse (message));

        return seen();
    }

    /** Whether the server closed the connection (after a close frame or at once). */
    bool closedByServer (int timeoutMs = 5000)
    {
        return waitFor ([this] { return !pump(); }, std::chrono::milliseconds (timeoutMs));
    }

    /** The code of a close frame the server sent, or 0. */
    int closeCodeFromServer (int timeoutMs = 5000)
    {
        int opcode = 0;
        juce::MemoryBlock payload;

        while (receiveFrame (opcode, payload, timeoutMs))
            if (opcode == close && payload.getSize() >= 2)
                return static_cast<uint8_t> (payload[0]) << 8 | static_cast<uint8_t> (payload[1]);

        return 0;
    }

    std::vector<juce::var> events;
    int lastId = 0;

private:
    /** Reads what has arrived; false once the connection ended. */
    bool pump()
    {
        if (fd < 0)
            return false;

        char chunk[65536];

        for (;;)
        {
            const auto got = ::recv (fd, chunk, sizeof (chunk), MSG_DONTWAIT);

            if (got > 0)
            {
                buffer.append (chunk, static_cast<size_t> (got));
                continue;
            }

            if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            {
                ::close (fd);
                fd = -1;
                return false;
            }

            return true;
        }
    }

    bool takeFrame (int& opcode, juce::MemoryBlock& payload)
    {
        const auto* bytes = static_cast<const uint8_t*> (buffer.getData());
        const auto size = buffer.getSize();

        if (size < 2)
            return false;

        uint64_t length = bytes[1] & 0x7f;
        size_t header = 2;

        if (length >= 126)
        {
            const size_t extra = length == 126 ? 2 : 8;

            if (size < header + extra)
                return false;

            length = 0;

            for (size_t i = 0; i < extra; ++i)
                length = (length << 8) | bytes[header + i];

            header += extra;
        }

        if (size < header + length)
            return false;

        opcode = bytes[0] & 0x0f;
        payload = juce::MemoryBlock (bytes + header, static_cast<size_t> (length));
        buffer.removeSection (0, header + static_cast<size_t> (length));
        return true;
    }

    int fd = -1;
    juce::MemoryBlock buffer;
};

} // namespace skin_testing
