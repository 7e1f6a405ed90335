/*
 * Feeds FFmpeg from a file descriptor through read and seek callbacks, so that demuxing runs over
 * a custom AVIOContext. open() builds the descriptor, buffer, AVIOContext and format context in
 * that order and undoes partial work through close(), which releases them in reverse. The
 * callbacks are given the address of fd, so the object must stay where it is while open.
 */
#include "video/sources/MediaFileInput.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace video
{

int readFromDescriptor (void* opaque, uint8_t* buffer, int size)
{
    const auto fd = *static_cast<int*> (opaque);

    for (;;)
    {
        const auto result = ::read (fd, buffer, static_cast<size_t> (size));

        if (result > 0)
            return static_cast<int> (result);

        // read() reports the end of a file as 0, which FFmpeg expects as AVERROR_EOF. A read
        // interrupted by a signal is repeated.
        if (result == 0)
            return AVERROR_EOF;

        if (errno != EINTR)
            return AVERROR (errno);
    }
}

int64_t seekInDescriptor (void* opaque, int64_t offset, int whence)
{
    const auto fd = *static_cast<int*> (opaque);
    // AVSEEK_FORCE is a flag added to whence; left in, it would spoil the comparison below and
    // reach lseek, which does not know it.
    whence &= ~AVSEEK_FORCE;

    if (whence == AVSEEK_SIZE)
    {
        struct stat info
        {
        };
        return ::fstat (fd, &info) == 0 ? static_cast<int64_t> (info.st_size) : AVERROR (errno);
    }

    const auto result = ::lseek (fd, static_cast<off_t> (offset), whence);
    return result < 0 ? AVERROR (errno) : static_cast<int64_t> (result);
}

AVFormatContext* openFormatOverIo (AVIOContext* io, const juce::String& name, const char* allowedDemuxers)
{
    auto& wrapper = *AvWrapper::getInstance();
    auto* format = wrapper.avformat_alloc_context();

    if (format == nullptr)
        return nullptr;

    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;

    AVDictionary* options = nullptr;
    av_dict_set (&options, "format_whitelist", allowedDemuxers, 0);
    av_dict_set (&options, "protocol_whitelist", "", 0);
    const auto opened = wrapper.avformat_open_input (&format, name.toRawUTF8(), nullptr, &options);
    av_dict_free (&options);

    return opened < 0 ? nullptr : format; // a failed opening frees the context
}

MediaFileInput::~MediaFileInput()
{
    close();
}

AVFormatContext* MediaFileInput::open (const juce::String& path, const char* allowedDemuxers)
{
    close();
    auto& wrapper = *AvWrapper::getInstance();

    // Opened without blocking, and only a regular file is read: a FIFO or a device named like a clip
    // would hold the reader for ever.
    fd = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

    if (fd < 0)
        return nullptr;

    struct stat info
    {
    };

    if (::fstat (fd, &info) != 0 || !S_ISREG (info.st_mode))
    {
        close();
        return nullptr;
    }

    auto* buffer = static_cast<unsigned char*> (wrapper.av_malloc (kIoBufferBytes));

    if (buffer == nullptr)
    {
        close();
        return nullptr;
    }

    io = wrapper.avio_alloc_context (buffer, kIoBufferBytes, 0, &fd, &readFromDescriptor, nullptr,
                                     &seekInDescriptor);

    if (io == nullptr)
    {
        // No AVIOContext took over the buffer, so close() could not find it.
        wrapper.av_free (buffer);
        close();
        return nullptr;
    }

    format = openFormatOverIo (io, path, allowedDemuxers);

    if (format == nullptr)
        close();

    return format;
}

void MediaFileInput::close()
{
    auto* wrapper = AvWrapper::getInstance();

    if (format != nullptr && wrapper != nullptr)
        wrapper->avformat_close_input (&format);

    format = nullptr;

    if (io != nullptr && wrapper != nullptr)
    {
        // Freed through io->buffer because FFmpeg may have replaced the buffer allocated in
        // open(). avformat_close_input leaves a custom AVIOContext alone, and avio_context_free
        // does not release its buffer.
        wrapper->av_freep (&io->buffer);
        wrapper->avio_context_free (&io);
    }

    io = nullptr;

    if (fd >= 0)
        ::close (fd);

    // Keeps a second close() from closing a descriptor number since reused elsewhere.
    fd = -1;
}

} // namespace video
