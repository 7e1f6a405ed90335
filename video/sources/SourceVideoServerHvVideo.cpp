/*
 * Turns one media file into scaled pictures in a client's lists, using FFmpeg through AvWrapper.
 * Opening builds a DecoderState step by step, then decodes one trial picture to learn where the
 * file's time starts. From then on a seek positions the demuxer and may leave a finished picture
 * waiting, and decodeFrames takes that picture first, then reads packets, and passes what comes
 * out to deliverFrame for scaling and storing. Opening, seeking and decoding share the live state,
 * the packet and the error flag under decoderLock, which these methods take again while already
 * holding it, so it must stay re-entrant. Seeks can also run as jobs on a pool shared by the
 * servers, so a server must remove its own jobs before it goes.
 */
#include "video/sources/SourceVideoServerHvVideo.h"

#include "video/core/SamplerSlots.h"
#include "video/sources/MediaFileInput.h"
#include "video/sources/Source.h"

#include "foundation/task/JoiningThreadPool.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace video
{

namespace
{
    // Sizes a picture may have before anything is allocated for it.
    constexpr int kMaxHeight = 1200;
    constexpr int kMaxWidth = 8192;
    // A sampler slot's frame memory holds two 1920 x 1080 pictures, and its pool decodes ahead only when
    // two pictures fit: a larger one (a 4K, a 1920 x 1200 or an ultra-wide clip) would never be shown. Such
    // a picture is scaled down to that many pixels, keeping its shape.
    constexpr double kMaxPixels = (double)SamplerSlots::kFrameMemoryBytes / (2.0 * 4.0);
    static_assert (kMaxPixels == 1920.0 * 1080.0);
    // Upper bound for the size the stream declares and for the size of each decoded picture,
    // checked before a scaler is made for it.
    constexpr int kMaxStreamDimension = 16384;

    // FFmpeg's log callback is process-wide, so installing this one silences the library for every
    // user of it in the process.
    void silentLog (void*, int, const char*, va_list) {}

    // Compares the last four characters exactly, so ".mp4" and ".MP4" match but ".Mp4" does not.
    // It is asked once no usable video stream was found, which is why a container that usually
    // holds video is in the list.
    bool endsWithAudioOnlyExtension (const juce::String& path)
    {
        const auto last4 = path.getLastCharacters (4);
        for (auto* extension : {".m4a", ".M4A", ".aac", ".AAC", ".mp4", ".MP4"})
            if (last4 == extension)
                return true;
        return false;
    }

    /** A stopper that answers for a pool job. */
    class JobStopper : public StoppableObject
    {
    public:
        explicit JobStopper (juce::ThreadPoolJob& jobToAsk) : job (jobToAsk) {}
        bool shouldStop() const override { return job.shouldExit(); }

    private:
        juce::ThreadPoolJob& job;
    };
} // namespace

const char* const SourceVideoServerHvVideo::allowedDemuxers =
    "avi,mpeg,mpegvideo,m4v,mov,matroska,webm,flv,asf,cdg,gif,aac";

/** Frees the previous file's decoder, then opens the new one. */
class SourceVideoServerHvVideo::SourceVideoServerOpener : public juce::ThreadPoolJob
{
public:
    SourceVideoServerOpener (SourceVideoServerHvVideo& serverToUse, const juce::String& pathToOpen,
                             bool hardware)
        : juce::ThreadPoolJob ("Opener"), server (serverToUse), path (pathToOpen),
          allowHardwareDecoder (hardware)
    {
    }

    // The old decoder is freed before decoderLock is taken, so tearing it down does not hold up
    // threads waiting for the lock. The lock is released again before a remembered seek is posted,
    // and after a failed open that seek stays remembered.
    JobStatus runJob() override
    {
        server.freeState (server.handedOver);
        juce::Thread::sleep (1);
        {
            const juce::ScopedLock sl (server.decoderLock);
            succeeded = server.openFile (path, allowHardwareDecoder);
        }
        if (succeeded && postPendingSeek)
            server.flushPendingSeek();
        return jobHasFinished;
    }

    bool succeeded = false;

private:
    SourceVideoServerHvVideo& server;
    const juce::String path;
    const bool allowHardwareDecoder;
    const bool postPendingSeek = true;
};

/** seekToAndWait on the shared seek-job pool. */
class SourceVideoServerHvVideo::SeekToAndWaitJob : public juce::ThreadPoolJob
{
public:
    SeekToAndWaitJob (SourceVideoServerHvVideo& serverToUse, double targetMs, bool reverseToUse)
        : juce::ThreadPoolJob ("SeekToAndWaitJob"), server (serverToUse), target (targetMs),
          reverse (reverseToUse)
    {
    }

    JobStatus runJob() override
    {
        // A job asked to exit before it started returns without touching the server.
        if (!shouldExit())
        {
            const JobStopper jobStopper (*this);
            server.seekToAndWait (reverse, &jobStopper, target);
        }
        return jobHasFinished;
    }

    // Public so that the selector in removeSeekJobs can tell whose job this is.
    SourceVideoServerHvVideo& server;

private:
    const double target;
    const bool reverse;
};

// The comma expression in the pool's argument calls getCurrentThread only for its side effect; the
// value passed on is 2.
juce::ThreadPool& SourceVideoServerHvVideo::getSeekJobPool()
{
    // JUCE's own record of its threads is a static too: made before the pool, it is destroyed after it at
    // exit, so the pool's threads are stopped before it goes, never while one of them is still starting.
    static task::JoiningThreadPool pool ((juce::Thread::getCurrentThread(), 2));
    return pool;
}

SourceVideoServerHvVideo::SourceVideoServerHvVideo (int destinationFormat,
                                                    const StoppableObject* stopperToUse)
    : wrapper (*AvWrapper::getInstance()), destinationPixelFormat (destinationFormat), stopper (stopperToUse)
{
    ::av_log_set_callback (silentLog);
    // One packet serves the read loops of scanDuration, decodeFrames and seekToAndWait. Each loop
    // must unreference it before the next read, and decoderLock keeps two loops from using it at
    // once.
    packet = wrapper.av_packet_alloc();
}

SourceVideoServerHvVideo::~SourceVideoServerHvVideo()
{
    // Must come first and without decoderLock held: a running seek job needs that lock, so waiting
    // for the job while holding it would never end. The packet goes last because the loops use it.
    removeSeekJobs();
    close();
    openerJob.reset();
    wrapper.av_packet_free (&packet);
}

void SourceVideoServerHvVideo::removeSeekJobs()
{
    // Only this server's jobs: the other servers' seeks stay queued. A running one is asked to stop (it
    // looks at every packet) and waited for, so that none runs on a deleted server.
    struct OwnJobs : juce::ThreadPool::JobSelector
    {
        explicit OwnJobs (SourceVideoServerHvVideo* s) : server (s) {}
        bool isJobSuitable (juce::ThreadPoolJob* job) override
        {
            auto* seekJob = dynamic_cast<SeekToAndWaitJob*> (job);
            return seekJob != nullptr && &seekJob->server == server;
        }
        SourceVideoServerHvVideo* server;
    } ownJobs (this);
    // True asks running jobs to exit, and -1 waits for them without a time limit. The wait ends
    // because seekToAndWait asks its JobStopper before each packet.
    getSeekJobPool().removeAllJobs (true, -1, &ownJobs);
}

// A null stopper means that nobody can stop the work.
bool SourceVideoServerHvVideo::shouldStop (const StoppableObject* stopperToAsk) const
{
    return stopperToAsk != nullptr && stopperToAsk->shouldStop();
}

juce::String SourceVideoServerHvVideo::getPath() const
{
    // The string is copied under the lock because opening and closing replace it.
    const juce::ScopedLock sl (decoderLock);
    return path;
}

// Null when no file is open or no video stream was chosen, which the other methods use as their
// test for video. The index is read once, so the range check and the access use the same value.
AVStream* SourceVideoServerHvVideo::videoStream() const
{
    const int index = videoStreamIndex;
    if (live.formatContext == nullptr || index < 0 || index >= (int)live.formatContext->nb_streams)
        return nullptr;
    return live.formatContext->streams[index];
}

// Restores the values of a server without a file. A firstFrameTimeMs of -2 means that no picture
// has been timed yet, which deliverFrame tests for. Assigning an empty state to live frees
// nothing: its pointers must already have been freed or moved to handedOver, or they leak.
void SourceVideoServerHvVideo::resetFields()
{
    frameByteSize = 0;
    width = 0;
    height = 0;
    decoder = nullptr;
    aspectRatio = 1.0;
    sourcePixelFormat = -1;
    frameRate = 25.0;
    errorFlag = false;
    firstFrameTimeMs = -2.0;
    durationMs = 0.0;
    startOffsetMs = 0.0;
    pictureWaiting = false;
    live = {};
}

// An empty path is the mark of a closed server: decodeFrames and seek then refuse to work, and
// seekToAndWaitAsync remembers its seek instead of posting it.
void SourceVideoServerHvVideo::forgetFile()
{
    path.clear();
    resetFields();
    openerJob.reset();
    videoStreamIndex = -1;
    audioStreamIndex = -1;
    requestedTimeMs = -1.0;
}

// Accepts a partly built state and leaves its pointers null, so it can be called again on the same
// state. reopen relies on this, since handedOver may be freed there and once more by the opener.
// The decoder description is not freed because it belongs to the library.
void SourceVideoServerHvVideo::freeState (DecoderState& state)
{
    if (state.codecContext != nullptr)
        wrapper.avcodec_free_context (&state.codecContext);
    wrapper.av_frame_free (&state.sourceFrame);
    wrapper.av_frame_free (&state.destinationFrame);
    // The input owns the demuxer: closing it closes the format context, its I/O and the file.
    state.formatContext = nullptr;
    delete state.input;
    state.input = nullptr;
    if (state.scaler != nullptr)
    {
        juce::Thread::sleep (1);
        wrapper.sws_freeContext (state.scaler);
        state.scaler = nullptr;
    }
}

namespace
{
    // Shared by all servers and read when a codec is opened, so a change reaches only files opened
    // afterwards.
    std::atomic<int> decoderThreads{SourceVideoServerHvVideo::kDefaultDecoderThreads};
} // namespace

void SourceVideoServerHvVideo::setDecoderThreads (int count) noexcept
{
    // Out-of-range counts are pulled in: 0 becomes 1 and 64 becomes 16.
    decoderThreads.store (std::clamp (count, 1, 16));
}

int SourceVideoServerHvVideo::getDecoderThreads() noexcept
{
    return decoderThreads.load();
}

bool SourceVideoServerHvVideo::open (const juce::String& pathToOpen, bool allowHardwareDecoder)
{
    const juce::ScopedLock sl (decoderLock);
    // Only overwrites the pointers in live, hence the rule that the server must be closed before.
    forgetFile();
    return openFile (pathToOpen, allowHardwareDecoder);
}

bool SourceVideoServerHvVideo::reopen (const juce::String& pathToOpen, bool allowHardwareDecoder)
{
    SourceVideoServerOpener* opener = nullptr;
    {
        const juce::ScopedLock sl (decoderLock);
        freeState (handedOver); // a previous hand-over nobody freed
        // The copy and the reset in forgetFile together move the state, so that its pointers have
        // one owner.
        handedOver = live;
        forgetFile();
        openerJob = std::make_unique<SourceVideoServerOpener> (*this, pathToOpen, allowHardwareDecoder);
        opener = openerJob.get();
    }
    // Runs the job as a plain call on this thread, after the block above has released decoderLock.
    opener->runJob();
    return opener->succeeded;
}

void SourceVideoServerHvVideo::close()
{
    juce::Thread::sleep (1);
    // Waits for a decoding or seek in progress to leave the lock; closing does not itself ask it
    // to stop.
    const juce::ScopedLock sl (decoderLock);
    freeState (live);
    freeState (handedOver);
    forgetFile();
}

// The caller holds decoderLock and has called forgetFile, so path is empty, decoder is null and
// both stream indices are -1. The path is set late, which makes a server whose opening failed
// early look closed to the other methods.
bool SourceVideoServerHvVideo::openFile (const juce::String& pathToOpen, bool allowHardwareDecoder)
{
    // Releases whatever the steps so far have built, so each later step can give up with one call.
    // The first stop test returns without it because nothing exists yet.
    auto fail = [this]
    {
        errorFlag = true;
        freeState (live);
        live = {};
        return false;
    };

    if (shouldStop (stopper))
        return false;

    // 1. The input, through our own I/O over the file and the allowed demuxers only.
    live.input = new MediaFileInput();
    live.formatContext = live.input->open (pathToOpen, allowedDemuxers);
    if (live.formatContext == nullptr)
        return fail();
    juce::Thread::sleep (1);

    // 2. Stream information.
    if (shouldStop (stopper))
        return fail();
    if (wrapper.avformat_find_stream_info (live.formatContext) < 0)
        return fail();

    // 3. Streams.
    bool hasVideo = false;
    for (unsigned i = 0; i < live.formatContext->nb_streams; ++i)
    {
        auto* stream = live.formatContext->streams[i];
        // Packets of unwanted streams are dropped inside the demuxer. The first audio stream is
        // remembered although it is not decoded: its duration and start time correct those of the
        // video.
        stream->discard = AVDISCARD_ALL;
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && audioStreamIndex < 0)
            audioStreamIndex = (int)i;
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
            hasVideo = true;
    }
    if (hasVideo)
        videoStreamIndex =
            wrapper.av_find_best_stream (live.formatContext, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);

    // 4. Audio only.
    auto* stream = videoStream();
    if (stream == nullptr)
    {
        videoStreamIndex = -1;
        // Succeeds with a path but no codec and a duration of 0. Decoding and seeking such a file
        // return -1.
        if (endsWithAudioOnlyExtension (pathToOpen))
        {
            path = pathToOpen;
            return true;
        }
        return fail();
    }

    // 5. The decoder.
    if (shouldStop (stopper))
        return fail();
    stream->discard = AVDISCARD_DEFAULT;
    const auto codecId = stream->codecpar->codec_id;
    if (codecId == AV_CODEC_ID_H264 && allowHardwareDecoder)
        decoder = wrapper.avcodec_find_decoder_by_name ("h264_vda");
    // Relies on decoder having been null on entry, so it is non-null here only if the named
    // hardware decoder was asked for and found.
    const bool hardware = decoder != nullptr;
    if (decoder == nullptr)
        decoder = wrapper.avcodec_find_decoder (codecId);
    if (decoder == nullptr)
        return fail();
    live.codecContext = wrapper.avcodec_alloc_context3 (decoder);
    if (live.codecContext == nullptr ||
        wrapper.avcodec_parameters_to_context (live.codecContext, stream->codecpar) < 0)
        return fail();
    // Tells the decoder the unit of the packet timestamps it is given.
    live.codecContext->pkt_timebase = stream->time_base;

    // 6. Decoder settings.
    auto* codec = live.codecContext;
    codec->workaround_bugs = FF_BUG_AUTODETECT;
    codec->lowres = 0;
    codec->idct_algo = 0;
    codec->skip_frame = AVDISCARD_DEFAULT;
    codec->skip_loop_filter = AVDISCARD_DEFAULT;
    codec->skip_idct = AVDISCARD_DEFAULT;
    codec->error_concealment = 3;
    // Every codec that can decode on threads does (VP9 among them), each server with its own threads.
    if (!hardware && (decoder->capabilities & (AV_CODEC_CAP_FRAME_THREADS | AV_CODEC_CAP_SLICE_THREADS)) != 0)
        codec->thread_count = getDecoderThreads();

    // 7. Open it; a hardware decoder that refuses falls back to software with the same settings.
    if (wrapper.avcodec_open2 (codec, decoder, nullptr) < 0)
    {
        if (!hardware || (decoder = wrapper.avcodec_find_decoder (codecId)) == nullptr ||
            wrapper.avcodec_open2 (codec, decoder, nullptr) < 0)
            return fail();
    }
    juce::Thread::sleep (1);

    // 8. Stream properties and the frames.
    if (shouldStop (stopper) || !readStreamProperties())
        return fail();
    live.sourceFrame = wrapper.av_frame_alloc();
    live.destinationFrame = wrapper.av_frame_alloc();
    if (live.sourceFrame == nullptr || live.destinationFrame == nullptr)
        return fail();
    // The alignment of 1 means rows without padding and must match the one given to
    // av_image_fill_arrays in deliverFrame. At four bytes a pixel, 1920 x 1080 gives 8294400
    // bytes, half of a slot's frame memory.
    frameByteSize =
        wrapper.av_image_get_buffer_size ((AVPixelFormat)destinationPixelFormat, width, height, 1);
    if (frameByteSize <= 0)
        return fail();

    // 9. The first picture sets the start offset.
    path = pathToOpen;
    juce::Thread::sleep (1);
    // Reading the properties may have scanned to the end of the file, so the demuxer is taken back
    // to the start. Both this call and the next refuse an empty path, which is why it is set
    // before them.
    seek (false, 0.0);
    // With a null cache deliverFrame records the first picture's time and then drops the picture.
    // A decoding that followed without a seek would therefore begin after it.
    decodeFrames (nullptr, false, 1, false, 0, stopper);
    if (errorFlag)
    {
        freeState (live);
        forgetFile();
        // Set again because forgetFile has just cleared it.
        errorFlag = true;
        return false;
    }
    return true;
}

