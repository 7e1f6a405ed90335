#pragma once

// The recording server of the test data (record_requests.py), which keeps every raw request and answers
// with scripted replies, and the parts of a raw request.

#include "foundation/tests/support/RunTool.h"
#include "foundation/tests/support/TestSupport.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace sharing_recording
{

/** The recording server of the test data, on a folder of its own; stopped with the object. */
struct RecordingServer
{
    testing_support::TempDirectory folder;
    testing_support::StartedTool process;
    int port = 0;

    RecordingServer()
    {
        const juce::File script (juce::String (SELKIRT_TEST_DATA_DIR) + "/record_requests.py");
        if (process.start ({"python3", script.getFullPathName(), folder.getFolder().getFullPathName()}) &&
            testing_support::waitUntilWithoutMessageLoop ([&]
                                                          { return folder.file ("port").existsAsFile(); }))
            port = folder.file ("port").loadFileAsString().getIntValue();
    }
    ~RecordingServer()
    {
        folder.file ("stop").create();
        if (!process.waitForExit (std::chrono::seconds (5)))
            process.stop();
    }

    /** Answers requests of the path (without query) with the reply: its status ("201 Created"), header
        lines, an empty line and the body, "PORT" standing for the server's port. */
    void reply (const juce::String& path, const juce::String& text)
    {
        const auto replies = folder.file ("replies");
        replies.createDirectory();
        replies.getChildFile (path.replace ("/", "_")).replaceWithText (text, false, false, "\n");
    }

    /** The requests recorded so far. */
    int count() const { return folder.getFolder().getNumberOfChildFiles (juce::File::findFiles, "*.raw"); }

    juce::String origin() const { return "http://127.0.0.1:" + juce::String (port); }

    juce::URL url (const juce::String& path) const
    {
        return juce::URL ("http://127.0.0.1:" + juce::String (port) + path);
    }

    /** Request n (from 1) as text, once written. */
    juce::String request (int n) { return bytes (n).toString(); }

    /** The request lines so far that start with the text. */
    juce::StringArray linesStartingWith (const juce::String& start);

    /** The numbers (from 1) of the requests so far whose line starts with the text. */
    std::vector<int> requestsStartingWith (const juce::String& start);

    /** The raw bytes of request n (from 1), once written. */
    juce::MemoryBlock bytes (int n)
    {
        const auto file = folder.file (juce::String (n) + ".raw");
        testing_support::waitUntilWithoutMessageLoop ([&] { return file.existsAsFile(); });
        juce::MemoryBlock raw;
        file.loadFileAsData (raw);
        return raw;
    }
};

/** The width and height of the first PNG inside the bytes; zeros without one. */
inline std::pair<int, int> pngSizeIn (const juce::MemoryBlock& raw)
{
    const auto* bytes = static_cast<const unsigned char*> (raw.getData());
    const auto at = [&] (size_t k)
    { return (int)((bytes[k] << 24) | (bytes[k + 1] << 16) | (bytes[k + 2] << 8) | bytes[k + 3]); };
    for (size_t i = 0; i + 12 < raw.getSize(); ++i)
        if (std::memcmp (bytes + i, "IHDR", 4) == 0)
            return {at (i + 4), at (i + 8)};
    return {0, 0};
}

/** Whether the bytes hold the text's bytes somewhere. */
inline bool holdsBytes (const juce::MemoryBlock& raw, const char* text)
{
    const auto* begin = static_cast<const char*> (raw.getData());
    const auto* end = begin + raw.getSize();
    return std::search (begin, end, text, text + std::strlen (text)) != end;
}

/** The request line, the headers (one per line, in order) and the body of a raw request. */
struct Raw
{
    juce::String line, body;
    juce::StringArray headers;

    explicit Raw (const juce::String& raw)
    {
        const auto head = raw.upToFirstOccurrenceOf ("\r\n\r\n", false, false);
        body = raw.fromFirstOccurrenceOf ("\r\n\r\n", false, false);
        headers = juce::StringArray::fromTokens (head, "\r\n", {});
        headers.removeEmptyStrings();
        line = headers[0];
        headers.remove (0);
    }

    juce::String header (const juce::String& name) const
    {
        for (const auto& h : headers)
            if (h.upToFirstOccurrenceOf (":", false, false).equalsIgnoreCase (name))
                return h;
        return {};
    }
};

inline juce::StringArray RecordingServer::linesStartingWith (const juce::String& start)
{
    juce::StringArray lines;
    for (const int i : requestsStartingWith (start))
        lines.add (Raw (request (i)).line);
    return lines;
}

inline std::vector<int> RecordingServer::requestsStartingWith (const juce::String& start)
{
    std::vector<int> found;
    for (int i = 1; i <= count(); ++i)
        if (Raw (request (i)).line.startsWith (start))
            found.push_back (i);
    return found;
}

} // namespace sharing_recording
