/*
 * Serves the debugging target over loopback and carries text messages between one attached client
 * and the script thread. One thread polls the listener, the session and the pending connections; a
 * finished request head gets an HTTP answer or becomes the session. Session bytes gather in a
 * buffer, are cut into frames, joined into messages and queued for the script thread, while
 * outgoing frames are written directly by the thread that sends them. The socket's writes and the
 * message queue have separate locks, never held together. Sockets are closed by the server's
 * thread, or by stop once that thread has ended.
 */
#include "skin/script/ScriptDebuggerServer.h"

#include <v8.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>

namespace maquillage
{

namespace
{
    // Also bounds how late the server's thread notices a stop, a passed head deadline or a session
    // attached since the last poll.
    constexpr int kPollMs = 50;
    constexpr int kWriteDeadlineMs = 5000;

    // The enumerators are unscoped, so a plain close in this namespace means the opcode; the
    // system call has to be written ::close.
    enum Opcode
    {
        continuation = 0x0,
        text = 0x1,
        binary = 0x2,
        close = 0x8,
        ping = 0x9,
        pong = 0xa
    };

    // Sent in the close frame as two bytes, high byte first.
    enum CloseCode
    {
        normalClosure = 1000,
        protocolError = 1002,
        unsupportedData = 1003,
        invalidText = 1007,
        messageTooBig = 1009
    };

    /** SHA-1 of the bytes (only for the socket handshake's accept key, where the protocol asks for it). */
    std::array<uint8_t, 20> sha1 (const void* data, size_t size)
    {
        uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
        std::vector<uint8_t> bytes (static_cast<const uint8_t*> (data),
                                    static_cast<const uint8_t*> (data) + size);
        // Taken from the size before padding, since the trailer holds the length of the message
        // alone.
        const auto bits = static_cast<uint64_t> (size) * 8;
        bytes.push_back (0x80);

        // Zeros leave exactly 8 bytes of the last chunk for the bit count. A 24-character key with
        // the 36-character GUID is 60 bytes: 0x80 makes 61, 59 zeros make 120, and the count makes
        // 128, two chunks.
        while (bytes.size() % 64 != 56)
            bytes.push_back (0);

        for (int i = 7; i >= 0; --i)
            bytes.push_back (static_cast<uint8_t> (bits >> (8 * i)));

        // n has to stay within 1 to 31, as a shift of a 32-bit value by 32 is undefined; the calls
        // here use 1, 5 and 30.
        auto rotate = [] (uint32_t v, int n) { return (v << n) | (v >> (32 - n)); };

        for (size_t chunk = 0; chunk < bytes.size(); chunk += 64)
        {
            uint32_t w[80];

            // Words are read high byte first whatever the machine's own byte order.
            for (int i = 0; i < 16; ++i)
                w[i] = static_cast<uint32_t> (bytes[chunk + 4 * i] << 24 | bytes[chunk + 4 * i + 1] << 16 |
                                              bytes[chunk + 4 * i + 2] << 8 | bytes[chunk + 4 * i + 3]);

            for (int i = 16; i < 80; ++i)
                w[i] = rotate (w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);

            auto a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];

            for (int i = 0; i < 80; ++i)
            {
                uint32_t f = 0, k = 0;

                if (i < 20)
                    f = (b & c) | (~b & d), k = 0x5A827999;
                else if (i < 40)
                    f = b ^ c ^ d, k = 0x6ED9EBA1;
                else if (i < 60)
                    f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDC;
                else
                    f = b ^ c ^ d, k = 0xCA62C1D6;

                // Computed before the shifts below, which overwrite its inputs; they run from e up
                // to b so that each takes its neighbour's old value.
                const auto next = rotate (a, 5) + f + e + k + w[i];
                e = d;
                d = c;
                c = rotate (b, 30);
                b = a;
                a = next;
            }

            h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
        }

        std::array<uint8_t, 20> digest{};