bool SourceVideoServerHvVideo::readStreamProperties()
{
    auto* stream = videoStream();
    const auto* codec = live.codecContext;

    int w = codec->width, h = codec->height;
    // The coded size is taken only when both sides differ from the display size. A 1920 x 1080
    // stream coded as 1920 x 1088 keeps 1080, since its width is the same.
    if (codec->coded_height != h && codec->coded_width != 0 && codec->coded_height != 0 &&
        codec->coded_width != w)
    {
        w = codec->coded_width;
        h = codec->coded_height;
    }
    if (w <= 0 || h <= 0 || w > kMaxStreamDimension || h > kMaxStreamDimension)
        return false;
    // Kept unscaled: the pixel limit and the aspect ratio below are worked out from these, so the
    // rounding of the height limit does not distort them.
    streamWidth = w;
    streamHeight = h;
    if (h > kMaxHeight)
    {
        w = (int)((double)w / (double)h * kMaxHeight);
        h = kMaxHeight;
    }
    // Tested after the height limit: 10000 x 1000 is refused, as its height needs no scaling and
    // its width is too large. A very narrow stream, such as 1 x 16384, is refused because its
    // width has been cut to 0.
    if (w <= 0 || w > kMaxWidth)
        return false;
    if ((double)w * (double)h > kMaxPixels)
    {
        // From the stream's own size, so that a 3840 x 2160 clip comes at 1920 x 1080 exactly.
        const auto scale = std::sqrt (kMaxPixels / ((double)streamWidth * (double)streamHeight));
        // For 3840 x 2160 the scale is the root of 2073600 / 8294400, or 0.5, giving 1920 x 1080.
        // The small addend keeps a product such as 1919.9999999999 from being cut to 1919.
        w = std::max (1, (int)((double)streamWidth * scale + 1.0e-9));
        h = std::max (1, (int)((double)streamHeight * scale + 1.0e-9));
        // Both sides were rounded down, so this is only a last guard that the limit holds exactly;
        // it shortens the longer side to change the shape least.
        while ((double)w * (double)h > kMaxPixels)
        {
            if (w > h)
                --w;
            else
                --h;
        }
    }
    width = w;
    height = h;
    sourcePixelFormat = codec->pix_fmt;

    const auto sar = codec->sample_aspect_ratio;
    if ((streamWidth < streamHeight && sar.num != 1 && sar.den != 1 && sar.den != 0) ||
        (streamWidth == streamHeight && sar.num >= 2 && sar.den != 0))
        aspectRatio = (double)sar.num / (double)sar.den;
    else
        aspectRatio = (double)((float)streamWidth / (float)streamHeight);

    const auto* format = live.formatContext;
    double rate = 25.0;
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
    {
        // The container's duration counts in units of AV_TIME_BASE: 12500000 becomes 12500 ms.
        durationMs = (double)format->duration * 1000.0 / AV_TIME_BASE;
        rate = codec->codec_id == AV_CODEC_ID_CDGRAPHICS ? av_q2d (stream->avg_frame_rate)
                                                         : av_q2d (stream->r_frame_rate);
    }
    else if (codec->codec_id == AV_CODEC_ID_GIF)
    {
        // A fraction of 0 reads the whole file from the current place. The other formats without a
        // duration start at nine tenths of their bytes and keep the rate of 25.
        durationMs = scanDuration (0.0);
        rate = av_q2d (stream->r_frame_rate);
    }
    else
        durationMs = scanDuration (0.9);

    if (audioStreamIndex >= 0)
    {
        const auto* audio = format->streams[audioStreamIndex];
        if (audio->duration != AV_NOPTS_VALUE)
        {
            const double audioMs = (double)audio->duration * av_q2d (audio->time_base) * 1000.0;
            // The audio's length wins only when it differs by more than a second, whether longer
            // or shorter. With 60000 ms of video, 58500 ms of audio replaces it and 59500 ms does
            // not.
            if (audioMs > 0.0 && std::abs (audioMs - durationMs) > 1000.0)
                durationMs = audioMs;
        }
    }

    // A rate of 0/0 arrives here as not a number. After this the rate is finite and positive, so
    // the picture period in seekToAndWait can be computed by dividing by it.
    if (!std::isfinite (rate) || rate <= 0.0)
        rate = 25.0;
    else if (rate == 300.0)
        rate = 3.0;
    else if (rate == 1000.0)
        rate = 20.0;
    frameRate = rate;
    return true;
}

