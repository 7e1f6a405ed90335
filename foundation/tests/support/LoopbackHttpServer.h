#pragma once

#include "foundation/tests/support/TestSupport.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>
#include <optional>
#include <vector>

#include <cerrno>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support
{

/** How long a client may go quiet in the middle of its request or with its receive buffer full before the
    server gives up on it: 5 s, scaled by the time factor, since a client's thread on a busy machine or
    under a sanitizer may go unscheduled that long. */
inline int clientQuietLimitMs()
{
    return static_cast<int> (scaledDeadline (std::chrono::seconds (5)).count());
}

/** Reads an HTTP request's head from the client, up to and with its blank line (16 KiB at most), each byte
    waited for up to clientQuietLimitMs(); false when the client went quiet or away first. */
inline bool readRequestHead (juce::StreamingSocket& client, juce::MemoryOutputStream& head)
{
    char c = 0;
    const int limitMs = clientQuietLimitMs();
    while (!head.toString().endsWith ("\r\n\r\n") && head.getDataSize() < 16384)
    {
        if (client.waitUntilReady (true, limitMs) != 1 || client.read (&c, 1, false) != 1)
            return false;
        head.writeByte (c);
    }
    return true;
}

/** A small HTTP/1.1 server on an ephemeral 127.0.0.1 port for tests and benchmarks, one connection at a
    time, each closed after its answer. It serves files from memory, honours "Range: bytes=N-" (206, or
    416 past the end), and can be told to misbehave: answer ranges with the whole body, answer 404 or 500, cut
   or stall a body after some bytes, announce a length it never sends, or send no length at all. Paths
    "/redirect/N/name" redirect N times before serving "/name". It records every request's path and headers.
    Ends with the object. */
class LoopbackHttpServer : private juce::Thread
{
public:
    enum class Mode
    {
        normal,
        wholeBodyForRanges,
        notFound,
        cutBody,          // announces the whole length, sends `cutAfter` bytes, closes
        stallBody,        // sends `cutAfter` bytes, then waits until released (or 20 s)
        noLength,         // no Content-Length: the body ends when the connection closes
        hugeLength,       // announces 2^50 bytes
        serverError,      // answers 500 to everything
        wholeBodyAsRange, // answers a range with 206 "bytes 0-(size-1)/size" and the whole body
        shortRange        // answers a range with 206 and only `cutAfter` bytes of it, announced as such
    };

    struct Request
    {
        juce::String path;
        juce::StringPairArray headers;
    };

    LoopbackHttpServer() : juce::Thread ("LoopbackHttpServer")
    {
        // A client that hangs up mid-body must not end the process through SIGPIPE.
        std::signal (SIGPIPE, SIG_IGN);

        if (listener.createListener (0, "127.0.0.1"))
            startThread();
    }

    ~LoopbackHttpServer() override
    {
        signalThreadShouldExit();
        stallReleased.signal();
        listener.close();
        stopThread ((int)scaledDeadline (std::chrono::seconds (20)).count());
    }

    /** Serves `body` at "/name", replacing an earlier body of the name. Any thread. */
    void addFile (const juce::String& name, const juce::MemoryBlock& body)
    {
        const juce::ScopedLock sl (lock);
        files[name] = body;
    }

    /** Serves "/name" with the status line ("404 Not Found") and its body as it stands. Before requests
        are made. */
    void setStatusFor (const juce::String& name, const juce::String& statusLine)
    {
        const juce::ScopedLock sl (lock);
        statuses[name] = statusLine;
    }

    /** Sends the validator with "/name" as its ETag; a range request whose If-Range differs gets the
        whole body. Any thread. */
    void setETag (const juce::String& name, const juce::String& etag)
    {
        const juce::ScopedLock sl (lock);
        etags[name] = etag;
    }

    void setMode (Mode newMode, juce::int64 newCutAfter = 0)
    {
        mode = newMode;
        cutAfter = newCutAfter;
    }

    /** Lets a stalled body go on (the connection then closes). Any thread. */
    void releaseStall() { stallReleased.signal(); }

    /** True once a stalled body has sent its first bytes. Any thread. */
    bool isStalling() const { return stalling.load(); }

    juce::String url (const juce::String& path) const
    {
        return "http://127.0.0.1:" + juce::String (listener.getBoundPort()) + "/" + path;
    }

    bool isRunning() const { return listener.getBoundPort() > 0 && isThreadRunning(); }

    int getRequestCount() const { return requestCount.load(); }

    std::vector<Request> getRequests() const
    {
        const juce::ScopedLock sl (lock);
        return requests;
    }

private:
    void run() override
    {
        while (!threadShouldExit())
        {
            if (listener.waitUntilReady (true, 50) != 1)
                continue;

            std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());

            if (client != nullptr)
            {
                serve (*client);
                closeGracefully (*client);
            }
        }
    }

    /** Ends the answer with a FIN and waits (5 s at most, scaled like the tests' deadlines) for the client
        to close its side, so that bytes still on their way are never cut off by a reset. */
    static void closeGracefully (juce::StreamingSocket& client)
    {
        ::shutdown (client.getRawSocketHandle(), SHUT_WR);
        char scrap[4096];
        const auto deadline = juce::Time::getMillisecondCounter() +
                              (juce::uint32)scaledDeadline (std::chrono::seconds (5)).count();

        while (juce::Time::getMillisecondCounter() < deadline && client.waitUntilReady (true, 100) >= 0)
            if (client.waitUntilReady (true, 0) == 1 && client.read (scrap, sizeof (scrap), false) <= 0)
                break;
    }

    bool sendAll (juce::StreamingSocket& client, const void* data, juce::int64 size)
    {
        auto* bytes = static_cast<const char*> (data);

        // A blocking write to a client that has stopped reading would never return, and the server's
        // destructor would wait for it: writes give up after 100 ms and the loop looks at the exit flag.
        const timeval limit{0, 100000};
        ::setsockopt (client.getRawSocketHandle(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof (limit));
        auto waitedMs = 0;

        while (size > 0)
        {
            if (threadShouldExit())
                return false;

            const int piece = static_cast<int> (juce::jmin<juce::int64> (size, 65536));
            errno = 0;
            const int sent = client.write (bytes, piece);

            if (sent <= 0)
            {
                // Only a full send buffer is waited out (clientQuietLimitMs() at most); a client that went
                // away ends it.
                if (errno != EAGAIN && errno != EWOULDBLOCK)
                    return false;

                if (client.waitUntilReady (false, 100) != 1 && (waitedMs += 100) >= clientQuietLimitMs())
                    return false;
                continue;
            }

            waitedMs = 0;
            bytes += sent;
            size -= sent;
        }

        return true;
    }

    bool sendText (juce::StreamingSocket& client, const juce::String& text)
    {
        return sendAll (client, text.toRawUTF8(), static_cast<juce::int64> (text.getNumBytesAsUTF8()));
    }

    void serve (juce::StreamingSocket& client)
    {
        juce::MemoryOutputStream head;
        if (!readRequestHead (client, head))
            return;

        const auto lines = juce::StringArray::fromLines (head.toString());
        Request request;
        request.path =
            lines[0].fromFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (" ", false, false);

        for (int i = 1; i < lines.size(); ++i)
            if (lines[i].containsChar (':'))
                request.headers.set (lines[i].upToFirstOccurrenceOf (":", false, false).trim(),
                                     lines[i].fromFirstOccurrenceOf (":", false, false).trim());

        {
            const juce::ScopedLock sl (lock);
            requests.push_back (request);
        }
        ++requestCount;

        auto path = juce::URL::removeEscapeChars (
            request.path.substring (1).upToFirstOccurrenceOf ("?", false, false));

        if (path.startsWith ("redirect/"))
        {
            const int left = path.fromFirstOccurrenceOf ("redirect/", false, false).getIntValue();
            const auto rest = path.fromFirstOccurrenceOf ("redirect/", false, false)
                                  .fromFirstOccurrenceOf ("/", false, false);
            const auto next = left > 1 ? "/redirect/" + juce::String (left - 1) + "/" + rest : "/" + rest;
            sendText (client, "HTTP/1.1 302 Found\r\nLocation: " + next +
                                  "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            return;
        }

        std::optional<juce::MemoryBlock> served;
        juce::String statusLine, etag;
        {
            const juce::ScopedLock sl (lock);
            if (auto found = files.find (path); found != files.end())
                served = found->second; // a copy: a test may replace the body while it is being sent
            if (auto found = statuses.find (path); found != statuses.end())
                statusLine = found->second;
            if (auto found = etags.find (path); found != etags.end())
                etag = found->second;
        }

        if (mode == Mode::serverError)
        {
            sendText (client, "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 5\r\nConnection: "
                              "close\r\n\r\nbroke");
            return;
        }

        if (mode == Mode::notFound || !served.has_value())
        {
            sendText (client,
                      "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found");
            return;
        }

        const auto& body = *served;
        const auto size = static_cast<juce::int64> (body.getSize());
        auto range = request.headers.getValue ("Range", {});
        juce::int64 from = 0;
        juce::String status = statusLine.isNotEmpty() ? statusLine : juce::String ("200 OK"), extra;

        if (etag.isNotEmpty())
        {
            extra << "ETag: " << etag << "\r\n";
            const auto ifRange = request.headers.getValue ("If-Range", {});

            if (ifRange.isNotEmpty() && ifRange != etag)
                range.clear();
        }

        if (range.startsWith ("bytes=") && mode == Mode::wholeBodyAsRange)
        {
            status = "206 Partial Content";
            extra << "Content-Range: bytes 0-" << juce::String (size - 1) << "/" << juce::String (size)
                  << "\r\n";
        }
        else if (range.startsWith ("bytes=") && statusLine.isEmpty() && mode != Mode::wholeBodyForRanges)
        {
            from = range.fromFirstOccurrenceOf ("=", false, false).getLargeIntValue();

            if (from >= size)
            {
                sendText (
                    client,
                    "HTTP/1.1 416 Range Not Satisfiable\r\nConnection: close\r\nContent-Range: bytes */" +
                        juce::String (size) + "\r\nContent-Length: 0\r\n\r\n");
                return;
            }

            // A huge answer states a huge file in its range too, as a real server's would.
            const auto huge = juce::int64 (1) << 50;
            const auto whole = mode == Mode::hugeLength ? from + huge : size;
            const auto last =
                mode == Mode::shortRange ? juce::jmin (size, from + cutAfter.load()) - 1 : whole - 1;
            status = "206 Partial Content";
            extra << "Content-Range: bytes " << juce::String (from) << "-" << juce::String (last) << "/"
                  << juce::String (whole) << "\r\n";
        }

        const auto length =
            mode == Mode::shortRange && from > 0 ? juce::jmin (size - from, cutAfter.load()) : size - from;
        // JUCE's curl reader drops the first header line after the status line, as real servers'
        // "Server:" or "Date:" lines would be: the answer starts with one that matters to nobody.
        juce::String header = "HTTP/1.1 " + status + "\r\nConnection: close\r\n" + extra;

        if (mode == Mode::hugeLength)
            header << "Content-Length: " << juce::String (juce::int64 (1) << 50) << "\r\n";
        else if (mode != Mode::noLength)
            header << "Content-Length: " << juce::String (length) << "\r\n";

        if (!sendText (client, header + "\r\n"))
            return;

        const auto* start = static_cast<const char*> (body.getData()) + from;

        if (mode == Mode::cutBody || mode == Mode::stallBody || mode == Mode::hugeLength)
        {
            sendAll (client, start, juce::jmin (cutAfter.load(), length));

            if (mode == Mode::stallBody)
            {
                stalling = true;
                stallReleased.wait ((int)scaledDeadline (std::chrono::seconds (20)).count());
                stalling = false;
            }
            return;
        }

        sendAll (client, start, length);
    }

    juce::StreamingSocket listener;
    std::map<juce::String, juce::MemoryBlock> files;
    std::map<juce::String, juce::String> statuses, etags;
    std::atomic<Mode> mode{Mode::normal};
    std::atomic<juce::int64> cutAfter{0};
    juce::WaitableEvent stallReleased;
    std::atomic<bool> stalling{false};
    juce::CriticalSection lock;
    std::vector<Request> requests;
    std::atomic<int> requestCount{0};
};

/** A 127.0.0.1 port that refuses every connection for as long as the object lives: bound, never
    listening. A server made and ended for the purpose would leave its port free for any other test
    process to take meanwhile. */
class RefusedPort
{
public:
    RefusedPort() : handle (::socket (AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        socklen_t length = sizeof (address);
        if (handle >= 0 && ::bind (handle, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0 &&
            ::getsockname (handle, reinterpret_cast<sockaddr*> (&address), &length) == 0)
            port = ntohs (address.sin_port);
    }

    ~RefusedPort()
    {
        if (handle >= 0)
            ::close (handle);
    }

    RefusedPort (const RefusedPort&) = delete;
    RefusedPort& operator= (const RefusedPort&) = delete;

    /** The port, or 0 when none could be bound. */
    int getPort() const { return port; }

    /** An http address of the port with the path. */
    juce::String url (const juce::String& path) const
    {
        return "http://127.0.0.1:" + juce::String (getPort()) + "/" + path;
    }

private:
    int handle = -1;
    int port = 0;
};

} // namespace testing_support