        // Takes the bytes out high byte first: byte 5 comes from h[1] shifted right by 16.
        for (size_t i = 0; i < 20; ++i)
            digest[i] = static_cast<uint8_t> (h[i / 4] >> (24 - 8 * (i % 4)));

        return digest;
    }

    /** Writes everything, waiting at most the deadline for room; false when the peer went away. */
    bool writeAll (int socket, const void* data, size_t size)
    {
        auto* bytes = static_cast<const char*> (data);
        // One deadline covers the whole buffer, so a peer that takes a few bytes now and then
        // can't stretch the wait.
        const auto deadline = juce::Time::getMillisecondCounter() + kWriteDeadlineMs;

        while (size > 0)
        {
            // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a
            // SIGPIPE, which would end the process by default. MSG_DONTWAIT keeps the wait in the
            // poll below, where the deadline is checked.
            const auto sent = ::send (socket, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);

            if (sent > 0)
            {
                bytes += sent;
                size -= static_cast<size_t> (sent);
                continue;
            }

            // A full buffer or an interrupted call is retried after the poll; any other error
            // means the connection can't be written any more.
            if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return false;

            pollfd waiting{socket, POLLOUT, 0};

            if (juce::Time::getMillisecondCounter() > deadline || ::poll (&waiting, 1, kPollMs) < 0)
                return false;
        }

        return true;
    }

    juce::String jsonText (const juce::var& value)
    {
        return juce::JSON::toString (value, false);
    }
} // namespace

// A parsed request head. A missing header reads as an empty string, so a check for mere presence
// has to ask the headers array itself.
struct ScriptDebuggerServer::Request
{
    juce::String method, path, version;
    juce::StringPairArray headers; // names in lower case

    juce::String header (const char* name) const { return headers.getValue (name, {}); }
};

// The target id is made once per object, so the socket path stays the same over a stop and a new
// start.
ScriptDebuggerServer::ScriptDebuggerServer (const juce::String& targetTitle, std::function<void()> arrived)
    : juce::Thread ("ScriptDebugger"), title (targetTitle), targetId (juce::Uuid().toDashedString()),
      messageArrived (std::move (arrived))
{
}

ScriptDebuggerServer::~ScriptDebuggerServer()
{
    // The thread uses the members, so it has to end before they are destroyed; the base class's
    // destructor would run too late for that.
    stop();
}