// Finds a duration by reading packets to the end and keeping the end time of the last one with a
// decoding timestamp, from the audio stream if there is one. In a time base of 1/1000, a last
// packet at 3000 lasting 40 gives 3039 ms, one tick less as in pictureTime. Returns 0 when the
// size is unknown or the byte seek fails. It leaves the demuxer at the end, so the caller must
// seek before decoding.
double SourceVideoServerHvVideo::scanDuration (double fraction)
{
    auto* format = live.formatContext;
    const int scanned = audioStreamIndex >= 0 ? (int)audioStreamIndex : (int)videoStreamIndex;
    if (fraction > 0.0)
    {
        const auto size = wrapper.avio_size (format->pb);
        if (size < 1 || wrapper.av_seek_frame (format, -1, (std::int64_t) ((double)size * fraction),
                                               AVSEEK_FLAG_BYTE) < 0)
            return 0.0;
    }

    // Lets only the scanned stream through while reading; the loop after it gives the video stream
    // its turn back.
    for (unsigned i = 0; i < format->nb_streams; ++i)
        format->streams[i]->discard = (int)i == scanned ? AVDISCARD_DEFAULT : AVDISCARD_ALL;

    // Each stream's timestamps are read in its own time base.
    const auto* stream = format->streams[scanned];
    double result = 0.0;
    while (wrapper.av_read_frame (format, packet) >= 0)
    {
        if (packet->stream_index == scanned && packet->dts != AV_NOPTS_VALUE)
        {
            const auto end = packet->dts + packet->duration;
            result = (double)((end > 0 ? end - 1 : 0) - (scanned == videoStreamIndex ? offsetTicks() : 0)) *
                     av_q2d (stream->time_base) * 1000.0;
        }
        wrapper.av_packet_unref (packet);
    }

    for (unsigned i = 0; i < format->nb_streams; ++i)
        format->streams[i]->discard = (int)i == videoStreamIndex ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    return result;
}

