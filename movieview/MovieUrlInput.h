#pragma once

#include "video/sources/MediaFileInput.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace remote_media
{
class SeekableWebInputStream;
}

namespace maquillage
{

/** A movie at an "http" or "https" address opened for FFmpeg through our own I/O over a seekable web
    stream: a seek opens the address again with a Range header, and a body that ends before its length is
    asked for again from where it stopped, until the input is cancelled. Only the allowed demuxers and no
    protocols: FFmpeg never opens another path or address. Closes everything with the object. The using
    thread, unless stated. */
class MovieUrlInput
{
public:
    /** Times a body cut short is asked for again before the input gives up. */
    static constexpr int kMaxReconnects = 20;

    MovieUrlInput() = default;
    ~MovieUrlInput();

    /** Connects and opens the demuxer (one of the comma-separated names); the format context, or null
        for another scheme, a failed connection, an error answer or a body no demuxer takes. */
    AVFormatContext* open (const juce::URL& url, const char* allowedDemuxers);

    /** Closes the demuxer, the I/O and the connection. */
    void close();

    /** Ends a connection or read under way, and every later one: reads then answer the end. Any thread. */
    void cancel();

    /** The open format context, or null. */
    AVFormatContext* get() const noexcept { return format; }

    /** How long the read under way has waited for the server, in ms; 0 while none waits. Any thread. */
    double getReadWaitMs() const noexcept;

    /** True for an address this input fetches ("http" or "https"). Any thread. */
    static bool isFetchable (const juce::URL& url);

private:
    static int readPacket (void* opaque, uint8_t* buffer, int size);
    static int64_t seekTo (void* opaque, int64_t offset, int whence);

    static constexpr int kIoBufferBytes = 65536;

    std::mutex streamLock; // the stream pointer, against cancel
    std::unique_ptr<remote_media::SeekableWebInputStream> stream;
    std::atomic<bool> cancelled{false};
    juce::WaitableEvent cancelEvent;
    std::atomic<double> readStartedMs{0.0};
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;

    JUCE_DECLARE_NON_COPYABLE (MovieUrlInput)
};

} // namespace maquillage