bool ScriptDebuggerServer::start (int port)
{
    // Makes a second start a move to the new port, and leaves port 0 and no session behind if the
    // steps below fail.
    stop();
    listener = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);

    if (listener < 0)
        return false;

    // Lets a restart bind the same port while connections of the previous run still linger in the
    // system.
    const int yes = 1;
    ::setsockopt (listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof (yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons (static_cast<uint16_t> (port));
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK); // never any other interface

    socklen_t length = sizeof (address);

    if (::bind (listener, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0 ||
        ::listen (listener, 4) != 0 ||
        ::getsockname (listener, reinterpret_cast<sockaddr*> (&address), &length) != 0)
    {
        ::close (listener);
        listener = -1;
        return false;
    }

    // Read back from the socket, since port 0 lets the system choose. It is set before the thread
    // starts because the Host check and the target's description use it.
    boundPort = ntohs (address.sin_port);
    stopping = false;
    startThread();
    return true;
}

// The flag goes up before the wake-up, so a waiting receive finds its condition true and returns.
// Sockets are closed only after the thread has ended, otherwise it could poll a descriptor number
// already given to something else. Harmless when nothing runs. It can't be called from the
// messageArrived handler, as the thread would wait for its own end.
void ScriptDebuggerServer::stop()
{
    stopping = true;
    queued.notify_all();
    signalThreadShouldExit();
    stopThread (-1); // the thread looks at the flag between two polls

    closeSession (normalClosure);

    if (listener >= 0)
        ::close (listener);

    listener = -1;
    boundPort = 0;
}

// Counts requests instead of setting a flag, so nobody has to reset it. A pause that began at 2
// ends when the count reads 3, while requests made before the pause don't touch it.
void ScriptDebuggerServer::requestLeavePause()
{
    ++leaveRequests;
    queued.notify_all();
}

// Compares with a count that belongs to the script thread, so this and receive are to be called
// there.
bool ScriptDebuggerServer::shouldLeavePause() const
{
    return stopping.load() || leaveRequests.load() != leaveRequestsAtPause;
}

void ScriptDebuggerServer::setPaused (bool isPausedNow)
{
    // Noted before paused is published: another thread that sees the pause and then asks to leave
    // it is sure to raise the count past this value.
    leaveRequestsAtPause = leaveRequests.load();
    paused.store (isPausedNow);
}

// The 20 digest bytes become 28 characters of base-64.
juce::String ScriptDebuggerServer::acceptKeyFor (const juce::String& key)
{
    const auto text = key.trim() + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    const auto digest = sha1 (text.toRawUTF8(), text.getNumBytesAsUTF8());
    return juce::Base64::toBase64 (digest.data(), digest.size());
}

// The watched list is rebuilt on each pass: slot 0 is the listener, slot 1 the session, and slot 2
// + i belongs to pendingRequests[i]. The rest of the pass relies on this match.
void ScriptDebuggerServer::run()
{
    std::vector<pollfd> watched;

    while (!threadShouldExit())
    {
        watched.assign (1, {listener, POLLIN, 0});
        {
            // Other threads look at the session under this lock, and it is changed only while the
            // lock is held.
            const std::lock_guard lock (writeLock);
            watched.push_back ({session, POLLIN, 0});
        }

        for (auto& pendingRequest : pendingRequests)
            watched.push_back ({pendingRequest.socket, POLLIN, 0});

        // A closed session's slot stays in the list with -1, which poll passes over.
        if (::poll (watched.data(), watched.size(), kPollMs) < 0)
            continue;

        // Hang-up and error also lead to a read, because the failing read is what ends the
        // session.
        if (watched[1].fd >= 0 && (watched[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0)
            readFromSession();

        // Heads are read as far as they came; a finished one is served, a refused or late one answered.
        const auto now = juce::Time::getMillisecondCounter();

        // Runs backwards so that erasing an entry leaves the lower ones still matching their
        // watched slots.
        for (size_t i = pendingRequests.size(); i-- > 0;)
        {
            auto state = HeadState::incomplete;

            if ((watched[2 + i].revents & (POLLIN | POLLHUP | POLLERR)) != 0)
                state = readHead (pendingRequests[i]);

            // A head that is complete in this pass is served even if its deadline has just gone
            // by; only an incomplete one can be late.
            if (state == HeadState::incomplete && now <= pendingRequests[i].deadline)
                continue;

            const auto taken = std::move (pendingRequests[i]);
            pendingRequests.erase (pendingRequests.begin() + (std::ptrdiff_t)i);

            if (state == HeadState::complete)
            {
                serveNewConnection (taken.socket, taken.head);
                continue;
            }

            answer (taken.socket, "400 Bad Request", "text/plain", "Bad request\n");
            ::close (taken.socket);
        }

        // Comes last, since a connection added earlier in the pass would have no slot in the
        // watched list. One is taken per pass; others wait in the listen backlog and make the next
        // poll return at once.
        if ((watched[0].revents & POLLIN) != 0)
            acceptConnection();
    }

    // Connections still waiting at the end are closed without an answer.
    for (auto& pendingRequest : pendingRequests)
        ::close (pendingRequest.socket);

    pendingRequests.clear();
}

// Only registers the connection; its head is read in later passes, so accepting never waits for a
// client's bytes.
void ScriptDebuggerServer::acceptConnection()
{
    const auto client = ::accept4 (listener, nullptr, nullptr, SOCK_CLOEXEC);

    if (client < 0)
        return;

    if (pendingRequests.size() >= kMaxPendingRequests)
    {
        answer (client, "503 Service Unavailable", "text/plain", "Busy\n");
        ::close (client);
        return;
    }

    pendingRequests.push_back (
        {client, {}, juce::Time::getMillisecondCounter() + (juce::uint32)requestDeadlineMs.load()});
}

// Takes what has arrived and keeps it in the entry, so the next call goes on from there.
ScriptDebuggerServer::HeadState ScriptDebuggerServer::readHead (PendingRequest& pendingRequest)
{
    auto& head = pendingRequest.head;
    char c = 0;

    // One byte at a time up to the blank line, so nothing of a socket's first frame is read here.
    for (;;)
    {
        if (head.getSize() >= 4 &&
            std::memcmp (static_cast<const char*> (head.getData()) + head.getSize() - 4, "\r\n\r\n", 4) == 0)
            return HeadState::complete;

        // Checked after the blank line, so a head of exactly kMaxRequestBytes that ends properly
        // still counts as complete.
        if (head.getSize() >= kMaxRequestBytes)
            return HeadState::refused;

        const auto got = ::recv (pendingRequest.socket, &c, 1, MSG_DONTWAIT);

        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return HeadState::incomplete;

        // Zero means that the client closed its side before the head was whole.
        if (got != 1)
            return HeadState::refused;

        head.append (&c, 1);
    }
}

bool ScriptDebuggerServer::parseRequest (const juce::MemoryBlock& raw, Request& request)
{
    if (!juce::CharPointer_UTF8::isValidString (static_cast<const char*> (raw.getData()),
                                                static_cast<int> (raw.getSize())))
        return false;

    juce::StringArray lines;
    // addTokens breaks at either character, not at the pair, so each line end yields an empty
    // string that has to be removed.
    lines.addTokens (raw.toString().upToLastOccurrenceOf ("\r\n\r\n", false, false), "\r\n", {});
    lines.removeEmptyStrings();

    if (lines.isEmpty())
        return false;

    juce::StringArray requestLine;
    requestLine.addTokens (lines[0], " ", {});

    // Exactly three parts with a path from the root: "GET /json HTTP/1.1" passes, a full URL in
    // place of the path does not.
    if (requestLine.size() != 3 || !requestLine[1].startsWith ("/") || !requestLine[2].startsWith ("HTTP/1."))
        return false;

    request.method = requestLine[0];
    request.path = requestLine[1];
    request.version = requestLine[2];

    for (int i = 1; i < lines.size(); ++i)
    {
        if (!lines[i].containsChar (':'))
            return false;

        // Cut at the first colon only, so "Host: localhost:9222" keeps "localhost:9222" as its
        // value. A repeated header replaces the earlier one.
        request.headers.set (lines[i].upToFirstOccurrenceOf (":", false, false).trim().toLowerCase(),
                             lines[i].fromFirstOccurrenceOf (":", false, false).trim());
    }

    return true;
}

// The length counts UTF-8 bytes, not characters. A failed write is ignored because each caller
// closes the connection right afterwards.
void ScriptDebuggerServer::answer (int client, const juce::String& status, const juce::String& contentType,
                                   const juce::String& body)
{
    const auto text = "HTTP/1.1 " + status + "\r\nContent-Type: " + contentType +
                      "\r\nContent-Length: " + juce::String (body.getNumBytesAsUTF8()) +
                      "\r\nConnection: close\r\n\r\n" + body;
    writeAll (client, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

// The port is part of the match: on 9222 "localhost:9222" passes, while "localhost" alone, a
// missing header or another name that resolves to loopback does not.
bool ScriptDebuggerServer::isAllowedHost (const juce::String& host) const
{
    const auto port = ":" + juce::String (boundPort.load());
    return host.equalsIgnoreCase ("127.0.0.1" + port) || host.equalsIgnoreCase ("localhost" + port);
}

juce::String ScriptDebuggerServer::describeTarget() const
{
    const auto address = "127.0.0.1:" + juce::String (boundPort.load()) + "/" + targetId;
    // Reference-counted: the var made from it in the return statement takes ownership.
    auto* target = new juce::DynamicObject();
    target->setProperty ("description", "skin scripts");
    target->setProperty ("devtoolsFrontendUrl",
                         "devtools://devtools/bundled/js_app.html?experiments=true&v8only=true&ws=" +
                             address);
    target->setProperty ("id", targetId);
    target->setProperty ("title", title);
    target->setProperty ("type", "node");
    target->setProperty ("url", "file://");
    target->setProperty ("webSocketDebuggerUrl", "ws://" + address);
    return jsonText (juce::Array<juce::var>{juce::var (target)});
}

// Owns the client's socket: each way out closes it, except the completed handshake, which hands it
// over as the session. The Host check precedes every reply with content, so a refused host never
// learns the target id.
void ScriptDebuggerServer::serveNewConnection (int client, const juce::MemoryBlock& head)
{
    Request request;

    if (!parseRequest (head, request))
    {
        answer (client, "400 Bad Request", "text/plain", "Bad request\n");
        ::close (client);
        return;
    }

    if (!isAllowedHost (request.header ("host")))
    {
        answer (client, "403 Forbidden", "text/plain", "Host not allowed\n");
        ::close (client);
        return;
    }

    const auto upgrade = request.header ("upgrade").equalsIgnoreCase ("websocket");

    if (request.method != "GET")
    {
        answer (client, "405 Method Not Allowed", "text/plain", "Only GET\n");
        ::close (client);
        return;
    }

    if (!upgrade)
    {
        if (request.path == "/json/version")
        {
            auto* version = new juce::DynamicObject();
            version->setProperty ("Browser", title);
            version->setProperty ("Protocol-Version", "1.3");
            version->setProperty ("V8-Version", juce::String (v8::V8::GetVersion()));
            answer (client, "200 OK", "application/json; charset=UTF-8", jsonText (juce::var (version)));
        }
        else if (request.path == "/json" || request.path == "/json/list")
        {
            answer (client, "200 OK", "application/json; charset=UTF-8", describeTarget());
        }
        else
        {
            answer (client, "404 Not Found", "text/plain", "Unknown path\n");
        }

        ::close (client);
        return;
    }

    // A web page's script may open sockets to loopback too: only clients without an Origin are taken.
    const auto key = request.header ("sec-websocket-key");
    // The first reason that applies decides the status, so a second client sees 409 only if its
    // request was otherwise acceptable. An Origin header counts even when empty.
    juce::String refusal;

    if (request.headers.containsKey ("origin"))
        refusal = "403 Forbidden";
    else if (request.path != "/" + targetId)
        refusal = "404 Not Found";
    else if (key.isEmpty() || request.header ("sec-websocket-version") != "13" ||
             !request.header ("connection").containsIgnoreCase ("upgrade"))
        refusal = "400 Bad Request";
    else if (session >= 0)
        refusal = "409 Conflict"; // one session at a time

    if (refusal.isNotEmpty())
    {
        answer (client, refusal, "text/plain", "Refused\n");
        ::close (client);
        return;
    }

    const auto handshake = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                           "Sec-WebSocket-Accept: " +
                           acceptKeyFor (key) + "\r\n\r\n";

    // Sent before the session is set; otherwise another thread's frame could reach the client
    // ahead of the handshake.
    if (!writeAll (client, handshake.toRawUTF8(), handshake.getNumBytesAsUTF8()))
    {
        ::close (client);
        return;
    }

    // Small frames go out at once instead of being held back to be joined with later ones.
    const int noDelay = 1;
    ::setsockopt (client, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof (noDelay));
    {
        const std::lock_guard lock (writeLock);
        session = client;
    }

    incoming.reset();
    partMessage.reset();
    inFragmentedMessage = false;
    {
        const std::lock_guard lock (queueLock);
        messages.clear();
        // Numbers rise from 1 and 0 means no session, so a reader that saw 1 and now sees 2 knows
        // that the client changed, even if it missed the gap.
        sessionNumber = ++sessionsBegun;
    }
    queued.notify_all();
}

// Reads at most one buffer per pass; whatever is left makes the next poll return at once, so
// pending connections get their turn in between.
void ScriptDebuggerServer::readFromSession()
{
    char buffer[65536];
    const auto got = ::recv (session, buffer, sizeof (buffer), MSG_DONTWAIT);

    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
    {
        closeSession (normalClosure); // the client left, perhaps in the middle of a message
        return;
    }

    if (got < 0)
        return;

    incoming.append (buffer, static_cast<size_t> (got));

    if (!takeFrames())
        return;
}

// Takes every whole frame from the buffer. True means that it ran out of bytes and the rest waits
// for the next read; false means that the session was closed and the buffer emptied.
bool ScriptDebuggerServer::takeFrames()
{
    for (;;)
    {
        // Fetched anew on each turn, because removing a frame changes the buffer.
        const auto* bytes = static_cast<const uint8_t*> (incoming.getData());
        const auto available = incoming.getSize();

        if (available < 2)
            return true;

        const bool final = (bytes[0] & 0x80) != 0;
        const int opcode = bytes[0] & 0x0f;
        const bool masked = (bytes[1] & 0x80) != 0;
        uint64_t length = bytes[1] & 0x7f;
        size_t header = 2;

        if ((bytes[0] & 0x70) != 0 || !masked)
        {
            closeSession (protocolError); // no extensions were agreed; clients always mask
            return false;
        }

        if (length == 126 || length == 127)
        {
            // 126 announces a 2-byte length and 127 an 8-byte one, high byte first. The bytes fe
            // 01 2c give 126, then 0x012c = 300, and the header grows to 4 bytes.
            const size_t extra = length == 126 ? 2 : 8;

            if (available < header + extra)
                return true;

            length = 0;

            for (size_t i = 0; i < extra; ++i)
                length = (length << 8) | bytes[header + i];

            header += extra;
        }

        // The size is checked before anything of the payload is kept.
        if (length > kMaxMessageBytes ||
            (inFragmentedMessage && partMessage.getSize() + length > kMaxMessageBytes))
        {
            closeSession (messageTooBig);
            return false;
        }

        // The 4 bytes are the mask. With 300 bytes of payload the frame is whole at 4 + 4 + 300 =
        // 308. The length is already limited here, so the sum can't overflow.
        if (available < header + 4 + length)
            return true;

        juce::MemoryBlock payload (bytes + header + 4, static_cast<size_t> (length));
        const auto* mask = bytes + header;

        for (size_t i = 0; i < payload.getSize(); ++i)
            static_cast<uint8_t*> (payload.getData())[i] ^= mask[i % 4];

        // The mask points into this buffer, so the payload has to be unmasked before the frame is
        // removed.
        incoming.removeSection (0, header + 4 + static_cast<size_t> (length));

        switch (opcode)
        {
        case ping:
            // The message under assembly is left alone, so a ping may come between two fragments.
            writeFrame (pong, payload.getData(), payload.getSize());
            continue;
        case pong:
            continue;
        case close:
            closeSession (normalClosure);
            return false;
        case binary:
            closeSession (unsupportedData);
            return false;
        case text:
        case continuation:
            break;
        default:
            closeSession (protocolError);
            return false;
        }

        // Allows a text frame only outside a fragmented message and a continuation only inside
        // one; in the other two combinations both sides are equal.
        if ((opcode == text) == inFragmentedMessage)
        {
            closeSession (protocolError); // a continuation without a start, or a start inside a message
            return false;
        }

        partMessage.append (payload.getData(), payload.getSize());
        inFragmentedMessage = !final;

        if (!final)
            continue;

        const auto* start = static_cast<const char*> (partMessage.getData());

        // Checked on the joined message, as a character of several bytes may be split between two
        // fragments.
        if (!juce::CharPointer_UTF8::isValidString (start, static_cast<int> (partMessage.getSize())))
        {
            closeSession (invalidText);
            return false;
        }

        auto message = juce::String::fromUTF8 (start, static_cast<int> (partMessage.getSize()));
        partMessage.reset();
        {
            const std::lock_guard lock (queueLock);
            messages.push_back (std::move (message));
        }
        queued.notify_all();

        // Called after the queue's lock is released, so that a receive it sets off isn't held up
        // by it.
        if (messageArrived)
            messageArrived();
    }
}

// Sends one unmasked, final frame. The header takes 2 bytes below 126 bytes of payload, 4 up to
// 65535 and 10 above: 300 is written as 126, 0x01, 0x2c. False when there is no session or the
// write failed.
bool ScriptDebuggerServer::writeFrame (int opcode, const void* data, size_t size)
{
    uint8_t header[10] = {static_cast<uint8_t> (0x80 | opcode)};
    size_t headerSize = 2;

    if (size < 126)
    {
        header[1] = static_cast<uint8_t> (size);
    }
    else if (size <= 0xffff)
    {
        header[1] = 126;
        header[2] = static_cast<uint8_t> (size >> 8);
        header[3] = static_cast<uint8_t> (size);
        headerSize = 4;
    }
    else
    {
        header[1] = 127;

        // High byte first, shifting by 56 down to 0: 70000 ends in 0x01, 0x11, 0x70 after five
        // zeros.
        for (int i = 0; i < 8; ++i)
            header[2 + i] = static_cast<uint8_t> (static_cast<uint64_t> (size) >> (56 - 8 * i));

        headerSize = 10;
    }

    // One write a frame: a header sent apart would wait for the peer's delayed acknowledgement.
    juce::MemoryBlock frame (header, headerSize);
    frame.append (data, size);
    // Held for the whole write, so a pong from the server's thread can't land inside a message of
    // the script thread, and the socket can't be closed meanwhile.
    const std::lock_guard lock (writeLock);

    if (session < 0)
        return false;

    if (writeAll (session, frame.getData(), frame.getSize()))
        return true;

    // A client that stopped reading (or went away) is let go: every later write would wait its deadline
    // again. The server's thread, reading the shut socket, ends the session there.
    ::shutdown (session, SHUT_RDWR);
    return false;
}

void ScriptDebuggerServer::send (const juce::String& message)
{
    // The result is dropped: without a session the message is simply lost.
    writeFrame (text, message.toRawUTF8(), message.getNumBytesAsUTF8());
}

// A queued message is handed out even when the pause is to end. False means that nothing came in
// time or that the wait was broken off; shouldLeavePause tells which. A timeout of 0 only looks.
bool ScriptDebuggerServer::receive (juce::String& message, int timeoutMs)
{
    std::unique_lock lock (queueLock);

    if (messages.empty() && timeoutMs > 0)
        queued.wait_for (lock, std::chrono::milliseconds (timeoutMs),
                         [this] { return !messages.empty() || shouldLeavePause(); });

    if (messages.empty())
        return false;

    message = std::move (messages.front());
    messages.pop_front();
    return true;
}

// Runs on the server's thread, or in stop after that thread has ended, since the frame buffers
// have no lock. A repeated call finds no session and does nothing.
void ScriptDebuggerServer::closeSession (int closeCode)
{
    {
        const std::lock_guard lock (writeLock);

        if (session < 0)
            return;

        // A payload of two bytes, the code: 1000 goes out as 0x03, 0xe8. It is tried once without
        // waiting, so an unresponsive client can't delay the close.
        const uint8_t frame[4] = {0x80 | close, 2, static_cast<uint8_t> (closeCode >> 8),
                                  static_cast<uint8_t> (closeCode)};
        ::send (session, frame, sizeof (frame), MSG_NOSIGNAL | MSG_DONTWAIT);
        ::shutdown (session, SHUT_RDWR);
        ::close (session);
        // Set under the same lock as the close, so a writer sees either a live socket or -1.
        session = -1;
    }

    incoming.reset();
    partMessage.reset();
    inFragmentedMessage = false;
    {
        const std::lock_guard lock (queueLock);
        // Messages not yet received go with their session, so the next client's debugger state
        // never gets commands from this one.
        messages.clear();
        sessionNumber = 0;
    }
    queued.notify_all();
}

} // namespace maquillage