// How many ticks the audio starts after the video, counted only from 300 up: 299 gives 0, and so
// does audio that starts first or has no known start. pictureTime subtracts it and seekTimestamp
// adds it, so both must use the same value.
std::int64_t SourceVideoServerHvVideo::offsetTicks() const
{
    const int audioIndex = audioStreamIndex;
    auto* video = videoStream();
    if (audioIndex < 0 || video == nullptr)
        return 0;
    const auto* audio = live.formatContext->streams[audioIndex];
    if (audio->start_time == AV_NOPTS_VALUE || video->start_time == AV_NOPTS_VALUE)
        return 0;
    const auto difference = audio->start_time - video->start_time;
    return difference >= 300 ? difference : 0;
}

// Turns a timestamp into milliseconds, one tick early and not below tick 0 before the offset is
// taken off. In a time base of 1/90000 with no offset, 90001 gives 1000 ms. The offset can make
// the result negative, and deliverFrame stores no such picture.
double SourceVideoServerHvVideo::pictureTime (std::int64_t timestamp) const
{
    const auto* stream = videoStream();
    if (stream == nullptr)
        return -1.0;
    const auto ticks = (timestamp > 0 ? timestamp - 1 : 0) - offsetTicks();
    return (double)ticks * stream->time_base.num / stream->time_base.den * 1000.0;
}

