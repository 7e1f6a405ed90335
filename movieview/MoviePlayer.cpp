#include "movieview/MoviePlayer.h"

#include "video/sources/ScalerImage.h"

extern "C"
{
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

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

    /** The movies that close left to threads of their own, freed once their player's thread ends. The
        program's shut-down ends them before FFmpeg's wrapper goes: it waits a little for a free under way,
        and a movie whose thread ends later is left to the process's end. Never destroyed, as a thread
        freeing late may outlive every static. */
    struct LateFrees
    {
        std::mutex lock;
        std::condition_variable finished;
        int freeing = 0;
        bool ended = false;

        static LateFrees& get()
        {
            static auto& frees = *new LateFrees();
            return frees;
        }

        /** Made after FFmpeg's wrapper, so the shut-down deletes it first. */
        struct End final : private juce::DeletedAtShutdown
        {
            ~End() override
            {
                auto& frees = get();
                std::unique_lock held (frees.lock);
                frees.ended = true;
                frees.finished.wait_for (held, std::chrono::milliseconds (MoviePlayer::kCloseWaitMs),
                                         [&] { return frees.freeing == 0; });
            }
        };

        /** Whether a movie may still be freed; from the first, the shut-down ends the frees. */
        bool prepare()
        {
            const std::lock_guard held (lock);
            if (!ended && !endMade)
            {
                video::AvWrapper::getInstance();
                new End();
                endMade = true;
            }
            return !ended;
        }

        bool begin()
        {
            const std::lock_guard held (lock);
            freeing += ended ? 0 : 1;
            return !ended;
        }

        void done()
        {
            {
                const std::lock_guard held (lock);
                --freeing;
            }
            finished.notify_all();
        }

    private:
        bool endMade = false;
    };
} // namespace

/** One opening of a movie: the thread and everything it touches. The player lets go of it at its close;
    a thread that does not end in time keeps it alive until it ends. */
class MoviePlayer::Playback : private juce::Thread
{
public:
    Playback (EventCallback callbackToUse, PresentationHook hook, juce::AudioDeviceManager* manager,
              float gain)
        : juce::Thread ("MoviePlayer"), callback (std::move (callbackToUse)),
          presentationHook (std::move (hook)), deviceManager (manager)
    {
        sound.setVolume (gain);
    }

    ~Playback() override
    {
        stopThread (-1); // only once the thread ended: close waits or a reaper does
        freeAll();
    }

    void open (const juce::File& file);
    void open (const juce::URL& url);
    bool endWithin (int milliseconds);
    void waitUntilEnded() { waitForThreadToExit (-1); }

    bool isReady() const noexcept { return ready.load(); }
    Details getDetails() const;
    void play();
    void pause();
    bool isPlaying() const noexcept { return playing.load(); }
    void seek (double seconds);
    double getPosition() const noexcept { return position.load(); }
    double getPictureTime() const;
    juce::Image getPicture() const;
    bool isStalled() const noexcept;
    void setVolume (float newVolume) noexcept { sound.setVolume (newVolume); }
    const MovieSoundOutput& getSoundOutput() const noexcept { return sound; }

private:
    struct Frame
    {
        juce::Image image;
        double time = 0.0;
    };

    void run() override;
    void tell (Event event);
    bool openSource();
    bool openDecoder (int index, AVCodecContext*& context);
    bool readPacket();
    void receiveVideo();
    void receiveAudio();
    void queueSound (const AVFrame& decoded);
    juce::Image convert (const AVFrame& decoded);
    void seekInsideThread (double seconds);
    void showFrame (Frame frame, double dueMs, bool movesPosition);
    void presentDueFrames();
    bool reachedEnd() const;
    double clockNow() const;
    void startClock (double seconds);
    bool wantsMoreData() const;
    void freeAll();

    EventCallback callback;
    PresentationHook presentationHook;
    std::atomic<bool> heard{true}; // false once the close began: the owner may be gone
    std::atomic<int> telling{0};   // calls of the callback under way
    juce::File sourceFile;
    juce::URL sourceUrl;
    bool fromUrl = false;
    video::MediaFileInput fileInput;
    std::unique_ptr<MovieUrlInput> urlInput; // made by open, used by the thread, cancelled by the close
    AVFormatContext* format = nullptr;       // the open input's
    AVCodecContext* videoDecoder = nullptr;
    AVCodecContext* audioDecoder = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    double resamplerRate = 0.0;
    int videoIndex = -1, audioIndex = -1;
    double videoTimeBase = 0.0, audioTimeBase = 0.0;
    double halfPicture = 0.02;
    std::vector<float> converted;

