/*
 * Reads audio out of media files through FFmpeg and presents it as JUCE float samples. Opening
 * wraps the caller's stream in I/O callbacks, picks the first audio and video stream, and settles
 * rate, length and decoder, or a silent track when no audio can be used. A read seeks only when it
 * does not continue the last one, then pulls packets through the decoder, converts frames to
 * interleaved 16-bit, drops the pre-roll and keeps surplus frames for the next call. Reads share
 * decoder and position state without locking, so one reader serves one thread at a time.
 */
#include "engine/graph/FfmpegAudioFormat.h"

#include "engine/graph/MediaReaderFactory.h"

#include "audio/AvWrapper.h"
#include "audio/ReadWindow.h"
#include "dsp/VectorKernels.h"

// These are C headers without linkage guards of their own; included as C++ their functions would
// get mangled names and fail to link.
extern "C"
{
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace ffmpegutils
{
namespace
{
    constexpr int kIoBufferBytes = 262144;
    constexpr int64_t kProbeBytes = 1 << 22;
    constexpr int kMaxChannels = 64;
    constexpr int kMaxFrameSamples = 1 << 20;
    constexpr int kMaxDecodeErrors = 256; // bounded retries on data that does not decode
    constexpr double kSilentRate = 44100.0;

    AvWrapper& wrapper() { return *AvWrapper::getInstance(); }

    /** FFmpeg may open no further file or address on its own (playlists, references, segments). */
    int refuseNestedOpen (AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
    {
        return AVERROR (EPERM);
    }

    // readSamples sleeps here before each decode, so a read that wants frames takes about a
    // millisecond at the least.
    void pause() { juce::Thread::sleep (1); }
} // namespace

// The format --------------------------------------------------------------------------------------------------

FfmpegAudioFormat::FfmpegAudioFormat()
    : juce::AudioFormat (kFormatName,
                         juce::StringArray{".mp3", ".avi", ".mpg", ".mpeg", ".mp4", ".m4v", ".mkv", ".vob",
                                           ".flv", ".divx", ".mov", ".webm", ".wmv", ".cdg", ".gif", ".aac",
                                           ".wma", ".m4a", ".m2v", ".ac3", ".mp1", ".mp2"})
{
}

FfmpegAudioFormat::~FfmpegAudioFormat() = default;

// These are the advertised rates; openStreams takes a stream of any rate from 1 to
// kMaxMediaSampleRate.
juce::Array<int> FfmpegAudioFormat::getPossibleSampleRates()
{
    return {22050, 32000, 44100, 48000};
}

juce::Array<int> FfmpegAudioFormat::getPossibleBitDepths()
{
    return {16, 24, 32};
}

juce::AudioFormatReader* FfmpegAudioFormat::createReaderFor (juce::InputStream* sourceStream,
                                                             bool deleteStreamIfOpeningFails)
{
    return makeReader (sourceStream, deleteStreamIfOpeningFails, true);
}

juce::AudioFormatReader* FfmpegAudioFormat::createReaderForUnseekable (juce::InputStream* sourceStream,
                                                                       bool deleteStreamIfOpeningFails)
{
    return makeReader (sourceStream, deleteStreamIfOpeningFails, false);
}

juce::AudioFormatReader* FfmpegAudioFormat::makeReader (juce::InputStream* sourceStream,
                                                        bool deleteStreamIfOpeningFails, bool seekable)
{
    if (sourceStream == nullptr)
        return nullptr;

    // From here the reader owns the stream, and its base class deletes it on destruction.
    auto reader = std::make_unique<FfmpegAudioFormatReader> (sourceStream, seekable);
    // The rate alone does not prove success: openStreams sets it before it can still fail, for
    // example on a length of 0.
    if (reader->sampleRate > 0.0 && reader->isOpen())
        return reader.release();

    // Must happen before the reader is destroyed at the end of this function, or the caller would
    // be left with a deleted stream.
    if (!deleteStreamIfOpeningFails)
        reader->detachStream();
    return nullptr;
}

juce::AudioFormatWriter* FfmpegAudioFormat::createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                                             const juce::StringPairArray&, int)
{
    return nullptr;
}

// The reader: opening -----------------------------------------------------------------------------------------

FfmpegAudioFormatReader::FfmpegAudioFormatReader (juce::InputStream* stream, bool seekable)
    : juce::AudioFormatReader (stream, FfmpegAudioFormat::kFormatName)
{
    // Tells JUCE that the int buffers handed to readSamples are filled with floats.
    usesFloatingPointData = true;
    bitsPerSample = 16;
    // This level is global to the process, so it silences FFmpeg's log for its other users too.
    av_log_set_level (AV_LOG_QUIET);

    auto& av = wrapper();
    // Held to the end of the constructor, so openStreams and its length scans run under it as
    // well.
    const juce::ScopedLock shared (AvWrapper::getSharedLock());

    formatContext = avformat_alloc_context();
    auto* ioBuffer = static_cast<unsigned char*> (av.av_malloc (kIoBufferBytes));
    // An early return still leaves a constructed object, so the destructor's closeAll frees
    // formatContext; only the I/O buffer, which has no owner yet, is freed here.
    if (formatContext == nullptr || ioBuffer == nullptr)
    {
        av.av_free (ioBuffer);
        opened = false;
        return;
    }

    ioContext = av.avio_alloc_context (ioBuffer, kIoBufferBytes, 0, this, readPacket, nullptr,
                                       seekable ? seekPacket : nullptr);
    if (ioContext == nullptr)
    {
        av.av_free (ioBuffer);
        opened = false;
        return;
    }
    if (!seekable)
        ioContext->seekable = 0;

    formatContext->pb = ioContext;
    // With custom I/O, avformat_close_input leaves pb alone, which is why closeAll frees ioContext
    // itself.
    formatContext->flags |= AVFMT_FLAG_CUSTOM_IO;
    formatContext->probesize = kProbeBytes;
    // The context frees its whitelists when it is closed, so they have to be copies from FFmpeg's
    // allocator, not literals.
    formatContext->format_whitelist = av_strdup (FfmpegAudioFormat::kContainers);
    formatContext->protocol_whitelist = av_strdup ("");
    formatContext->io_open = refuseNestedOpen;

    AVDictionary* options = nullptr;
    av_dict_set (&options, "enable_drefs", "0", 0);
    // On failure FFmpeg frees the context and nulls the pointer, so closeAll then finds only
    // ioContext to release.
    opened = av.avformat_open_input (&formatContext, "", nullptr, &options) == 0;
    // Holds the options the demuxer did not take, which remain the caller's to free.
    av_dict_free (&options);

    if (opened)
    {
        pause();
        opened = openStreams();
    }
}

bool FfmpegAudioFormatReader::openStreams()
{
    auto& av = wrapper();
    inputLength = input->getTotalLength();

    if (av.avformat_find_stream_info (formatContext) < 0)
        return false;

    for (unsigned i = 0; i < formatContext->nb_streams; ++i)
    {
        auto* s = formatContext->streams[i];
        // Every stream starts out discarded and only the chosen audio stream is enabled again, so
        // the demuxer does not deliver video packets during playback.
        s->discard = AVDISCARD_ALL;
        const auto type = s->codecpar->codec_type;
        // The first stream of each kind wins. Attached pictures are passed over, so an audio file
        // with cover art does not count as having video.
        if (type == AVMEDIA_TYPE_AUDIO && audioStreamIndex < 0)
            audioStreamIndex = static_cast<int> (i);
        else if (type == AVMEDIA_TYPE_VIDEO && videoStreamIndex < 0 &&
                 (s->disposition & AV_DISPOSITION_ATTACHED_PIC) == 0)
            videoStreamIndex = static_cast<int> (i);
    }

    if (audioStreamIndex < 0 && videoStreamIndex < 0)
        return false;
    if (audioStreamIndex < 0)
        return silentSetUp();

    auto* stream = formatContext->streams[audioStreamIndex];
    stream->discard = AVDISCARD_DEFAULT;
    const auto* parameters = stream->codecpar;
    const int channels = parameters->ch_layout.nb_channels;
    const int rate = parameters->sample_rate;
    // Unusable audio parameters fall back to silence only when there is video; an audio-only file
    // fails to open.
    if (channels < 1 || channels > kMaxChannels || rate < 1 ||
        rate > torvane_engine::MediaReaderFactory::kMaxMediaSampleRate)
        return videoStreamIndex >= 0 && silentSetUp();

    decoder = av.avcodec_find_decoder (parameters->codec_id);
    if (decoder == nullptr)
    {
        std::fputs ("Unsupported codec!\n", stderr);
        // Taken with or without video; an audio-only file then needs a container duration, because
        // without one the estimate is 0 and the open fails.
        return silentSetUp();
    }

    codecContext = av.avcodec_alloc_context3 (decoder);
    if (codecContext == nullptr || av.avcodec_parameters_to_context (codecContext, parameters) < 0)
        return false;
    codecContext->pkt_timebase = stream->time_base;

    sourceSampleFormat = parameters->format;
    bitsPerSample = 16;
    // Mono stays mono; anything wider is mixed down to two channels by convertFrame.
    numChannels = static_cast<unsigned int> (std::min (channels, 2));
    // Set before lengthFromStreams, which multiplies by it.
    sampleRate = rate;

    lengthInSamples = lengthFromStreams();
    if (lengthInSamples < 1)
        return false;

    // The pre-roll is the average number of samples per index entry when that is at most 999, else
    // 960. A length of 480000 with 1000 entries gives 480; with 400 entries the average is 1200
    // and 960 stays. More entries than samples give 0, which seekTo replaces.
    const int entries = avformat_index_get_entries_count (stream);
    prerollSamples = 960;
    if (entries > 0 && lengthInSamples / entries <= 999)
        prerollSamples = static_cast<int> (lengthInSamples / entries);

    packet = av.av_packet_alloc();
    frame = av.av_frame_alloc();
    if (packet == nullptr || frame == nullptr)
        return false;

    pause();
    AVDictionary* none = nullptr;
    // A decoder that does not open leaves the reader usable for its rate and length; readSamples
    // then clears its output and returns false.
    decoderOpen = av.avcodec_open2 (codecContext, decoder, &none) == 0;
    av_dict_free (&none);
    pendingFrames = 0;
    return true;
}

// Tries the audio stream's duration, then the video stream's, then the container's, and only then
// scans packets. A duration of 900000 ticks of 1/90000 s is 10 s, or 480000 samples at 48000 Hz.
juce::int64 FfmpegAudioFormatReader::lengthFromStreams()
{
    const auto* audio = formatContext->streams[audioStreamIndex];
    if (audio->duration != AV_NOPTS_VALUE && audio->duration > 0)
        return static_cast<juce::int64> (static_cast<double> (audio->duration) * av_q2d (audio->time_base) *
                                         sampleRate);

    if (videoStreamIndex >= 0)
    {
        const auto* video = formatContext->streams[videoStreamIndex];
        if (video->duration != AV_NOPTS_VALUE && video->duration > 0)
            return static_cast<juce::int64> (static_cast<double> (video->duration) *
                                             av_q2d (video->time_base) * sampleRate);
    }

    // The container counts in microseconds: 10000000 × 44100 / 1000000 = 441000 samples.
    // Multiplying first keeps the fraction of a second that dividing first would lose.
    if (formatContext->duration != AV_NOPTS_VALUE && formatContext->duration > 0)
        return formatContext->duration * static_cast<juce::int64> (sampleRate) / AV_TIME_BASE;

    const double ms = estimateDurationFromTail (0.9);
    // The estimate leaves the demuxer at the end of the file with every audio stream enabled; this
    // restores the start and the single chosen stream.
    rewind();
    return static_cast<juce::int64> (ms / 1000.0 * sampleRate);
}

bool FfmpegAudioFormatReader::silentSetUp()
{
    silent = true;
    bitsPerSample = 16;
    numChannels = 2;
    sampleRate = kSilentRate;

    // Without a container duration the length comes from reading the video packets to the end. The
    // position is not restored, as a silent reader decodes nothing.
    if (formatContext->duration == AV_NOPTS_VALUE || formatContext->duration <= 0)
    {
        lengthInSamples = juce::roundToInt (estimateDurationFromVideoPackets() / 1000.0 * kSilentRate);
    }
    else
    {
        lengthInSamples = formatContext->duration * static_cast<juce::int64> (kSilentRate) / AV_TIME_BASE;
        if (videoStreamIndex >= 0)
        {
            const double fps = av_q2d (formatContext->streams[videoStreamIndex]->r_frame_rate);
            // Takes one video frame off the length: at 25 fps, 10 s give 441000 - 1764 = 439236
            // samples. The test also turns away an unknown rate of 0/0, which converts to NaN.
            if (fps > 0.0)
                lengthInSamples -= static_cast<juce::int64> (kSilentRate / fps);
        }
    }

    pendingFrames = 0;
    return lengthInSamples >= 1;
}

juce::int64 FfmpegAudioFormatReader::startOffset() const
{
    if (audioStreamIndex < 0 || videoStreamIndex < 0)
        return 0;
    const auto audioStart = formatContext->streams[audioStreamIndex]->start_time;
    const auto videoStart = formatContext->streams[videoStreamIndex]->start_time;
    if (audioStart == AV_NOPTS_VALUE || videoStart == AV_NOPTS_VALUE)
        return 0;
    const auto difference = audioStart - videoStart;
    // Only an audio start at least 50 ticks after the video's counts: 49 gives 0, 50 gives 50, and
    // audio that starts first gives 0.
    return difference >= 50 ? difference : 0;
}

double FfmpegAudioFormatReader::endToSeconds (int64_t end, const AVStream& stream) const
{
    // Steps back from the end to the last tick inside the packet: an end of 90000 in units of
    // 1/90000 s becomes 89999 ticks when there is no start offset.
    const auto last = (end > 0 ? end - 1 : 0) - startOffset();
    return static_cast<double> (last) * av_q2d (stream.time_base);
}

double FfmpegAudioFormatReader::timestampToSeconds (int64_t end) const
{
    return videoStreamIndex >= 0 ? endToSeconds (end, *formatContext->streams[videoStreamIndex]) : 0.0;
}

// The setting stays on the streams after the scan, so decoding needs rewind to narrow it again.
void FfmpegAudioFormatReader::keepOnly (int mediaType)
{
    for (unsigned i = 0; i < formatContext->nb_streams; ++i)
        formatContext->streams[i]->discard =
            formatContext->streams[i]->codecpar->codec_type == mediaType ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
}

double FfmpegAudioFormatReader::estimateDurationFromVideoPackets()
{
    if (videoStreamIndex < 0)
        return 0.0;

    keepOnly (AVMEDIA_TYPE_VIDEO);
    const auto end = lastPacketEnd (videoStreamIndex);
    return end == AV_NOPTS_VALUE ? 0.0 : timestampToSeconds (end) * 1000.0;
}

double FfmpegAudioFormatReader::estimateDurationFromTail (double fraction)
{
    auto& av = wrapper();
    keepOnly (AVMEDIA_TYPE_AUDIO);

    // Reaches seekPacket with AVSEEK_SIZE. An unseekable stream has no size, so the estimate is 0
    // and the reader does not open.
    const auto size = av.avio_size (formatContext->pb);
    if (size <= 0)
        return 0.0;
    // Jumps by bytes, so only the tail is read: for 10000000 bytes and a fraction of 0.9 the scan
    // starts near byte 9000000.
    if (av.av_seek_frame (formatContext, audioStreamIndex,
                          static_cast<int64_t> (static_cast<double> (size) * fraction), AVSEEK_FLAG_BYTE) < 0)
        return 0.0;

    const auto end = lastPacketEnd (audioStreamIndex);
    return end == AV_NOPTS_VALUE ? 0.0
                                 : endToSeconds (end, *formatContext->streams[audioStreamIndex]) * 1000.0;
}

// Reads from the current position to the end of the file and keeps the end of the last packet that
// has a decoding timestamp, or AV_NOPTS_VALUE if none has. Callers that go on to decode must seek
// afterwards.
int64_t FfmpegAudioFormatReader::lastPacketEnd (int streamIndex)
{
    auto& av = wrapper();
    auto* p = av.av_packet_alloc();
    int64_t result = AV_NOPTS_VALUE;
    while (p != nullptr && av.av_read_frame (formatContext, p) >= 0)
    {
        if (p->stream_index == streamIndex && p->dts != AV_NOPTS_VALUE)
            result = p->dts + p->duration;
        av.av_packet_unref (p);
    }
    av.av_packet_free (&p);
    return result;
}

void FfmpegAudioFormatReader::rewind()
{
    for (unsigned i = 0; i < formatContext->nb_streams; ++i)
        formatContext->streams[i]->discard =
            static_cast<int> (i) == audioStreamIndex ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    wrapper().av_seek_frame (formatContext, -1, 0, AVSEEK_FLAG_BACKWARD);
    // Makes takeFrame read the position from the next frame's timestamp. No decoder flush is
    // needed, as this runs before avcodec_open2.
    decodedPosition = -1;
}

// The reader: closing -----------------------------------------------------------------------------------------

FfmpegAudioFormatReader::~FfmpegAudioFormatReader()
{
    closeAll();
}

// Runs twice for a detached reader, from detachStream and from the destructor, so each pointer is
// null once released. The format context goes before ioContext because the demuxer may still use
// its I/O while closing.
void FfmpegAudioFormatReader::closeAll()
{
    auto& av = wrapper();
    conversionBuffer = {};
    swr_free (&converter);
    av_channel_layout_uninit (&converterLayout);
    pause();
    brx::free (scratch);
    scratch = nullptr;
    scratchFrames = 0;
    pending = {};
    pendingFrames = 0;
    av.av_packet_free (&packet);
    av.av_frame_free (&frame);

    if (formatContext != nullptr || codecContext != nullptr)
    {
        pause();
        av.avcodec_free_context (&codecContext);
        av.avformat_close_input (&formatContext);
    }
    if (ioContext != nullptr)
    {
        av.av_freep (&ioContext->buffer); // FFmpeg may have replaced the buffer handed to it
        avio_context_free (&ioContext);
    }
}

void FfmpegAudioFormatReader::detachStream() noexcept
{
    closeAll();
    // With input null the base class has nothing to delete, and the stream stays the caller's.
    input = nullptr;
}

// The reader: I/O -----------------------------------------------------------------------------------------

int FfmpegAudioFormatReader::readPacket (void* opaque, uint8_t* buffer, int size)
{
    auto* self = static_cast<FfmpegAudioFormatReader*> (opaque);
    if (self->input == nullptr || size <= 0)
        return AVERROR_EOF;
    const int got = self->input->read (buffer, size);
    // FFmpeg expects an error code instead of 0 at the end. A failed read maps to the same code,
    // so it looks like the end of the file.
    return got > 0 ? got : AVERROR_EOF;
}

int64_t FfmpegAudioFormatReader::seekPacket (void* opaque, int64_t offset, int whence)
{
    auto* self = static_cast<FfmpegAudioFormatReader*> (opaque);
    if (self->input == nullptr)
        return -1;

    const auto total = self->input->getTotalLength();
    // A size query, which must not move the stream; a negative total tells FFmpeg that the size is
    // unknown.
    if ((whence & AVSEEK_SIZE) != 0)
        return total;

    int64_t target = 0;
    switch (whence & ~AVSEEK_FORCE)
    {
    case SEEK_SET:
        target = offset;
        break;
    case SEEK_CUR:
        target = self->input->getPosition() + offset;
        break;
    case SEEK_END:
        if (total < 0)
            return -1;
        target = total + offset;
        break;
    default:
        return -1;
    }

    if (target < 0 || !self->input->setPosition (target))
        return -1;
    return target;
}

// The reader: reading -----------------------------------------------------------------------------------------

void FfmpegAudioFormatReader::seekTo (juce::int64 position)
{
    auto& av = wrapper();
    const auto* stream = formatContext->streams[audioStreamIndex];
    // Decoding starts early so the codec has settled by the requested position; takeFrame drops
    // the extra frames.
    const juce::int64 preroll = prerollSamples > 0 ? prerollSamples : 441;
    const auto start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    // For position 48000, a pre-roll of 960, 48000 Hz and a time base of 1/1000 this is 47040
    // samples, or 980 ticks, plus the stream's start.
    const auto target =
        av_rescale_q (std::max<juce::int64> (0, position - preroll), AVRational{1, static_cast<int> (sampleRate)},
                      stream->time_base) +
        start;

    // Drops frames from the old position and also ends a drain; a drained decoder accepts no
    // packets until it is flushed.
    if (decoderOpen)
        av.avcodec_flush_buffers (codecContext);

    // Backwards first: the demuxer then starts at or before the pre-roll, never past the target.
    if (av.av_seek_frame (formatContext, audioStreamIndex, target, AVSEEK_FLAG_BACKWARD) < 0 &&
        av.av_seek_frame (formatContext, audioStreamIndex, target, AVSEEK_FLAG_ANY) < 0)
        std::fputs ("Audio Seek Failed; decoded audio may be corrupt\n", stderr);

    pendingFrames = 0;
    decodedPosition = -1;
    dropUntil = position;
    // Any of these flags left set would make decodeInto stop early and return short at the new
    // position.
    draining = false;
    inputEnded = false;
    readFailed = false;
}

bool FfmpegAudioFormatReader::convertFrame()
{
    const int samples = frame->nb_samples;
    const int channels = frame->ch_layout.nb_channels;
    if (samples <= 0 || samples > kMaxFrameSamples || channels < 1 || channels > kMaxChannels)
        return false;

    const auto outChannels = static_cast<int> (numChannels);
    conversionBuffer.resize (static_cast<size_t> (samples * outChannels));

    // Interleaved 16-bit with the right channel count is copied as it is; planar 16-bit is a
    // different format and goes through the converter.
    if (frame->format == AV_SAMPLE_FMT_S16 && channels == outChannels)
    {
        std::memcpy (conversionBuffer.data(), frame->data[0],
                     static_cast<size_t> (samples * outChannels) * sizeof (int16_t));
        convertedFrames = samples;
        return true;
    }

    AVChannelLayout layout{};
    // A missing or invalid layout is replaced by the default for its channel count, since the
    // converter needs known speaker positions to mix down.
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_check (&frame->ch_layout) == 0)
        av_channel_layout_default (&layout, channels);
    else
        av_channel_layout_copy (&layout, &frame->ch_layout);

    // The converter is kept from frame to frame and rebuilt only when the layout, format or rate
    // changes within the stream.
    if (converter == nullptr || av_channel_layout_compare (&layout, &converterLayout) != 0 ||
        converterFormat != frame->format || converterRate != frame->sample_rate)
    {
        swr_free (&converter);
        AVChannelLayout output{};
        av_channel_layout_default (&output, outChannels);
        // Input and output use the same rate, so the converter changes format and channels but
        // does not resample, and the frame count is kept.
        const int rate = frame->sample_rate > 0 ? frame->sample_rate : static_cast<int> (sampleRate);
        const bool made = swr_alloc_set_opts2 (&converter, &output, AV_SAMPLE_FMT_S16, rate, &layout,
                                               static_cast<AVSampleFormat> (frame->format), rate, 0,
                                               nullptr) >= 0 &&
                          swr_init (converter) >= 0;
        av_channel_layout_uninit (&output);
        av_channel_layout_uninit (&converterLayout);
        if (!made)
        {
            swr_free (&converter);
            av_channel_layout_uninit (&layout);
            return false;
        }
        // Ownership of the layout moves to the member, so the local copy must not be released on
        // this path.
        converterLayout = layout;
        converterFormat = frame->format;
        converterRate = frame->sample_rate;
    }
    else
    {
        av_channel_layout_uninit (&layout);
    }

    uint8_t* planes[] = {reinterpret_cast<uint8_t*> (conversionBuffer.data())};
    // extended_data is used because data has room for only eight planes, and planar audio may have
    // up to kMaxChannels.
    const int made = swr_convert (converter, planes, samples, const_cast<const uint8_t**> (frame->extended_data),
                                  samples);
    if (made < 0)
        return false;
    convertedFrames = made;
    return true;
}

int FfmpegAudioFormatReader::takeFrame (int16_t* output, int framesWanted, int written)
{
    const auto channels = static_cast<int> (numChannels);
    const auto* stream = formatContext->streams[audioStreamIndex];

    // Only the first frame after a seek is placed by its timestamp; later ones are counted on from
    // it. Without a timestamp the frame is taken to start at dropUntil, so nothing is dropped.
    if (decodedPosition < 0)
    {
        const auto stamp = frame->best_effort_timestamp;
        const auto start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        decodedPosition = stamp != AV_NOPTS_VALUE
                              ? av_rescale_q (stamp - start, stream->time_base,
                                              AVRational{1, static_cast<int> (sampleRate)})
                              : dropUntil;
    }

    const int count = convertedFrames;
    // With dropUntil 48000 and a 1024-frame block at 47040, 960 frames are skipped and 64 remain.
    // A block wholly before the target is skipped entirely, one past it not at all.
    const int skip = static_cast<int> (std::clamp<juce::int64> (dropUntil - decodedPosition, 0, count));
    decodedPosition += count;

    const int available = count - skip;
    const int take = std::min (available, framesWanted - written);
    const int16_t* first = conversionBuffer.data() + skip * channels;
    std::copy (first, first + take * channels, output + written * channels);

    const int rest = available - take;
    // What does not fit waits for the next read: if 300 of 1024 frames are wanted, 724 go to
    // pending.
    if (rest > 0)
    {
        pending.resize (static_cast<size_t> ((pendingFrames + rest) * channels));
        std::copy (first + take * channels, first + available * channels,
                   pending.begin() + pendingFrames * channels);
        pendingFrames += rest;
    }
    return written + take;
}

// Returns fewer frames than wanted only when the input has ended or reading failed. Waiting frames
// go out first; the decoding loop is reached only once they are used up, so the order holds.
int FfmpegAudioFormatReader::decodeInto (int16_t* output, int framesWanted)
{
    auto& av = wrapper();
    const auto channels = static_cast<int> (numChannels);
    int written = 0;

    if (pendingFrames > 0)
    {
        written = std::min (pendingFrames, framesWanted);
        std::copy (pending.begin(), pending.begin() + written * channels, output);
        std::move (pending.begin() + written * channels, pending.begin() + pendingFrames * channels,
                   pending.begin());
        pendingFrames -= written;
    }

    // Counted over the whole call and not reset by a good frame; the 257th error sets readFailed.
    int errors = 0;
    while (written < framesWanted && !inputEnded && !readFailed)
    {
        // Frames are collected before any packet is sent, and a new packet is read only when the
        // decoder answers EAGAIN.
        const int received = av.avcodec_receive_frame (codecContext, frame);
        if (received == 0)
        {
            if (convertFrame())
                written = takeFrame (output, framesWanted, written);
            else if (++errors > kMaxDecodeErrors)
                readFailed = true;
            av_frame_unref (frame);
            continue;
        }
        if (received == AVERROR_EOF)
        {
            inputEnded = true;
            break;
        }
        if (draining)
        {
            inputEnded = true; // the drained decoder gives nothing more
            break;
        }
        if (received != AVERROR (EAGAIN))
        {
            if (++errors > kMaxDecodeErrors)
                readFailed = true;
            continue;
        }

        const int read = av.av_read_frame (formatContext, packet);
        if (read == AVERROR_EOF)
        {
            draining = true;
            // The null packet makes the decoder give out the frames it still holds, so the file's
            // last samples are not lost.
            av.avcodec_send_packet (codecContext, nullptr);
            continue;
        }
        if (read < 0)
        {
            readFailed = true;
            break;
        }

        if (packet->stream_index == audioStreamIndex)
        {
            const int sent = av.avcodec_send_packet (codecContext, packet);
            if (sent < 0 && sent != AVERROR (EAGAIN) && ++errors > kMaxDecodeErrors)
                readFailed = true;
        }
        av.av_packet_unref (packet);
    }

    return written;
}

bool FfmpegAudioFormatReader::readSamples (int* const* destChannels, int numDestChannels,
                                           int startOffsetInDestBuffer, juce::int64 startSampleInFile,
                                           int numSamples)
{
    auto zero = [&] (int from, int count) { media::clearReadChannels (destChannels, numDestChannels, from, count); };

    if (numSamples <= 0)
        return true;
    if (silent || !decoderOpen)
    {
        zero (startOffsetInDestBuffer, numSamples);
        // A silent reader succeeds with zeros; a reader whose decoder did not open clears the
        // buffer too but reports failure.
        return silent;
    }

    const auto [leading, readPosition, wanted] =
        media::ReadWindow::of (startSampleInFile, numSamples, lengthInSamples);
    const auto channels = static_cast<int> (numChannels);

    int frames = 0;
    if (wanted > 0)
    {
        // Consecutive reads continue with the decoder and pending frames as they are, which avoids
        // a seek and its pre-roll for each block.
        if (readPosition != nextReadPosition)
            seekTo (readPosition);

        if (scratchFrames < wanted)
        {
            brx::free (scratch);
            scratch = static_cast<int16_t*> (
                brx::malloc (static_cast<size_t> (wanted * channels) * sizeof (int16_t)));
            // Reset to 0 on failure so the next read tries to allocate again.
            scratchFrames = scratch != nullptr ? wanted : 0;
            if (scratch == nullptr)
            {
                zero (startOffsetInDestBuffer, numSamples);
                return false;
            }
        }

        pause();
        frames = decodeInto (scratch, wanted);
        // Advances by the frames actually decoded, so after a short read the next consecutive
        // request triggers a seek.
        nextReadPosition = readPosition + frames;

        // Maps -32768 to -1.0 and 32767 to just under 1.0.
        constexpr float scale = 1.0f / 32768.0f;
        for (int c = 0; c < numDestChannels; ++c)
        {
            if (destChannels[c] == nullptr)
                continue;
            auto* out = reinterpret_cast<float*> (destChannels[c]) + startOffsetInDestBuffer + leading;
            // Destinations beyond the source's channels repeat the last one, so mono fills both
            // sides of a stereo buffer.
            const int from = std::min (c, channels - 1);
            for (int i = 0; i < frames; ++i)
                out[i] = static_cast<float> (scratch[i * channels + from]) * scale;
        }
    }

    zero (startOffsetInDestBuffer, leading);
    // Clears whatever was not decoded: with 512 samples asked, 100 leading and 300 decoded, the
    // last 112 are zeroed.
    zero (startOffsetInDestBuffer + leading + frames, numSamples - leading - frames);
    // A short read at the end of the stream still succeeds. Only readFailed makes it fail, and
    // that flag stays set until a seek.
    return frames == wanted || !readFailed;
}

} // namespace ffmpegutils
