/*
 * Feeds FFmpeg a movie from a web stream through an AVIOContext whose read and seek callbacks get
 * this object as their opaque pointer. open() connects the stream, wraps it in the I/O context and
 * opens the demuxer over that; close() takes the three down in the reverse order, as each uses the
 * next, and also clears up after a failed open. cancel() may come from another thread, so it
 * shares only atomics, an event and the locked stream pointer with the rest.
 */
#include "movieview/MovieUrlInput.h"

#include "engine/graph/SeekableWebInputStream.h"

namespace maquillage
{

namespace
{
    constexpr int kReconnectPauseMs = 250;
}

MovieUrlInput::~MovieUrlInput()
{
    close();
}

bool MovieUrlInput::isFetchable (const juce::URL& url)
{
    return remote_media::SeekableWebInputStream::isFetchable (url.toString (true));
}

AVFormatContext* MovieUrlInput::open (const juce::URL& url, const char* allowedDemuxers)
{
    close();

    if (!isFetchable (url))
        return nullptr;

    auto fresh = std::make_unique<remote_media::SeekableWebInputStream> (url);
    auto* connecting = fresh.get();
    {
        // The flag is tested and the stream published under one lock, so a cancel() either is seen
        // here or finds the stream to cancel. Connecting happens outside the lock, or cancel()
        // would have to wait for it.
        const std::lock_guard lock (streamLock);

        if (cancelled)
            return nullptr;

        stream = std::move (fresh);
    }

    if (!connecting->open())
    {
        close();
        return nullptr;
    }

    auto& av = *video::AvWrapper::getInstance();
    auto* buffer = static_cast<unsigned char*> (av.av_malloc (kIoBufferBytes));

    if (buffer == nullptr)
    {
        close();
        return nullptr;
    }

    io = av.avio_alloc_context (buffer, kIoBufferBytes, 0, this, &readPacket, nullptr, &seekTo);

    if (io == nullptr)
    {
        // Until the I/O context exists nothing else owns the buffer, so close() would not free it.
        av.av_free (buffer);
        close();
        return nullptr;
    }

    format = video::openFormatOverIo (io, url.toString (true), allowedDemuxers);

    if (format == nullptr)
        close();

    return format;
}

void MovieUrlInput::close()
{
    auto* av = video::AvWrapper::getInstance();

    if (format != nullptr && av != nullptr)
        av->avformat_close_input (&format);

    format = nullptr;

    if (io != nullptr && av != nullptr)
    {
        // FFmpeg may have replaced the buffer since open(), so the context's current one is freed;
        // avio_context_free() leaves it alone.
        av->av_freep (&io->buffer);
        av->avio_context_free (&io);
    }

    io = nullptr;

    const std::lock_guard lock (streamLock);
    stream.reset();
}

void MovieUrlInput::cancel()
{
    cancelled = true;
    cancelEvent.signal();

    const std::lock_guard lock (streamLock);

    if (stream != nullptr)
        stream->cancel();
}

double MovieUrlInput::getReadWaitMs() const noexcept
{
    const auto started = readStartedMs.load();
    return started > 0.0 ? juce::Time::getMillisecondCounterHiRes() - started : 0.0;
}

int MovieUrlInput::readPacket (void* opaque, uint8_t* buffer, int size)
{
    auto& self = *static_cast<MovieUrlInput*> (opaque);
    auto& in = *self.stream;
    self.readStartedMs = juce::Time::getMillisecondCounterHiRes();
    int got = 0;

    for (int attempt = 0; attempt <= kMaxReconnects && !self.cancelled; ++attempt)
    {
        got = in.read (buffer, size);

        if (got > 0 || self.cancelled)
            break;

        // The body ended before its length: the connection was lost or the server gave up. Ask for the
        // rest, pausing between attempts so that a server that is down is not hammered.
        const auto total = in.getTotalLength();

        // With a total of 1000, a stop at 600 reconnects, while 1000 or an unknown length counts
        // as the end.
        if (total < 0 || in.getPosition() >= total)
            break;

        if (attempt > 0 && self.cancelEvent.wait (kReconnectPauseMs))
            break;

        in.reconnect();
    }

    self.readStartedMs = 0.0;
    return got > 0 ? got : AVERROR_EOF;
}

int64_t MovieUrlInput::seekTo (void* opaque, int64_t offset, int whence)
{
    auto& self = *static_cast<MovieUrlInput*> (opaque);
    auto& in = *self.stream;
    // The force flag may be combined with the whence value and would spoil the comparisons below.
    whence &= ~AVSEEK_FORCE;

    if (whence == AVSEEK_SIZE)
        return in.getTotalLength() >= 0 ? in.getTotalLength() : AVERROR (ENOSYS);

    juce::int64 target = offset;

    if (whence == SEEK_CUR)
        target += in.getPosition();
    else if (whence == SEEK_END)
    {
        if (in.getTotalLength() < 0)
            return AVERROR (ENOSYS);
        target += in.getTotalLength();
    }
    else if (whence != SEEK_SET)
        return AVERROR (EINVAL);

    self.readStartedMs = juce::Time::getMillisecondCounterHiRes();
    const auto moved = !self.cancelled && in.setPosition (target);
    self.readStartedMs = 0.0;
    return moved ? static_cast<int64_t> (in.getPosition()) : AVERROR (EIO);
}

} // namespace maquillage