    // The player thread's state.
    std::deque<Frame> frames;
    bool demuxEnded = false;
    bool videoDrained = true, audioDrained = true;
    bool atEnd = false;
    bool audioClock = false;
    bool clockRunning = false;
    double clockStartMs = 0.0, clockStartTime = 0.0;
    double dropSoundBefore = -1.0;
    double dropPicturesBefore = -1.0;
    bool showNextPicture = false;

    mutable std::mutex detailsLock;
    Details details;

    std::atomic<bool> ready{false};
    std::atomic<bool> playing{false};
    std::atomic<double> position{0.0};
    std::atomic<double> seekRequest{-1.0};
    std::atomic<int> queuedFrames{0};

    mutable std::mutex pictureLock;
    juce::Image picture;
    double pictureTime = -1.0;

    MovieSoundOutput sound;
    juce::AudioDeviceManager* deviceManager = nullptr;
};

MoviePlayer::MoviePlayer (EventCallback callbackToUse) : callback (std::move (callbackToUse)) {}

MoviePlayer::~MoviePlayer()
{
    close();
}

void MoviePlayer::setAudioDevice (juce::AudioDeviceManager* manager)
{
    deviceManager = manager;
}

std::shared_ptr<MoviePlayer::Playback> MoviePlayer::current() const
{
    const std::lock_guard lock (playbackLock);
    return playback;
}

template <typename Source> void MoviePlayer::start (const Source& source)
{
    close();
    auto fresh = std::make_shared<Playback> (callback, presentationHook, deviceManager, volume.load());
    fresh->open (source);
    const std::lock_guard lock (playbackLock);
    playback = std::move (fresh);
}

void MoviePlayer::open (const juce::File& file)
{
    start (file);
}

void MoviePlayer::open (const juce::URL& url)
{
    start (url);
}

void MoviePlayer::close()
{
    std::shared_ptr<Playback> ending;
    {
        const std::lock_guard lock (playbackLock);
        ending = std::move (playback);
    }

    if (ending == nullptr || ending->endWithin (kCloseWaitMs))
        return; // freed here, with the last reference

    // Held where nothing reaches it: it ends when it ends, and a thread of its own then frees the movie.
    // Without a thread to spare, or once the program shuts down, the movie stays until the process ends,
    // since the thread may still use it.
    auto* kept = new std::shared_ptr<Playback> (std::move (ending));
    auto& frees = LateFrees::get();
    if (!frees.prepare())
        return;

    try
    {
        std::thread (
            [kept, &frees]
            {
                (*kept)->waitUntilEnded();
                if (!frees.begin())
                    return;
                delete kept;
                frees.done();
            })
            .detach();
    }
    catch (const std::system_error&)
    {
    }
}

bool MoviePlayer::isReady() const noexcept
{
    const auto p = current();
    return p != nullptr && p->isReady();
}

MoviePlayer::Details MoviePlayer::getDetails() const
{
    const auto p = current();
    return p != nullptr ? p->getDetails() : Details{};
}

void MoviePlayer::play()
{
    if (const auto p = current())
        p->play();
}

void MoviePlayer::pause()
{
    if (const auto p = current())
        p->pause();
}

bool MoviePlayer::isPlaying() const noexcept
{
    const auto p = current();
    return p != nullptr && p->isPlaying();
}

void MoviePlayer::seek (double seconds)
{
    if (const auto p = current())
        p->seek (seconds);
}

double MoviePlayer::getPosition() const noexcept
{
    const auto p = current();
    return p != nullptr ? p->getPosition() : 0.0;
}

double MoviePlayer::getPictureTime() const
{
    const auto p = current();
    return p != nullptr ? p->getPictureTime() : -1.0;
}

juce::Image MoviePlayer::getPicture() const
{
    const auto p = current();
    return p != nullptr ? p->getPicture() : juce::Image();
}

bool MoviePlayer::isStalled() const noexcept
{
    const auto p = current();
    return p != nullptr && p->isStalled();
}

void MoviePlayer::setVolume (float newVolume) noexcept
{
    volume = newVolume;

    if (const auto p = current())
        p->setVolume (newVolume);
}

const MovieSoundOutput& MoviePlayer::getSoundOutput() const noexcept
{
    static const MovieSoundOutput silent;
    const auto p = current();
    return p != nullptr ? p->getSoundOutput() : silent; // the player keeps its playback while it is open
}

//==================================================================================================
// One opening.

void MoviePlayer::Playback::open (const juce::File& file)
{
    sourceFile = file;
    fromUrl = false;
    sound.attach (deviceManager);
    startThread();
}

