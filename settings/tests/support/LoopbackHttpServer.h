#pragma once

#include "foundation/tests/support/TestSupport.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace http_test_support
{

/** One request as the server read it. */
struct Request
{
    juce::String method, path;
    juce::StringPairArray headers;
    juce::String body;

    /** The form-decoded body fields, in order. */
    std::vector<std::pair<juce::String, juce::String>> form() const
    {
        std::vector<std::pair<juce::String, juce::String>> fields;
        juce::StringArray parts;
        parts.addTokens (body, "&", "");

        for (const auto& part : parts)
        {
            const auto decode = [] (juce::String text)
            { return juce::URL::removeEscapeChars (text.replaceCharacter ('+', ' ')); };
            fields.emplace_back (decode (part.upToFirstOccurrenceOf ("=", false, false)),
                                 decode (part.fromFirstOccurrenceOf ("=", false, false)));
        }

        return fields;
    }

    /** A decoded field's value, or nothing. */
    juce::String field (const juce::String& name) const
    {
        for (const auto& [n, v] : form())
            if (n == name)
                return v;
        return {};
    }

    /** True when the decoded body has the field. */
    bool has (const juce::String& name) const
    {
        for (const auto& [n, v] : form())
            if (n == name)
                return true;
        return false;
    }
};

/** A small HTTP/1.1 server on an ephemeral port of 127.0.0.1: it records every request and answers each
    with the status the script gives for it (0: closes without answering). */
class LoopbackHttpServer
{
public:
    using Script = std::function<std::pair<int, juce::String> (int requestIndex, const Request&)>;

    explicit LoopbackHttpServer (Script answers = {}) : script (std::move (answers))
    {
        // A client that gives up (a stalled request timed out) closes its end while the answer is written:
        // JUCE's socket writes raise SIGPIPE, which would end the whole test program.
        std::signal (SIGPIPE, SIG_IGN);
        listener.createListener (0, "127.0.0.1");
        thread = std::thread ([this] { serve(); });
    }

    ~LoopbackHttpServer()
    {
        stopping = true;
        listener.close();
        thread.join();
    }

    /** "http://127.0.0.1:<port>". */
    juce::String address() const { return "http://127.0.0.1:" + juce::String (listener.getBoundPort()); }

    /** The requests so far. Any thread. */
    std::vector<Request> requests() const
    {
        const std::scoped_lock sl (mutex);
        return recorded;
    }

    /** The number of requests so far. Any thread. */
    size_t count() const
    {
        const std::scoped_lock sl (mutex);
        return recorded.size();
    }

private:
    juce::StreamingSocket listener;
    Script script;
    std::atomic<bool> stopping{false};
    mutable std::mutex mutex;
    std::vector<Request> recorded;
    std::thread thread;

    void serve()
    {
        while (!stopping)
        {
            std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());

            if (client == nullptr)
                continue;

            Request request;

            if (!read (*client, request))
                continue;

            int index = 0;
            {
                const std::scoped_lock sl (mutex);
                index = static_cast<int> (recorded.size());
                recorded.push_back (request);
            }

            const auto [status, body] =
                script ? script (index, request) : std::pair<int, juce::String> (200, "");

            if (status == 0)
                continue;

            const auto utf8 = body.toStdString();
            const auto reply = "HTTP/1.1 " + juce::String (status) +
                               " Scripted\r\nContent-Type: text/xml\r\n" +
                               "Content-Length: " + juce::String (static_cast<int> (utf8.size())) +
                               "\r\nConnection: close\r\n\r\n";
            const auto head = reply.toStdString();
            client->write (head.data(), static_cast<int> (head.size()));
            client->write (utf8.data(), static_cast<int> (utf8.size()));
        }
    }

    /** How long the server waits for the next piece of a request: a slow build on a busy machine may keep
        the client from sending for a while. */
    static int readDeadlineMs()
    {
        return static_cast<int> (testing_support::scaledDeadline (std::chrono::milliseconds (5000)).count());
    }

    static bool read (juce::StreamingSocket& client, Request& request)
    {
        std::string data;
        char buffer[4096];
        size_t headerEnd = std::string::npos;

        while ((headerEnd = data.find ("\r\n\r\n")) == std::string::npos)
        {
            if (client.waitUntilReady (true, readDeadlineMs()) != 1)
                return false;
            const auto n = client.read (buffer, sizeof (buffer), false);
            if (n <= 0)
                return false;
            data.append (buffer, static_cast<size_t> (n));
        }

        juce::StringArray lines;
        lines.addLines (juce::String::fromUTF8 (data.data(), static_cast<int> (headerEnd)));
        juce::StringArray first;
        first.addTokens (lines[0], " ", "");
        request.method = first[0];
        request.path = first[1];

        for (int i = 1; i < lines.size(); ++i)
            request.headers.set (lines[i].upToFirstOccurrenceOf (":", false, false).trim(),
                                 lines[i].fromFirstOccurrenceOf (":", false, false).trim());

        const auto length =
            static_cast<size_t> (request.headers.getValue ("Content-Length", "0").getIntValue());
        auto body = data.substr (headerEnd + 4);

        while (body.size() < length)
        {
            if (client.waitUntilReady (true, readDeadlineMs()) != 1)
                return false;
            const auto n = client.read (buffer, sizeof (buffer), false);
            if (n <= 0)
                return false;
            body.append (buffer, static_cast<size_t> (n));
        }

        request.body = juce::String::fromUTF8 (body.data(), static_cast<int> (body.size()));
        return true;
    }
};

} // namespace http_test_support