std::int64_t SourceVideoServerHvVideo::pictureTimestamp() const
{
    // The decoder hands pictures back in its own rhythm: the decoding timestamp of the picture's own
    // packet travels with it, and comes first.
    const auto* frame = live.sourceFrame;
    // The presentation timestamp is only the fallback. When both are missing the result is
    // AV_NOPTS_VALUE, which callers must test before converting it.
    if (frame->pkt_dts != AV_NOPTS_VALUE)
        return frame->pkt_dts;
    return frame->pts;
}

// The way back from milliseconds to stream ticks: 1000 ms in a time base of 1/90000 is 90000 plus
// the offset. Negative times give 0, and the test of the numerator avoids a division by zero.
std::int64_t SourceVideoServerHvVideo::seekTimestamp (double ms) const
{
    if (ms < 0.0)
        return 0;
    const auto* stream = videoStream();
    if (stream == nullptr || stream->time_base.num == 0)
        return -1;
    const auto ticksPerSecond = (std::int64_t) (stream->time_base.den / stream->time_base.num);
    return offsetTicks() + (std::int64_t) ((double)ticksPerSecond * ms / 1000.0);
}

double SourceVideoServerHvVideo::getSeekPreRoll() const
{
    const juce::ScopedLock sl (decoderLock);
    if (live.codecContext == nullptr)
        return -1.0;
    return live.codecContext->codec_id == AV_CODEC_ID_MPEG1VIDEO ? 1000.0 : 0.0;
}

