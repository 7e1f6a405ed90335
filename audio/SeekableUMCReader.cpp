/*
 * Turns compressed audio into float samples at any requested position, with FFmpeg pulling its
 * bytes from the JUCE stream through two callbacks. readSamples seeks only when a request does not
 * start where the last one ended, then has produce fill it, first from the carry and then from
 * newly decoded frames. deliver spreads the interleaved 16-bit samples over the caller's channels.
 * What a request leaves of a decoded frame stays in the carry, which the next read uses only if it
 * starts exactly at carryStart.
 */
#include "audio/SeekableUMCReader.h"

#include "audio/AvWrapper.h"
#include "audio/InputStreamDataReader.h"
#include "audio/InputStreamReaderParams.h"
#include "audio/MediaKitStatus.h"
#include "audio/ReadWindow.h"
#include "dsp/VectorKernels.h"

// The FFmpeg headers declare C functions without linkage guards of their own; outside this block
// the names would be mangled and fail to link.
extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>

namespace media
{
namespace
{

    constexpr int kIoBufferBytes = 32768;
    constexpr int kMaxChannels = 8;
    constexpr int kMaxSampleRate = 384000;
    constexpr int kBufferFrames = 131072;
    constexpr int64_t kProbeBytes = 1 << 20;
    constexpr int kMaxFrameSamples = 65536; // far above any AAC or PCM packet's frame count
    constexpr juce::int64 kPreRoll =
        8192; // decoded before a seek target, so overlapped frames come out whole
    constexpr int kMaxEmptyFetches = 1000; // bounded retries on data that yields nothing

    // FFmpeg's read callback. The byte count goes in as the room in the buffer and comes back as
    // the amount read. A successful read of 0 bytes is reported as the end of the file, since
    // FFmpeg does not accept 0 from such a callback.
    int readPacket (void* opaque, uint8_t* buffer, int size)
    {
        auto* reader = static_cast<InputStreamDataReader*> (opaque);
        auto bytes = static_cast<uint32_t> (size);
        const int status = reader->ReadData (buffer, &bytes);
        if (status == kStatusEndOfStream || (status == kStatusOk && bytes == 0))
            return AVERROR_EOF;
        return status == kStatusOk ? static_cast<int> (bytes) : AVERROR (EIO);
    }

    int64_t seekInput (void* opaque, int64_t offset, int whence)
    {
        auto* reader = static_cast<InputStreamDataReader*> (opaque);
        const auto size = static_cast<int64_t> (reader->GetSize());

        // A question about the size, not a move: it is answered without touching the read
        // position.
        if ((whence & AVSEEK_SIZE) != 0)
            return size;

        int64_t target = offset;
        // AVSEEK_FORCE is only a hint that may be combined with the mode, so it is masked off.
        // With a size of 1000, SEEK_END and an offset of -100 give a target of 900.
        switch (whence & ~AVSEEK_FORCE)
        {
        case SEEK_SET:
            break;
        case SEEK_CUR:
            target += static_cast<int64_t> (reader->GetPosition());
            break;
        case SEEK_END:
            target += size;
            break;
        default:
            return AVERROR (EINVAL);
        }

        // Negative targets are refused before the cast, which would turn -1 into a huge unsigned
        // offset.
        if (target < 0 || reader->MoveToOffset (static_cast<uint64_t> (target)) != kStatusOk)
            return AVERROR (EIO);
        return target;
    }

} // namespace

/** The FFmpeg side: the demuxer on our I/O, the decoder and the conversion to 16-bit interleaved frames. */
struct SeekableUMCReader::Decoder
{
    // Also runs after an open that stopped halfway: the FFmpeg free functions used here accept
    // members that are still null. The container goes before the I/O context it reads through.
    ~Decoder()
    {
        swr_free (&resampler);
        av_frame_free (&frame);
        av_packet_free (&packet);
        const ffmpegutils::AvWrapper::SetUpLock locks (*ffmpegutils::AvWrapper::getInstance());
        avcodec_free_context (&codec);
        avformat_close_input (&container);
        if (io != nullptr)
        {
            // FFmpeg may have replaced the buffer allocated in open, so the one the context holds
            // now is freed. Freeing the context does not free the buffer.
            av_freep (&io->buffer);
            avio_context_free (&io);
        }
    }