void MoviePlayer::Playback::open (const juce::URL& url)
{
    sourceUrl = url;
    fromUrl = true;
    urlInput = std::make_unique<MovieUrlInput>();
    sound.attach (deviceManager);
    startThread();
}

bool MoviePlayer::Playback::endWithin (int milliseconds)
{
    signalThreadShouldExit();
    heard = false;

    // A call under way only posts: it is over at once.
    while (telling.load() > 0)
        std::this_thread::yield();

    if (urlInput != nullptr)
        urlInput->cancel(); // a read waiting for the server ends now

    notify();
    sound.detach();                            // the device no longer plays it, and a full ring's wait ends
    return waitForThreadToExit (milliseconds); // the thread checks for the exit between two packets
}

void MoviePlayer::Playback::tell (Event event)
{
    ++telling;

    if (heard.load())
        callback (event);

    --telling;
}

void MoviePlayer::Playback::freeAll()
{
    auto* av = video::AvWrapper::getInstanceWithoutCreating(); // a thread freed late may outlive it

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

MoviePlayer::Details MoviePlayer::Playback::getDetails() const
{
    const std::lock_guard lock (detailsLock);
    return details;
}

void MoviePlayer::Playback::play()
{
    playing = true;
    notify();
}

void MoviePlayer::Playback::pause()
{
    playing = false;
    notify();
}

void MoviePlayer::Playback::seek (double seconds)
{
    const auto length = getDetails().length;
    const auto target = juce::jlimit (0.0, juce::jmax (0.0, length), seconds);
    seekRequest = target;
    position = target;
    notify();
}

double MoviePlayer::Playback::getPictureTime() const
{
    const std::lock_guard lock (pictureLock);
    return pictureTime;
}

juce::Image MoviePlayer::Playback::getPicture() const
{
    const std::lock_guard lock (pictureLock);
    return picture;
}

bool MoviePlayer::Playback::isStalled() const noexcept
{
    // The thread shows the pictures between two reads: while one waits for the server, nothing moves.
    return playing.load() && urlInput != nullptr && urlInput->getReadWaitMs() >= kStallMs;
}

//==================================================================================================
// The player thread.

bool MoviePlayer::Playback::openDecoder (int index, AVCodecContext*& context)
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

bool MoviePlayer::Playback::openSource()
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

juce::Image MoviePlayer::Playback::convert (const AVFrame& decoded)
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

void MoviePlayer::Playback::receiveVideo()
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

void MoviePlayer::Playback::receiveAudio()
{
    auto& av = *video::AvWrapper::getInstance();

    // Each receive lets go of the frame before.
    while (av.avcodec_receive_frame (audioDecoder, frame) == 0)
        queueSound (*frame);
}

void MoviePlayer::Playback::queueSound (const AVFrame& decoded)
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

bool MoviePlayer::Playback::readPacket()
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

void MoviePlayer::Playback::seekInsideThread (double seconds)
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

void MoviePlayer::Playback::showFrame (Frame shown, double dueMs, bool movesPosition)
{
    {
        const std::lock_guard lock (pictureLock);
        picture = shown.image;
        pictureTime = shown.time;
    }

    if (movesPosition)
        position = shown.time;
    tell (Event::picture);

    if (presentationHook && heard.load())
        presentationHook (dueMs, nowMs());
}

double MoviePlayer::Playback::clockNow() const
{
    return audioClock ? sound.getTime() : clockStartTime + (nowMs() - clockStartMs) / 1000.0;
}

void MoviePlayer::Playback::startClock (double seconds)
{
    clockRunning = true;
    clockStartMs = nowMs();
    clockStartTime = seconds;
    sound.setPlaying (true);
}

void MoviePlayer::Playback::presentDueFrames()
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

bool MoviePlayer::Playback::reachedEnd() const
{
    if (!demuxEnded || !frames.empty())
        return false;

    if (audioClock)
        return sound.getQueuedFrames() == 0;

    return videoDecoder != nullptr || clockNow() >= details.length;
}

bool MoviePlayer::Playback::wantsMoreData() const
{
    if (demuxEnded || frames.size() >= kMostPicturesQueued)
        return false;

    const auto wantsPictures = videoDecoder != nullptr && frames.size() < kPicturesAhead;
    const auto wantsSound =
        audioClock && sound.getQueuedFrames() < static_cast<int> (kSoundAheadSeconds * sound.getDeviceRate());
    return wantsPictures || wantsSound;
}

void MoviePlayer::Playback::run()
{
    if (!openSource())
    {
        freeAll();

        if (!threadShouldExit())
            tell (Event::failed);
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
    tell (Event::ready);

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
                tell (Event::ended);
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