double SourceVideoServerHvVideo::getSeekPreRollLong() const
{
    const juce::ScopedLock sl (decoderLock);
    if (live.codecContext == nullptr)
        return -1.0;
    const auto id = live.codecContext->codec_id;
    return id == AV_CODEC_ID_MPEG1VIDEO || id == AV_CODEC_ID_MPEG2VIDEO || id == AV_CODEC_ID_VP6F ? 1000.0
                                                                                                  : 0.0;
}

double SourceVideoServerHvVideo::getKeyFrameTimeBefore (double ms)
{
    const juce::ScopedLock sl (decoderLock);
    auto* stream = videoStream();
    if (stream == nullptr)
        return -1.0;
    // Searches the index the demuxer already holds and reads nothing from the file, so the answer
    // is -1 when no entry lies at or before the time.
    const int entry = wrapper.av_index_search_timestamp (stream, seekTimestamp (ms), AVSEEK_FLAG_BACKWARD);
    if (entry < 0)
        return -1.0;
    const auto* index = avformat_index_get_entry (stream, entry);
    return index != nullptr ? pictureTime (index->timestamp) : -1.0;
}

// Takes no lock, so the position can be read during a long decoding. The target is copied first,
// so the value tested is the one returned.
double SourceVideoServerHvVideo::getPosition() const
{
    const double target = seekTargetMs;
    return target >= 0.0 ? target : (double)lastFrameTimeMs;
}

