#pragma once

#include "video/core/AvWrapper.h"

#include <juce_core/juce_core.h>

namespace video
{

/** FFmpeg's custom I/O over an open file descriptor; `opaque` points to the descriptor (an int). */
int readFromDescriptor (void* opaque, uint8_t* buffer, int size);
int64_t seekInDescriptor (void* opaque, int64_t offset, int whence);

/** Opens a demuxer (one of the comma-separated names) over the custom I/O under the name, with no protocols
    allowed, so that FFmpeg never opens a path or address of its own; the format context, or null. The I/O
    stays the caller's either way. The using thread. */
AVFormatContext* openFormatOverIo (AVIOContext* io, const juce::String& name, const char* allowedDemuxers);

/** A media file opened for FFmpeg through our own I/O over its descriptor, with only the allowed demuxers
    and no protocols: FFmpeg never opens a path or URL of its own. Closes everything with the object.
    The using thread. */
class MediaFileInput
{
public:
    MediaFileInput() = default;
    ~MediaFileInput();

    /** Opens the file and its demuxer (one of the comma-separated names); the format context, or null. */
    AVFormatContext* open (const juce::String& path, const char* allowedDemuxers);

    /** Closes the demuxer, the I/O and the file. */
    void close();

    /** The open format context, or null. */
    AVFormatContext* get() const noexcept { return format; }

private:
    static constexpr int kIoBufferBytes = 32768;

    int fd = -1;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;

    JUCE_DECLARE_NON_COPYABLE (MediaFileInput)
};

} // namespace video
