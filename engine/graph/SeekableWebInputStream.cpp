/*
 * Serves a web body as a seekable stream by tying one HTTP connection to a tracked byte position.
 * Opening and long or backward moves go through the retry loop, which makes one request per
 * attempt and accepts it only once the stream stands at the wanted offset. Short forward moves
 * just read and discard. A shared flag marks the connection unusable from the start of each
 * request until it succeeds, and reads and the end test both obey it.
 */
#include "engine/graph/SeekableWebInputStream.h"

#include "engine/graph/RemoteMedia.h"

namespace remote_media
{

SeekableWebInputStream::SeekableWebInputStream (const juce::URL& url, const juce::String& headers,
                                                std::vector<int> retryPauses)
    : address (url), extraHeaders (headers), pauses (std::move (retryPauses))
{
    // With no entry the retry loop would never run, and every request would fail untried.
    if (pauses.empty())
        pauses.push_back (0);
}

SeekableWebInputStream::~SeekableWebInputStream() = default;

bool SeekableWebInputStream::isFetchable (const juce::String& text)
{
    return text.startsWithIgnoreCase ("http://") || text.startsWithIgnoreCase ("https://");
}

bool SeekableWebInputStream::open()
{
    if (!isFetchable (address.toString (true)) || !connectAt (0))
        return false;

    // Taken only here, from the request at offset 0: the Content-Length of a later 206 covers just
    // the part sent.
    totalLength = connection->getTotalLength();
    return true;
}

void SeekableWebInputStream::cancel()
{
    connection.cancel();
}

bool SeekableWebInputStream::connectAt (juce::int64 offset)
{
    for (const int pause : pauses)
    {
        const bool connected = connectOnceAt (offset);

        if (pause > 0 && !connection.isCancelled())
            juce::Thread::sleep (pause);

        if (connected || connection.isCancelled())
            return connected;
    }

    return false;
}

bool SeekableWebInputStream::connectOnceAt (juce::int64 offset)
{
    ++connections;
    lost = true;

    if (!connection.open (address, offset, kConnectionTimeoutMs, kMaxRedirects, extraHeaders))
        return false;

    const int status = connection->getStatusCode();

    if (status == 206 && offset > 0)
    {
        position = offset;
    }
    else if (status == 200)
    {
        position = 0;
        // Cleared before skipping, because skip goes through read, which returns 0 while the flag
        // is set.
        lost = false;

        if (!skip (offset))
        {
            lost = true;
            return false;
        }
    }
    else
    {
        return false;
    }

    lost = false;
    return true;
}

bool SeekableWebInputStream::skip (juce::int64 bytes)
{
    char scrap[8192];

    while (bytes > 0)
    {
        // The minimum is taken in 64 bits before narrowing, so a huge distance cannot overflow
        // int. Skipping 20000 bytes asks for at most 8192, 8192, then 3616.
        const int got = read (scrap, static_cast<int> (juce::jmin<juce::int64> (bytes, sizeof (scrap))));

        if (got <= 0)
            return false;

        bytes -= got;
    }

    return true;
}

bool SeekableWebInputStream::isExhausted()
{
    if (lost || connection.get() == nullptr || connection.isCancelled())
        return true;

    // A body cut off at byte 600 of 1000 is not exhausted although reads give 0; reconnect can
    // then ask for the rest.
    if (totalLength >= 0)
        return position >= totalLength;

    return connection->isExhausted();
}

int SeekableWebInputStream::read (void* destBuffer, int maxBytesToRead)
{
    // After a failed request the connection may still hold its answer (an error page): none of it is read.
    if (lost || connection.get() == nullptr || connection.isCancelled() || maxBytesToRead <= 0)
        return 0;

    const int got = connection->read (destBuffer, maxBytesToRead);

    if (got > 0)
        position += got;

    return juce::jmax (0, got);
}

bool SeekableWebInputStream::setPosition (juce::int64 newPosition)
{
    if (newPosition < 0 || connection.isCancelled())
        return false;

    if (totalLength >= 0)
        newPosition = juce::jmin (newPosition, totalLength);

    if (newPosition == position && !lost)
        return true;

    // From position 1000, a move to 66536 is read through, while 66537 opens a new request.
    if (!lost && newPosition > position && newPosition - position <= kSkipLimit)
        return skip (newPosition - position);

    if (totalLength >= 0 && newPosition == totalLength)
    {
        // Nothing is left to fetch at the very end: no connection needed for an empty read.
        connection.close();
        position = newPosition;
        lost = false;
        return true;
    }

    return connectAt (newPosition);
}

bool SeekableWebInputStream::reconnect()
{
    // The offset is passed by value, so it survives the reset of position to 0 on a 200 answer and
    // serves every retry.
    return !connection.isCancelled() && connectAt (position);
}

juce::InputStream* openUrlStream (const juce::URL& url, int kind)
{
    if (kind != seekableWebStream)
        return nullptr;

    auto stream = std::make_unique<SeekableWebInputStream> (url);
    return stream->open() ? stream.release() : nullptr;
}

} // namespace remote_media