// Ends when deliverFrame says so, on a stop, on an error or when the file runs out. At the end of
// the file the delayed pictures are still delivered and the time of the last is returned; a
// further call then gives -1 until a seek flushes the decoder.
double SourceVideoServerHvVideo::decodeFrames (SourceVideoClientImageCache* cache, bool reverse,
                                               int maxFrames, bool keyFramesOnly, int listIndex,
                                               const StoppableObject* callStopper)
{
    Source::noteDecodingRun();
    const juce::ScopedLock sl (decoderLock);
    if (path.isEmpty() || live.codecContext == nullptr || videoStream() == nullptr)
        return -1.0;

    const auto* previousStopper = stopper;
    if (callStopper != nullptr)
        stopper = callStopper;
    // Puts the member stopper back on every way out, before the lock is released, because it is
    // destroyed before the lock object.
    const struct Restore
    {
        const StoppableObject*& field;
        const StoppableObject* value;
        ~Restore() { field = value; }
    } restore{stopper, previousStopper};

    for (unsigned i = 0; i < live.formatContext->nb_streams; ++i)
        live.formatContext->streams[i]->discard =
            (int)i == videoStreamIndex ? AVDISCARD_DEFAULT : AVDISCARD_ALL;

    int count = 0;
    // With keyFramesOnly other pictures are passed over without being counted or timed. A timed
    // picture clears the seek target, so getPosition goes back to the time of the last picture.
    auto take = [&]() -> bool
    {
        // One picture out of the decoder: time it and deliver it; false when the loop must end.
        if (keyFramesOnly && live.sourceFrame->key_frame == 0)
            return true;
        const auto timestamp = pictureTimestamp();
        if (timestamp != AV_NOPTS_VALUE)
        {
            lastFrameTimeMs = pictureTime (timestamp);
            seekTargetMs = -1.0;
        }
        return deliverFrame (cache, count, maxFrames, reverse, listIndex);
    };

    // seekToAndWait left this picture in sourceFrame. It must be taken before the decoder is asked
    // for another, since receiving a frame overwrites it.
    if (pictureWaiting)
    {
        pictureWaiting = false;
        if (!take())
            return lastFrameTimeMs;
    }

    while (!errorFlag)
    {
        // The end of the file and a read error both leave the loop here and go on to the draining.
        if (wrapper.av_read_frame (live.formatContext, packet) < 0)
            break;
        if (shouldStop (stopper))
        {
            wrapper.av_packet_unref (packet);
            return -1.0;
        }
        if (packet->stream_index != videoStreamIndex)
        {
            wrapper.av_packet_unref (packet);
            continue;
        }

        const auto sent = wrapper.avcodec_send_packet (live.codecContext, packet);
        wrapper.av_packet_unref (packet);
        if (sent < 0 && sent != AVERROR (EAGAIN))
        {
            errorFlag = true;
            return -1.0;
        }
        for (;;)
        {
            const auto received = wrapper.avcodec_receive_frame (live.codecContext, live.sourceFrame);
            // EAGAIN means that the decoder wants another packet before it can give a picture.
            if (received == AVERROR (EAGAIN) || received == AVERROR_EOF)
                break;
            if (received < 0)
            {
                errorFlag = true;
                return -1.0;
            }
            const bool goOn = take();
            av_frame_unref (live.sourceFrame);
            if (!goOn)
                return lastFrameTimeMs;
        }
    }

    // Reading ended: the decoder still holds the pictures it delayed. Drain them.
    double result = -1.0;
    if (!errorFlag)
    {
        // A null packet tells the decoder that no more input follows, so it releases what it was
        // holding.
        wrapper.avcodec_send_packet (live.codecContext, nullptr);
        while (wrapper.avcodec_receive_frame (live.codecContext, live.sourceFrame) >= 0)
        {
            const bool goOn = take();
            result = lastFrameTimeMs;
            av_frame_unref (live.sourceFrame);
            if (!goOn)
                break;
        }
    }
    return result;
}

// Scales the picture in sourceFrame into an image of the list and says whether decoding should go
// on. False also covers a missing timestamp, a null cache, a negative time and a failed
// conversion; only an unusable format or size, or a missing scaler, sets errorFlag as well.
bool SourceVideoServerHvVideo::deliverFrame (SourceVideoClientImageCache* cache, int& count, int maxFrames,
                                             bool reverse, int listIndex)
{
    auto* frame = live.sourceFrame;
    const auto destination = (AVPixelFormat)destinationPixelFormat;
    const auto source = (AVPixelFormat)frame->format;
    // The picture's own size and format: a stream that switches mid-way is never read with the old ones.
    if (!wrapper.sws_isSupportedOutput (destination) || !wrapper.sws_isSupportedInput (source) ||
        frame->width <= 0 || frame->height <= 0 || frame->width > kMaxStreamDimension ||
        frame->height > kMaxStreamDimension)
    {
        errorFlag = true;
        return false;
    }
    // Returns the same scaler while nothing changes, and otherwise frees it and makes a new one,
    // so the result must replace the stored pointer.
    live.scaler = wrapper.sws_getCachedContext (live.scaler, frame->width, frame->height, source, width,
                                                height, destination, SWS_FAST_BILINEAR);
    if (live.scaler == nullptr)
    {
        errorFlag = true;
        return false;
    }

    const auto timestamp = pictureTimestamp();
    if (timestamp == AV_NOPTS_VALUE)
        return false;
    const double t = pictureTime (timestamp);
    // Done before the null cache test, which is how the trial decoding in openFile obtains the
    // start offset without storing anything.
    if (firstFrameTimeMs == -2.0)
    {
        firstFrameTimeMs = t;
        startOffsetMs = t;
    }
    if (cache == nullptr || t < 0.0)
        return false;

    if (auto* image =
            cache->acquireForFrame (listIndex, frame->display_picture_number, (std::uint32_t)frameByteSize,
                                    reverse, firstFrameTimeMs >= t, t, frameRate))
    {
        uint8_t* planes[4] = {};
        int strides[4] = {};
        if (wrapper.av_image_fill_arrays (planes, strides, image->getPixels(), destination, width, height,
                                          1) < 0)
            return false;
        if (wrapper.sws_scale (live.scaler, frame->data, frame->linesize, 0, frame->height, planes,
                               strides) == 0)
            return false;
        // The conversion runs without the cache's locks, and the time is set under them only once
        // the pixels are complete.
        cache->lockAll();
        image->setTime (t);
        cache->unlockAll();
    }

    // A picture for which the cache gave no image is counted too, so maxFrames bounds the work
    // even when the list takes nothing. With maxFrames 1 the first picture ends the loop.
    ++count;
    return count < maxFrames;
}