    // A failure just returns false: whatever was already stored in the members is freed by the
    // destructor. Only ioBuffer needs freeing by hand, until the I/O context holds it.
    bool open (juce::InputStream* stream, const char* containers)
    {
        InputStreamReaderParams params;
        params.stream = stream;
        if (dataReader.Init (&params) != kStatusOk)
            return false;

        auto* ioBuffer = static_cast<uint8_t*> (av_malloc (kIoBufferBytes));
        if (ioBuffer == nullptr)
            return false;
        // FFmpeg keeps the address of dataReader for its callbacks, so a Decoder must not move in
        // memory once opened; the reader holds it through a unique_ptr.
        io = avio_alloc_context (ioBuffer, kIoBufferBytes, 0, &dataReader, readPacket, nullptr, seekInput);
        if (io == nullptr)
        {
            av_free (ioBuffer);
            return false;
        }

        container = avformat_alloc_context();
        if (container == nullptr)
            return false;

        // Container and codec set-up runs under the process-wide FFmpeg locks.
        const ffmpegutils::AvWrapper::SetUpLock locks (*ffmpegutils::AvWrapper::getInstance());
        container->pb = io;
        // Marks the I/O context as ours, so closing the container leaves it for the destructor to
        // free.
        container->flags |= AVFMT_FLAG_CUSTOM_IO;
        container->probesize = kProbeBytes;
        // The container frees its whitelist strings when it is freed, so they must be heap copies
        // and not literals.
        container->format_whitelist = av_strdup (containers);
        container->protocol_whitelist = av_strdup ("");

        AVDictionary* options = nullptr;
        av_dict_set (&options, "enable_drefs", "0", 0);
        const int opened = avformat_open_input (&container, nullptr, nullptr, &options);
        // Options the demuxer did not take remain in the dictionary, so it is freed whether or not
        // the open worked.
        av_dict_free (&options);
        if (opened < 0)
            return false; // the container was freed by the failed open

        if (avformat_find_stream_info (container, nullptr) < 0)
            return false;

        for (unsigned i = 0; i < container->nb_streams; ++i)
        {
            // The first audio stream is the one decoded. The others are discarded, which lets the
            // demuxer skip their packets.
            auto* s = container->streams[i];
            if (streamIndex < 0 && s->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
                streamIndex = static_cast<int> (i);
            else
                s->discard = AVDISCARD_ALL;
        }
        if (streamIndex < 0)
            return false;

        stream_ = container->streams[streamIndex];
        const auto* par = stream_->codecpar;
        channels = par->ch_layout.nb_channels;
        rate = par->sample_rate;
        // These limits protect later code: readSamples has a fixed table of kMaxChannels pointers,
        // and the rate is a divisor in the time conversions.
        if (channels < 1 || channels > kMaxChannels || rate < 1 || rate > kMaxSampleRate)
            return false;

        const AVCodec* found = avcodec_find_decoder (par->codec_id);
        if (found == nullptr || (codec = avcodec_alloc_context3 (found)) == nullptr ||
            avcodec_parameters_to_context (codec, par) < 0)
            return false;
        codec->pkt_timebase = stream_->time_base;
        if (avcodec_open2 (codec, found, nullptr) < 0)
            return false;

        packet = av_packet_alloc();
        frame = av_frame_alloc();
        if (packet == nullptr || frame == nullptr)
            return false;

        // Measuring may read the packets to the end of the file, so the rewind has to follow it
        // before anything is decoded.
        length = measureLength();
        return length > 0 && rewind();
    }

    /** The track's length in frames. A raw ADTS stream's duration is only estimated from its bit rate, so its
        frames are counted (which also indexes it for exact seeks). */
    juce::int64 measureLength()
    {
        if (juce::String (container->iformat->name) == "aac")
        {
            int64_t total = 0;
            while (av_read_frame (container, packet) >= 0)
            {
                if (packet->stream_index == streamIndex)
                    total += packet->duration > 0 ? packet->duration : 1024;
                av_packet_unref (packet);
            }
            return av_rescale_q (total, stream_->time_base, AVRational{1, rate});
        }

        // The stream's own duration is preferred, and the container's, in microseconds, is the
        // fallback. At 48000 Hz, a stream duration of 90000 in units of 1/45000 s is 2 s, or 96000
        // frames; at 44100 Hz, a container duration of 2500000 gives 110250 frames.
        if (stream_->duration != AV_NOPTS_VALUE && stream_->duration > 0)
            return av_rescale_q (stream_->duration, stream_->time_base, AVRational{1, rate});
        if (container->duration > 0)
            return av_rescale (container->duration, rate, AV_TIME_BASE);
        return 0;
    }

    /** Positions the demuxer at or before `position` and empties the decoder. */
    bool seek (juce::int64 position)
    {
        const auto target = av_rescale_q (position, AVRational{1, rate}, stream_->time_base);
        // The target is also the upper limit, because produce can drop frames that come too early
        // but cannot recover ones that were passed over.
        if (avformat_seek_file (container, streamIndex, INT64_MIN, target, target, 0) < 0)
            return false;
        // Drops frames from the old position and ends any draining; a drained decoder takes no new
        // packets until it is flushed.
        avcodec_flush_buffers (codec);
        if (resampler != nullptr)
            swr_init (resampler);
        endOfStream = false;
        // Marks the position as unknown until the next decoded frame sets it.
        decodedPosition = -1;
        return true;
    }

    bool rewind() { return seek (0); }

    /** The next decoded frame as 16-bit interleaved samples; their count, 0 at the end, −1 on an error. Its
       first sample's position is framePosition. */
    int next (std::vector<int16_t>& out)
    {
        for (int attempts = 0; attempts < kMaxEmptyFetches; ++attempts)
        {
            // The decoder is asked for output before it gets more input, since one packet can
            // yield several frames. AVERROR (EAGAIN) means that it needs another packet.
            const int received = avcodec_receive_frame (codec, frame);
            if (received == 0)
                return convert (out);
            if (received == AVERROR_EOF)
                return 0;
            if (received != AVERROR (EAGAIN))
                return -1;

            if (endOfStream)
            {
                // A null packet starts draining: the decoder hands out the frames it still holds,
                // then reports AVERROR_EOF, which ends the loop above with 0.
                avcodec_send_packet (codec, nullptr);
                continue;
            }

            const int read = av_read_frame (container, packet);
            if (read == AVERROR_EOF)
            {
                endOfStream = true;
                continue;
            }
            if (read < 0)
                return -1;

            const bool ours = packet->stream_index == streamIndex;
            const int sent = ours ? avcodec_send_packet (codec, packet) : 0;
            // Released before the result is checked, so the error return leaves no packet data
            // held. Packets of other streams are released unsent.
            av_packet_unref (packet);
            if (sent < 0 && sent != AVERROR (EAGAIN))
                return -1;
        }
        return -1;
    }

    // Converts the frame just received and releases it on every path. The count returned is per
    // channel, so `out` holds that many times `channels` samples.
    int convert (std::vector<int16_t>& out)
    {
        const int samples = frame->nb_samples;
        // A changed channel count would no longer fit the buffers and tables sized at opening, and
        // the frame limit keeps a remainder within the carry.
        if (samples <= 0 || samples > kMaxFrameSamples || frame->ch_layout.nb_channels != channels)
        {
            av_frame_unref (frame);
            return -1;
        }

        // Made at the first frame because the decoder's real sample format and layout are taken
        // from it; later frames reuse it.
        if (resampler == nullptr)
        {
            AVChannelLayout layout;
            av_channel_layout_default (&layout, channels);
            if (swr_alloc_set_opts2 (&resampler, &layout, AV_SAMPLE_FMT_S16, rate, &frame->ch_layout,
                                     static_cast<AVSampleFormat> (frame->format), frame->sample_rate, 0,
                                     nullptr) < 0 ||
                swr_init (resampler) < 0)
            {
                av_frame_unref (frame);
                return -1;
            }
        }

        // A timestamp, when there is one, sets the position. Without one, the frame continues
        // where the previous one ended: after 1024 samples starting at 2048, it starts at 3072.
        const auto pts = frame->best_effort_timestamp;
        if (pts != AV_NOPTS_VALUE)
            decodedPosition = av_rescale_q (pts, stream_->time_base, AVRational{1, rate});
        else if (decodedPosition < 0)
            decodedPosition = 0;
        framePosition = decodedPosition;

        out.resize (static_cast<size_t> (samples * channels));
        uint8_t* planes[] = {reinterpret_cast<uint8_t*> (out.data())};
        const int made = swr_convert (resampler, planes, samples,
                                      const_cast<const uint8_t**> (frame->extended_data), samples);
        av_frame_unref (frame);
        if (made < 0)
            return -1;

        decodedPosition += made;
        return made;
    }

    InputStreamDataReader dataReader;
    AVIOContext* io = nullptr;
    AVFormatContext* container = nullptr;
    AVCodecContext* codec = nullptr;
    // Belongs to the container and is freed with it.
    AVStream* stream_ = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int streamIndex = -1;
    int channels = 0;
    int rate = 0;
    juce::int64 length = 0;
    // Where the next frame is expected to start, or -1 when unknown; framePosition is the start of
    // the frame last returned.
    juce::int64 decodedPosition = -1;
    juce::int64 framePosition = 0;
    bool endOfStream = false;
    // Reused by each call to next, so its samples last only until the following call.
    std::vector<int16_t> pcm;
};

SeekableUMCReader::SeekableUMCReader (juce::InputStream* stream)
    : SeekableUMCReader (stream, "Seekable UMC file", kContainers)
{
}

SeekableUMCReader::SeekableUMCReader (juce::InputStream* stream, const juce::String& readerFormatName,
                                      const char* containers)
    : AudioFormatReader (stream, readerFormatName)
{
    // Tells JUCE that the int channel pointers passed to readSamples really point to floats.
    usesFloatingPointData = true;
    bitsPerSample = 16;

    // Becomes the member only once it has opened. After a failure `decoder` stays null, which
    // readSamples checks.
    auto fresh = std::make_unique<Decoder>();
    if (!fresh->open (stream, containers))
        return;

    decoder = std::move (fresh);
    sampleRate = decoder->rate;
    numChannels = static_cast<unsigned int> (decoder->channels);
    lengthInSamples = decoder->length;
    carry.resize (static_cast<size_t> (kBufferFrames * decoder->channels));
    scratch.resize (static_cast<size_t> (kBufferFrames));
    // One entry more than the channels, for the null that deliver puts after the last pointer.
    channelTable.resize (static_cast<size_t> (std::max (decoder->channels + 1, 8)), nullptr);
}

SeekableUMCReader::~SeekableUMCReader() = default;

void SeekableUMCReader::detachStream() noexcept
{
    // The decoder goes first because it reads from the stream. With `input` null the base class
    // has nothing to delete, and later reads give silence and return false.
    decoder.reset();
    input = nullptr;
}

// Starts decoding kPreRoll frames early and leaves it to produce to drop them: a seek to 100000
// asks for 91808, and one to 5000 asks for 0. The carry belongs to the old position and is
// emptied.
bool SeekableUMCReader::seekTo (juce::int64 position)
{
    ++seekCount;
    carryFrames = 0;
    if (!decoder->seek (std::max<juce::int64> (0, position - kPreRoll)))
        return false;
    nextReadPosition = position;
    return true;
}

void SeekableUMCReader::deliver (float* const* table, int produced, const int16_t* frames, int count) noexcept
{
    const int channels = decoder->channels;
    // Each wanted channel is written after the frames already produced. The others share the
    // scratch block, whose pointer is not advanced below, so it is overwritten piece by piece.
    for (int c = 0; c < channels; ++c)
        channelTable[static_cast<size_t> (c)] = table[c] != nullptr ? table[c] + produced : scratch.data();
    channelTable[static_cast<size_t> (channels)] = nullptr;

    // Decoded channels nobody asked for land in the scratch block, a piece at a time.
    for (int done = 0; done < count;)
    {
        const int piece = std::min (count - done, kBufferFrames);
        brx::deinterleave16sTo32f (channelTable.data(), frames + done * channels, channels,
                                   static_cast<size_t> (piece));
        done += piece;
        for (int c = 0; c < channels; ++c)
            if (table[c] != nullptr)
                channelTable[static_cast<size_t> (c)] += piece;
    }
}

int SeekableUMCReader::produce (float* const* table, int wanted)
{
    const int channels = decoder->channels;
    int produced = 0;

    if (carryFrames > 0 && carryStart == nextReadPosition)
    {
        const int take = std::min (carryFrames, wanted);
        deliver (table, 0, carry.data(), take);
        // Moves the unused frames to the front. With 700 frames carried and 512 wanted, 188 remain
        // and carryStart rises by 512.
        std::move (carry.begin() + take * channels, carry.begin() + carryFrames * channels, carry.begin());
        carryFrames -= take;
        carryStart += take;
        produced = take;
    }

    juce::int64 position = nextReadPosition + produced;
    while (produced < wanted)
    {
        const int got = decoder->next (decoder->pcm);
        if (got <= 0)
        {
            // A result of 0 is the plain end of the data and not an error; both cases leave the
            // read short for readSamples to fill.
            if (got < 0 && !decodeError)
            {
                decodeError = true;
                DBG ("Seekable UMC file: the media data cannot be decoded; the rest reads as silence");
            }
            break;
        }

        // Frames before the wanted position (the pre-roll after a seek) are dropped.
        const auto start = decoder->framePosition;
        if (start + got <= position)
            continue;
        // For position 100000 and a frame of 1024 starting at 99328, 672 samples are skipped and
        // 352 are available.
        const int skip = static_cast<int> (std::max<juce::int64> (0, position - start));
        const int available = got - skip;
        const int take = std::min (available, wanted - produced);
        const int16_t* first = decoder->pcm.data() + skip * channels;

        deliver (table, produced, first, take);
        produced += take;
        position += take;

        // There is a remainder only when the request has been filled, so the loop ends after this
        // and the carry is not overwritten before it is used.
        const int rest = std::min (available - take, kBufferFrames);
        if (rest > 0)
        {
            std::copy (first + take * channels, first + (take + rest) * channels, carry.begin());
            carryFrames = rest;
            carryStart = position;
        }
    }

    return produced;
}

bool SeekableUMCReader::readSamples (int* const* destChannels, int numDestChannels,
                                     int startOffsetInDestBuffer, juce::int64 startSampleInFile,
                                     int numSamples)
{
    if (numSamples <= 0)
        return true;

    auto zero = [&] (int from, int count) { clearReadChannels (destChannels, numDestChannels, from, count); };

    if (decoder == nullptr)
    {
        zero (startOffsetInDestBuffer, numSamples);
        return false;
    }

    const auto [leading, windowStart, wanted] = ReadWindow::of (startSampleInFile, numSamples, lengthInSamples);

    int produced = 0;
    if (wanted > 0)
    {
        if (windowStart != nextReadPosition && !seekTo (windowStart))
        {
            zero (startOffsetInDestBuffer, numSamples);
            return false;
        }

        float* table[kMaxChannels] = {};
        // File channels the caller has no buffer for stay null, which deliver takes as unwanted.
        for (int c = 0; c < decoder->channels; ++c)
            table[c] = c < numDestChannels && destChannels[c] != nullptr
                           ? reinterpret_cast<float*> (destChannels[c]) + startOffsetInDestBuffer + leading
                           : nullptr;

        produced = produce (table, wanted);
        // Advances by what was really produced. After a short read, a request that continues at
        // the old end no longer matches and causes a seek.
        nextReadPosition = windowStart + produced;
    }

    zero (startOffsetInDestBuffer, leading);
    // Frames that could not be produced become silence and the read still succeeds; hasDecodeError
    // tells a decode failure apart.
    zero (startOffsetInDestBuffer + leading + produced, numSamples - leading - produced);
    return true;
}

} // namespace media
