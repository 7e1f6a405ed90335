#pragma once

#include "foundation/vice/CancellableWebConnection.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <vector>

namespace remote_media
{

/** A web input stream that can be positioned anywhere: a move backwards, or far ahead, opens the address
    again asking for the rest from the new position ("Range: bytes=N-"); a server that answers with the
    whole body instead has the bytes before the position skipped. Only "http" and "https" addresses are
    fetched. One thread at a time. */
class SeekableWebInputStream : public juce::InputStream
{
public:
    /** Milliseconds allowed for a connection. */
    static constexpr int kConnectionTimeoutMs = 5000;

    /** Redirects followed at most. */
    static constexpr int kMaxRedirects = 5;

    /** Bytes a forward move reads through rather than opening the address again. */
    static constexpr juce::int64 kSkipLimit = 65536;

    /** A stream on the address whose every request carries the extra headers (lines ended by CRLF);
        nothing is fetched before `open`. Every request, the first and each one a move makes, is asked for
        again until it succeeds, once for each of `retryPauses`, pausing that many milliseconds after each
        attempt, the successful one too (a pause of 0: none); an empty list counts as one attempt. Any
        thread. */
    explicit SeekableWebInputStream (const juce::URL& address, const juce::String& extraHeaders = {},
                                     std::vector<int> retryPauses = {0});
    ~SeekableWebInputStream() override;

    /** Connects; false for an address that is not "http" or "https", a failed connection or an answer
        other than 200 or 206. Any thread but the audio and message threads (it waits for the server). */
    bool open();

    /** Ends a connection or read under way from another thread; the stream then reads nothing. Any thread. */
    void cancel();

    /** The body's length from the first answer, −1 when the server did not say. */
    juce::int64 getTotalLength() override { return totalLength; }

    /** True at the end of the body (or once the connection is lost). */
    bool isExhausted() override;

    /** Reads from the body at the current position. */
    int read (void* destBuffer, int maxBytesToRead) override;

    /** The current position in the body. */
    juce::int64 getPosition() override { return position; }

    /** Moves to a position of the body, reconnecting when needed; false when the server cannot give it. */
    bool setPosition (juce::int64 newPosition) override;

    /** Opens the address again at the current position, for a body that ended before its length; false
        when cancelled or the server cannot give the rest. */
    bool reconnect();

    /** Connections made so far (for tests). */
    int getConnectionCount() const noexcept { return connections; }

    /** True for an address this stream fetches: one beginning with "http://" or "https://". Any thread. */
    static bool isFetchable (const juce::String& address);

private:
    bool connectAt (juce::int64 offset);
    bool connectOnceAt (juce::int64 offset);
    bool skip (juce::int64 bytes);

    juce::URL address;
    juce::String extraHeaders;
    std::vector<int> pauses;
    vice::CancellableWebConnection connection;
    juce::int64 totalLength = -1;
    juce::int64 position = 0;
    int connections = 0;
    bool lost = false;

    JUCE_DECLARE_NON_COPYABLE (SeekableWebInputStream)
};

} // namespace remote_media
