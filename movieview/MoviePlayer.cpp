#include "movieview/MoviePlayer.h"

#include "video/sources/ScalerImage.h"

extern "C"
{
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>

namespace maquillage
{

namespace
{
    constexpr size_t kPicturesAhead = 4;
    constexpr size_t kMostPicturesQueued = 16;
    constexpr double kSoundAheadSeconds = 0.5;
    constexpr double kStallMs = 200.0;
    constexpr double kResumeLateness = 0.25; // seconds behind the wall clock that count as a wait for data

    double nowMs() noexcept
    {
        return juce::Time::getMillisecondCounterHiRes();
    }

    double timeOf (const AVFrame& decoded, const AVStream& stream, double timeBase)
    {
        auto stamp = decoded.best_effort_timestamp;

        if (stamp == AV_NOPTS_VALUE)
            stamp = decoded.pts;

        if (stamp == AV_NOPTS_VALUE)
            return -1.0;

        if (stream.start_time != AV_NOPTS_VALUE)
            stamp -= stream.start_time;

        return static_cast<double> (stamp) * timeBase;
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

void MoviePlayer::setAudioDevice (juce::AudioDeviceManager* manager)
{
    deviceManager = manager;
}

void MoviePlayer::open (const juce::File& file)
{
    close();
    sourceFile = file;
    fromUrl = false;
    sound.attach (deviceManager);
    startThread();
}

void MoviePlayer::open (const juce::URL& url)
{
    close();
    sourceUrl = url;
    fromUrl = true;
    urlInput = std::make_unique<MovieUrlInput>();
    sound.attach (deviceManager);
    startThread();
}

void MoviePlayer::close()
{
    signalThreadShouldExit();

    if (urlInput != nullptr)
        urlInput->cancel(); // a read waiting for the server ends now

    notify();
    stopThread (-1); // the thread checks for the exit between two packets, never inside one
    sound.detach();
    freeAll();
    urlInput.reset();

    ready = false;
    playing = false;
    position = 0.0;
    seekRequest = -1.0;
    queuedFrames = 0;
    {
        const std::lock_guard lock (detailsLock);
        details = {};
    }
    const std::lock_guard lock (pictureLock);
    picture = {};
    pictureTime = -1.0;
}

void MoviePlayer::freeAll()
{
    auto* av = video::AvWrapper::getInstance();

    if (av != nullptr)
    {
        if (videoDecoder != nullptr)
            av->avcodec_free_context (&videoDecoder);
        if (audioDecoder != nullptr)
            av->avcodec_free_context (&audioDecoder);
        if (frame != nullptr)
            av->av_frame_free (&frame);
        if (packet != nullptr)
            av->av_packet_free (&packet);
        if (scaler != nullptr)
            av->sws_freeContext (scaler);
    }

    swr_free (&resampler);
    videoDecoder = audioDecoder = nullptr;
    frame = nullptr;
    packet = nullptr;
    scaler = nullptr;
    resamplerRate = 0.0;
    frames.clear();
    fileInput.close();

    if (urlInput != nullptr)
        urlInput->close();

    format = nullptr;
    videoIndex = audioIndex = -1;
}

MoviePlayer::Details MoviePlayer::getDetails() const
{
    const std::lock_guard lock (detailsLock);
    return details;
}

void MoviePlayer::play()
{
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
    const auto length = getDetails().length;
    const auto target = juce::jlimit (0.0, juce::jmax (0.0, length), seconds);
    seekRequest = target;
    position = target;
    notify();
}

double MoviePlayer::getPictureTime() const
{
    const std::lock_guard lock (pictureLock);
    return pictureTime;
}

juce::Image MoviePlayer::getPicture() const
{
    const std::lock_guard lock (pictureLock);
    return picture;
}

bool MoviePlayer::isStalled() const noexcept
{
    // The thread shows the pictures between two reads: while one waits for the server, nothing moves.
    return playing.load() && urlInput != nullptr && urlInput->getReadWaitMs() >= kStallMs;
}

//==================================================================================================
// The player thread.

bool MoviePlayer::openDecoder (int index, AVCodecContext*& context)
{
    auto& av = *video::AvWrapper::getInstance();
    auto* parameters = format->streams[index]->codecpar;
    const auto* codec = av.avcodec_find_decoder (parameters->codec_id);

    if (codec == nullptr)
        return false;

    context = av.avcodec_alloc_context3 (codec);

    if (context == nullptr || av.avcodec_parameters_to_context (context, parameters) < 0)
        return false;

    context->thread_count = 2;
    return av.avcodec_open2 (context, codec, nullptr) >= 0;
}

bool MoviePlayer::openSource()
{
    auto& av = *video::AvWrapper::getInstance();
    format = fromUrl ? urlInput->open (sourceUrl, kMovieDemuxers)
                     : fileInput.open (sourceFile.getFullPathName(), kMovieDemuxers);

    if (format == nullptr || threadShouldExit() || av.avformat_find_stream_info (format) < 0)
        return false;

    videoIndex = av.av_find_best_stream (format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);

    if (videoIndex >= 0 && (format->streams[videoIndex]->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0)
        videoIndex = -1; // a cover picture is no movie

    if (videoIndex >= 0 && !openDecoder (videoIndex, videoDecoder))
        return false;

    audioIndex = av.av_find_best_stream (format, AVMEDIA_TYPE_AUDIO, -1, videoIndex, nullptr, 0);

    if (audioIndex >= 0 && !openDecoder (audioIndex, audioDecoder))
        return false;

    if (videoDecoder == nullptr && audioDecoder == nullptr)
        return false;

    if (videoDecoder != nullptr && (videoDecoder->width <= 0 || videoDecoder->height <= 0))
        return false;

    frame = av.av_frame_alloc();
    packet = av.av_packet_alloc();

    if (frame == nullptr || packet == nullptr)
        return false;

    Details found;

    if (format->duration > 0)
        found.length = static_cast<double> (format->duration) / AV_TIME_BASE;

    if (videoDecoder != nullptr)
    {
        auto* stream = format->streams[videoIndex];
        videoTimeBase = av_q2d (stream->time_base);
        const auto rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : AVRational{25, 1};
        halfPicture = 0.5 * av_q2d (av_inv_q (rate));
        found.naturalSize = {videoDecoder->width, videoDecoder->height};
        found.hasVideo = true;

        if (found.length <= 0.0 && stream->duration > 0)
            found.length = static_cast<double> (stream->duration) * videoTimeBase;
    }

    if (audioDecoder != nullptr)
    {
        audioTimeBase = av_q2d (format->streams[audioIndex]->time_base);
        found.hasAudio = true;
    }

    const std::lock_guard lock (detailsLock);
    details = found;
    return true;
}

juce::Image MoviePlayer::convert (const AVFrame& decoded)
{
    auto& av = *video::AvWrapper::getInstance();
    const auto width = decoded.width;
    const auto height = decoded.height;

    if (width <= 0 || height <= 0)
        return {};

    scaler = av.sws_getCachedContext (scaler, width, height, static_cast<AVPixelFormat> (decoded.format),
                                      width, height, AV_PIX_FMT_BGRA, SWS_BILINEAR);

    if (scaler == nullptr)
        return {};

    // JUCE's ARGB pixels lie in memory as B, G, R, A on this platform. The scaler may write a little past
    // the last row: the image has room for that after its pixels.
    auto image = video::makeScalerImage (width, height);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    uint8_t* destination[4] = {pixels.data, nullptr, nullptr, nullptr};
    const int strides[4] = {pixels.lineStride, 0, 0, 0};
    av.sws_scale (scaler, decoded.data, decoded.linesize, 0, height, destination, strides);
    return image;
}

void MoviePlayer::receiveVideo()
{
    auto& av = *video::AvWrapper::getInstance();
    auto& stream = *format->streams[videoIndex];

    while (av.avcodec_receive_frame (videoDecoder, frame) == 0)
    {
        auto time = timeOf (*frame, stream, videoTimeBase);

        if (time < 0.0)
            time = frames.empty() ? position.load() : frames.back().time + 2.0 * halfPicture;

        // After a seek the pictures before the one shown at the target are decoded only.
        if (dropPicturesBefore >= 0.0 && time + 2.0 * halfPicture <= dropPicturesBefore + 1.0e-6)
        {
            continue;
        }

        dropPicturesBefore = -1.0;
        Frame decoded{convert (*frame), time};

        if (!decoded.image.isValid())
            continue;

        // The picture of an opening or a seek: the position stays the time asked for.
        if (std::exchange (showNextPicture, false))
            showFrame (std::move (decoded), nowMs(), false);
        else
            frames.push_back (std::move (decoded));

        queuedFrames = static_cast<int> (frames.size());
    }
}

void MoviePlayer::receiveAudio()
{
    auto& av = *video::AvWrapper::getInstance();

    // Each receive lets go of the frame before.
    while (av.avcodec_receive_frame (audioDecoder, frame) == 0)
        queueSound (*frame);
}

void MoviePlayer::queueSound (const AVFrame& decoded)
{
    const auto rate = sound.getDeviceRate();

    if (rate <= 0.0 || decoded.nb_samples <= 0)
        return;

    // Mono stays at its level on both sides (a mono-to-stereo resampler would lower it by 3 dB).
    const auto mono = decoded.ch_layout.nb_channels == 1;

    if (resampler == nullptr || resamplerRate != rate)
    {
        swr_free (&resampler);
        AVChannelLayout output;
        av_channel_layout_default (&output, mono ? 1 : 2);
        auto input = decoded.ch_layout;

        if (swr_alloc_set_opts2 (&resampler, &output, AV_SAMPLE_FMT_FLT, static_cast<int> (rate), &input,
                                 static_cast<AVSampleFormat> (decoded.format), decoded.sample_rate, 0,
                                 nullptr) < 0 ||
            swr_init (resampler) < 0)
        {
            swr_free (&resampler);
            return;
        }

        resamplerRate = rate;
    }

    const auto most = swr_get_out_samples (resampler, decoded.nb_samples);

    if (most <= 0)
        return;

    converted.resize (static_cast<size_t> (most) * 2);
    uint8_t* out[1] = {reinterpret_cast<uint8_t*> (converted.data())};
    const auto got = swr_convert (resampler, out, most, const_cast<const uint8_t**> (decoded.extended_data),
                                  decoded.nb_samples);

    if (got <= 0)
        return;

    if (mono)
        for (auto i = got; --i >= 0;)
            converted[static_cast<size_t> (2 * i)] = converted[static_cast<size_t> (2 * i + 1)] =
                converted[static_cast<size_t> (i)];

    int from = 0;

    if (dropSoundBefore >= 0.0)
    {
        const auto time = timeOf (decoded, *format->streams[audioIndex], audioTimeBase);
        const auto early = time < 0.0 ? 0.0 : (dropSoundBefore - time) * rate;
        from = juce::jlimit (0, got, static_cast<int> (std::lround (early)));

        if (from < got)
            dropSoundBefore = -1.0;
    }

    // A full ring waits for the device to play some of it; a seek or the close ends the wait.
    while (from < got && !threadShouldExit() && seekRequest.load() < 0.0 && sound.getDeviceRate() > 0.0)
    {
        const auto taken = sound.push (converted.data() + 2 * from, got - from);
        from += taken;

        if (taken == 0)
            wait (5);
    }
}

bool MoviePlayer::readPacket()
{
    auto& av = *video::AvWrapper::getInstance();

    if (demuxEnded)
        return false;

    if (av.av_read_frame (format, packet) < 0)
    {
        // The end, or where a damaged file breaks: what the decoders still hold comes out.
        demuxEnded = true;

        if (videoDecoder != nullptr && av.avcodec_send_packet (videoDecoder, nullptr) >= 0)
            receiveVideo();

        if (audioDecoder != nullptr && audioClock && av.avcodec_send_packet (audioDecoder, nullptr) >= 0)
            receiveAudio();

        return false;
    }

    // A damaged packet is skipped: the decoder goes on with the next one.
    if (packet->stream_index == videoIndex && videoDecoder != nullptr)
    {
        av.avcodec_send_packet (videoDecoder, packet);
        av.av_packet_unref (packet);
        receiveVideo();
    }
    else if (packet->stream_index == audioIndex && audioDecoder != nullptr && audioClock)
    {
        av.avcodec_send_packet (audioDecoder, packet);
        av.av_packet_unref (packet);
        receiveAudio();
    }
    else
    {
        av.av_packet_unref (packet);
    }

    return true;
}

void MoviePlayer::seekInsideThread (double seconds)
{
    auto& av = *video::AvWrapper::getInstance();
    auto stamp = static_cast<int64_t> (seconds * AV_TIME_BASE);

    if (format->start_time != AV_NOPTS_VALUE)
        stamp += format->start_time;

    av.av_seek_frame (format, -1, stamp, AVSEEK_FLAG_BACKWARD);

    if (videoDecoder != nullptr)
        av.avcodec_flush_buffers (videoDecoder);

    if (audioDecoder != nullptr)
        av.avcodec_flush_buffers (audioDecoder);

    swr_free (&resampler);
    frames.clear();
    queuedFrames = 0;
    demuxEnded = false;
    atEnd = false;
    clockRunning = false;
    audioClock = audioDecoder != nullptr && sound.getDeviceRate() > 0.0;
    sound.flush (seconds);
    dropSoundBefore = seconds;
    dropPicturesBefore = seconds;

    // Decode forward from the key picture before the target up to the picture shown at it.
    showNextPicture = videoDecoder != nullptr;

    while (showNextPicture && !threadShouldExit() && seekRequest.load() < 0.0 && readPacket())
    {
    }

    showNextPicture = false;
    dropPicturesBefore = -1.0;
    position = seconds;
}

void MoviePlayer::showFrame (Frame shown, double dueMs, bool movesPosition)
{
    {
        const std::lock_guard lock (pictureLock);
        picture = shown.image;
        pictureTime = shown.time;
    }

    if (movesPosition)
        position = shown.time;
    callback (Event::picture);

    if (presentationHook)
        presentationHook (dueMs, nowMs());
}

double MoviePlayer::clockNow() const
{
    return audioClock ? sound.getTime() : clockStartTime + (nowMs() - clockStartMs) / 1000.0;
}

void MoviePlayer::startClock (double seconds)
{
    clockRunning = true;
    clockStartMs = nowMs();
    clockStartTime = seconds;
    sound.setPlaying (true);
}

void MoviePlayer::presentDueFrames()
{
    // The sound ended (or its device went away) before the pictures: the wall clock goes on from it.
    if (audioClock && (sound.getDeviceRate() <= 0.0 || (demuxEnded && sound.getQueuedFrames() == 0)))
    {
        const auto reached = sound.getTime();
        audioClock = false;
        startClock (reached);
    }

    auto now = clockNow();

    if (videoDecoder == nullptr)
    {
        position = juce::jmin (now, details.length);
        return;
    }

    // Far behind the wall clock: playback waited for data. It goes on from the next picture rather than
    // dropping the pictures of the wait.
    if (!audioClock && !frames.empty() && now - frames.front().time > kResumeLateness)
    {
        startClock (frames.front().time);
        now = frames.front().time;
    }

    size_t due = 0;

    while (due < frames.size() && frames[due].time <= now)
        ++due;

    if (due == 0)
        return;

    // Only the latest due picture is shown; those before it are late and dropped.
    frames.erase (frames.begin(), frames.begin() + static_cast<std::ptrdiff_t> (due - 1));
    auto shown = std::move (frames.front());
    frames.pop_front();
    queuedFrames = static_cast<int> (frames.size());
    const auto dueMs = nowMs() - (now - shown.time) * 1000.0;
    showFrame (std::move (shown), dueMs, true);
}

bool MoviePlayer::reachedEnd() const
{
    if (!demuxEnded || !frames.empty())
        return false;

    if (audioClock)
        return sound.getQueuedFrames() == 0;

    return videoDecoder != nullptr || clockNow() >= details.length;
}

bool MoviePlayer::wantsMoreData() const
{
    if (demuxEnded || frames.size() >= kMostPicturesQueued)
        return false;

    const auto wantsPictures = videoDecoder != nullptr && frames.size() < kPicturesAhead;
    const auto wantsSound =
        audioClock && sound.getQueuedFrames() < static_cast<int> (kSoundAheadSeconds * sound.getDeviceRate());
    return wantsPictures || wantsSound;
}

void MoviePlayer::run()
{
    if (!openSource())
    {
        freeAll();

        if (!threadShouldExit())
            callback (Event::failed);
        return;
    }

    audioClock = audioDecoder != nullptr && sound.getDeviceRate() > 0.0;
    sound.flush (0.0);

    // The first picture is shown before the movie counts as ready.
    showNextPicture = videoDecoder != nullptr;

    while (showNextPicture && !threadShouldExit() && readPacket())
    {
    }

    showNextPicture = false;
    position = 0.0;
    ready = true;
    callback (Event::ready);

    while (!threadShouldExit())
    {
        const auto target = seekRequest.exchange (-1.0);

        if (target >= 0.0)
        {
            seekInsideThread (target);
            continue;
        }

        const auto running = playing.load() && !atEnd;

        if (running)
        {
            if (!clockRunning)
                startClock (position.load());

            presentDueFrames();

            if (reachedEnd())
            {
                atEnd = true;
                clockRunning = false;
                sound.setPlaying (false);
                callback (Event::ended);
                continue;
            }
        }
        else if (clockRunning)
        {
            clockRunning = false;
            sound.setPlaying (false);
        }

        if (wantsMoreData())
        {
            readPacket();
            continue;
        }

        auto waitMs = 50;

        if (running && !frames.empty())
            waitMs = juce::jlimit (1, 20, static_cast<int> ((frames.front().time - clockNow()) * 1000.0));
        else if (running)
            waitMs = 5;

        wait (waitMs);
    }
}

} // namespace maquillage
