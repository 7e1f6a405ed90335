/*
 * Decodes the video stream of a movie file on a thread of its own and hands out its pictures in
 * time with the wall clock. open() builds the decoder before starting the thread; from then until
 * close() has joined it, run() and its helpers alone use the decoder, frame and packet. The owner
 * steers through the atomics playing and seekRequest, followed by notify(), and fetches pictures
 * under pictureLock. decodeNextPicture() leaves its result in frame, where publish() picks it up.
 */
#include "widgets/MoviePlayer.h"

#include "video/ScalerImage.h"

namespace maquillage
{

namespace
{
    // The movie containers a player opens; every other demuxer (playlists, image sequences, network formats)
    // stays out of reach of a file's content.
    constexpr const char* kMovieDemuxers = "avi,mpeg,mpegvideo,m4v,mov,matroska,webm,flv,asf,gif";

    double nowMs() noexcept
    {
        return juce::Time::getMillisecondCounterHiRes();
    }
} // namespace

MoviePlayer::MoviePlayer (EventCallback callbackToUse)
    : juce::Thread ("MoviePlayer"), callback (std::move (callbackToUse))
{
}

MoviePlayer::~MoviePlayer()
{
    close();
}

bool MoviePlayer::open (const juce::File& file)
{
    close();
    auto& av = *video::AvWrapper::getInstance();

    auto* format = input.open (file.getFullPathName(), kMovieDemuxers);
    if (format == nullptr || av.avformat_find_stream_info (format) < 0)
    {
        // A failure at any step goes through close(), which frees whatever was built so far.
        close();
        return false;
    }

    const AVCodec* codec = nullptr;
    streamIndex = av.av_find_best_stream (format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (streamIndex < 0 || codec == nullptr)
    {
        close();
        return false;
    }

    auto* stream = format->streams[streamIndex];
    decoder = av.avcodec_alloc_context3 (codec);
    if (decoder == nullptr || av.avcodec_parameters_to_context (decoder, stream->codecpar) < 0)
    {
        close();
        return false;
    }

    decoder->thread_count = 1;
    frame = av.av_frame_alloc();
    packet = av.av_packet_alloc();
    if (av.avcodec_open2 (decoder, codec, nullptr) < 0 || frame == nullptr || packet == nullptr ||
        decoder->width <= 0 || decoder->height <= 0)
    {
        close();
        return false;
    }

    timeBase = av_q2d (stream->time_base);
    // The container's duration counts in AV_TIME_BASE units (1500000 is 1.5 s), the stream's in
    // its time base (19200 at 1/12800 is 1.5 s). Unknown durations are negative and leave the
    // length at 0.
    if (format->duration > 0)
        length = static_cast<double> (format->duration) / AV_TIME_BASE;
    else if (stream->duration > 0)
        length = static_cast<double> (stream->duration) * timeBase;
    naturalSize = {decoder->width, decoder->height};

    opened = true;
    position = 0.0;
    startThread();
    return true;
}

void MoviePlayer::close()
{
    // The notify ends a wait without timeout in run(). The thread must be gone before
    // freeDecoder(), as it uses those pointers. Called from the event callback, this would have
    // the thread wait for itself.
    signalThreadShouldExit();
    notify();
    stopThread (-1); // the loop checks for the exit between two pictures, never in the middle of one

    freeDecoder();
    input.close();
    streamIndex = -1;
    timeBase = 0.0;
    length = 0.0;
    naturalSize = {};
    opened = false;
    playing = false;
    position = 0.0;
    seekRequest = -1.0;

    const std::lock_guard<std::mutex> lock (pictureLock);
    picture = {};
}

void MoviePlayer::freeDecoder()
{
    auto* av = video::AvWrapper::getInstance();
    if (av == nullptr)
        return;

    if (decoder != nullptr)
        av->avcodec_free_context (&decoder);
    if (frame != nullptr)
        av->av_frame_free (&frame);
    if (packet != nullptr)
        av->av_packet_free (&packet);
    if (scaler != nullptr)
        av->sws_freeContext (scaler);

    decoder = nullptr;
    frame = nullptr;
    packet = nullptr;
    scaler = nullptr;
}

void MoviePlayer::play()
{
    if (!opened)
        return;

    playing = true;
    notify();
}

void MoviePlayer::pause()
{
    playing = false;
    notify();
}

void MoviePlayer::seek (double seconds)
{
    if (!opened)
        return;

    // With length 1.5 a seek to 9 becomes 1.5; with an unknown length every seek goes to 0. The
    // lower bound also keeps a request from being negative, which stands for no request.
    seekRequest = juce::jlimit (0.0, juce::jmax (0.0, length), seconds);
    position = seekRequest.load();
    notify();
}

juce::Image MoviePlayer::getPicture() const
{
    const std::lock_guard<std::mutex> lock (pictureLock);
    // The copy shares its pixels with picture; publish() puts a new image in its place and does
    // not write to the old one again.
    return picture;
}

void MoviePlayer::run()
{
    double pictureTime = 0.0;
    if (decodeNextPicture (pictureTime))
        publish (pictureTime);
    position = 0.0;
    callback (Event::ready);

    bool clockRunning = false;
    bool atEnd = false;
    double clockStartMs = 0.0;
    double clockStartPosition = 0.0;

    while (!threadShouldExit())
    {
        const auto target = seekRequest.exchange (-1.0);
        if (target >= 0.0)
        {
            seekInsideThread (target);
            // The old clock no longer fits the position; the next picture to play starts a new
            // one.
            clockRunning = false;
            atEnd = false;
            continue;
        }

        // At the end only a seek gets the loop going again, play() alone does not. The wait has no
        // timeout and lasts until a notify.
        if (!playing || atEnd)
        {
            clockRunning = false;
            wait (-1);
            continue;
        }

        if (!clockRunning)
        {
            clockStartMs = nowMs();
            clockStartPosition = position.load();
            clockRunning = true;
        }

        if (!decodeNextPicture (pictureTime))
        {
            atEnd = true;
            callback (Event::ended);
            continue;
        }

        // Wait for the picture's time; a pause, a seek or the end interrupts the wait and drops it.
        const auto dueMs = clockStartMs + (pictureTime - clockStartPosition) * 1000.0;
        bool interrupted = false;
        // With the clock started at 1000 ms from position 0.5, the picture at 0.54 is due at 1040
        // ms. A late picture skips the loop and is shown at once; a notify without a pause, seek
        // or exit just leads to another wait.
        for (auto left = dueMs - nowMs(); left > 0.5; left = dueMs - nowMs())
        {
            wait (juce::jmax (1, static_cast<int> (left)));
            if (threadShouldExit() || !playing || seekRequest.load() >= 0.0)
            {
                interrupted = true;
                break;
            }
        }

        if (!interrupted)
            publish (pictureTime);
    }
}

bool MoviePlayer::decodeNextPicture (double& pictureTime)
{
    auto& av = *video::AvWrapper::getInstance();
    auto* format = input.get();
    const auto start = format->streams[streamIndex]->start_time;

    for (;;)
    {
        const auto received = av.avcodec_receive_frame (decoder, frame);
        if (received == 0)
        {
            // Times count from the stream's start: stamp 1024 with start 512 and time base 1/12800
            // is 0.04 s. Without a stamp the picture takes the current position.
            auto stamp = frame->best_effort_timestamp;
            if (stamp == AV_NOPTS_VALUE)
                stamp = frame->pts;
            if (stamp != AV_NOPTS_VALUE && start != AV_NOPTS_VALUE)
                stamp -= start;
            pictureTime = stamp == AV_NOPTS_VALUE ? position.load() : static_cast<double> (stamp) * timeBase;
            return true;
        }

        // EAGAIN asks for more packets; anything else means the decoder is drained or has failed.
        if (received != AVERROR (EAGAIN))
            return false;

        if (av.av_read_frame (format, packet) < 0)
        {
            // The end of the file: drain what the decoder still holds.
            if (av.avcodec_send_packet (decoder, nullptr) < 0)
                return false;
            continue;
        }

        // A damaged packet is skipped: the decoder goes on with the next one.
        if (packet->stream_index == streamIndex)
            av.avcodec_send_packet (decoder, packet);
        av.av_packet_unref (packet);
    }
}

void MoviePlayer::seekInsideThread (double seconds)
{
    auto& av = *video::AvWrapper::getInstance();
    auto* stream = input.get()->streams[streamIndex];
    auto stamp = static_cast<int64_t> (seconds / timeBase);
    if (stream->start_time != AV_NOPTS_VALUE)
        stamp += stream->start_time;

    av.av_seek_frame (input.get(), streamIndex, stamp, AVSEEK_FLAG_BACKWARD);
    // Drops the pictures of the old place and ends the draining state, so that decoding works
    // again after the end of the file.
    av.avcodec_flush_buffers (decoder);

    // Decode up to the picture shown at that time (the seek lands on the key picture before it).
    const auto halfPicture =
        0.5 * av_q2d (av_inv_q (stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : AVRational{25, 1}));
    double pictureTime = 0.0;
    bool found = false;
    // At 25 pictures a second half a picture is 0.02 s: a seek to 0.51 passes the picture at 0.48
    // and stops at the one at 0.52.
    while (!threadShouldExit() && decodeNextPicture (pictureTime))
    {
        found = true;
        if (pictureTime + halfPicture >= seconds)
            break;
    }

    if (found)
        publish (pictureTime);
    // publish() has set the picture's own time, 0.52 in that case; the time asked for replaces it.
    position = seconds;
}

void MoviePlayer::publish (double pictureTime)
{
    auto& av = *video::AvWrapper::getInstance();
    const auto width = frame->width;
    const auto height = frame->height;
    if (width <= 0 || height <= 0)
        return;

    // Reuses the context while size and format stay the same and replaces it when they change
    // within the stream.
    scaler = av.sws_getCachedContext (scaler, width, height, static_cast<AVPixelFormat> (frame->format),
                                      width, height, AV_PIX_FMT_BGRA, SWS_BILINEAR);
    if (scaler == nullptr)
        return;

    // JUCE's ARGB pixels lie in memory as B, G, R, A on this platform.
    // The scaler may write a little past the last row: the image has room for that after its pixels.
    auto image = video::makeScalerImage (width, height);
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        uint8_t* destination[4] = {pixels.data, nullptr, nullptr, nullptr};
        const int strides[4] = {pixels.lineStride, 0, 0, 0};
        av.sws_scale (scaler, frame->data, frame->linesize, 0, height, destination, strides);
    }

    {
        // The lock covers the swap and not the conversion, so getPicture() is held up only
        // briefly.
        const std::lock_guard<std::mutex> lock (pictureLock);
        picture = image;
    }
    position = pictureTime;
    callback (Event::picture);
}

} // namespace maquillage