int SourceVideoServerHvVideo::seek (bool flag, double ms)
{
    juce::ignoreUnused (flag);
    const juce::ScopedLock sl (decoderLock);
    // Both marks are cleared even if the seek then fails, so a picture kept by an earlier seek is
    // not delivered after this one.
    seekTargetMs = -1.0;
    pictureWaiting = false;
    if (path.isEmpty() || live.formatContext == nullptr || videoStream() == nullptr)
        return -1;
    if (wrapper.av_seek_frame (live.formatContext, videoStreamIndex, seekTimestamp (ms),
                               AVSEEK_FLAG_BACKWARD) < 0)
        return -1;
    // Drops the pictures and references from the old place and ends a draining, so the decoder
    // accepts packets again.
    wrapper.avcodec_flush_buffers (live.codecContext);
    return 0;
}

// Seeks to a key frame, then decodes and drops pictures until the one covering the target appears.
// Returns false on a stop, an error or when the packets run out first. Only the stopper passed in
// is asked, not the member.
bool SourceVideoServerHvVideo::seekToAndWait (bool reverse, const StoppableObject* callStopper, double ms)
{
    const juce::ScopedLock sl (decoderLock);
    if (shouldStop (callStopper))
        return false;
    // Callers count from the first picture, while pictureTime counts in the file's time. With an
    // offset of 40, 5000 ms becomes 5040, and MPEG-1 video then seeks to 4040.
    const double target = ms + startOffsetMs;
    requestedTimeMs = -1.0;
    const double preRoll = std::max (0.0, getSeekPreRoll());
    if (seek (reverse, std::max (0.0, target - preRoll)) != 0)
        return false;

    const double period = frameRate > 0.0 ? 1000.0 / frameRate : 0.0;
    // Within the first picture's period nothing needs to be skipped: the seek already stands where
    // the next decoding begins.
    if (frameRate > 0.0 && target < startOffsetMs + period)
    {
        seekTargetMs = target;
        return true;
    }

    for (unsigned i = 0; i < live.formatContext->nb_streams; ++i)
        live.formatContext->streams[i]->discard =
            (int)i == videoStreamIndex ? AVDISCARD_DEFAULT : AVDISCARD_ALL;

    while (!errorFlag && !shouldStop (callStopper))
    {
        if (wrapper.av_read_frame (live.formatContext, packet) < 0)
            break;
        if (packet->stream_index != videoStreamIndex)
        {
            wrapper.av_packet_unref (packet);
            continue;
        }
        const auto sent = wrapper.avcodec_send_packet (live.codecContext, packet);
        wrapper.av_packet_unref (packet);
        if (sent < 0 && sent != AVERROR (EAGAIN))
        {
            errorFlag = true;
            break;
        }
        while (wrapper.avcodec_receive_frame (live.codecContext, live.sourceFrame) >= 0)
        {
            // The first picture later than one period before the target is the one on show there.
            // At 25 pictures a second the period is 40, so a target of 100 accepts the picture at
            // 80 and drops the one at 40.
            const auto timestamp = pictureTimestamp();
            if (timestamp != AV_NOPTS_VALUE && pictureTime (timestamp) > target - period)
            {
                // This is the picture shown at the target: keep it for the next decoding to deliver.
                pictureWaiting = true;
                seekTargetMs = target;
                return true;
            }
            av_frame_unref (live.sourceFrame);
        }
    }
    return false;
}

void SourceVideoServerHvVideo::addSeekJob (double ms, bool reverse)
{
    // True makes the pool delete the job when it is done. The job holds a plain reference to this
    // server, which the destructor's removeSeekJobs accounts for.
    getSeekJobPool().addJob (new SeekToAndWaitJob (*this, ms, reverse), true);
}

void SourceVideoServerHvVideo::seekToAndWaitAsync (bool reverse, double ms)
{
    seekTargetMs = -1.0;
    // Stored before the path is looked at. Before an open a later request overwrites an earlier
    // one, so only the last is remembered.
    pendingSeekTimeMs = ms;
    pendingSeekReverse = reverse;
    // getPath waits for decoderLock, so during an open this call blocks until the open has
    // finished.
    if (getPath().isNotEmpty())
        addSeekJob (ms, reverse);
    else
        pendingSeek = true;
}

void SourceVideoServerHvVideo::flushPendingSeek()
{
    // The exchange tests and clears the mark in one step, so a remembered seek is posted once even
    // if two threads flush together.
    if (pendingSeek.exchange (false))
        addSeekJob (pendingSeekTimeMs, pendingSeekReverse);
}

} // namespace video
