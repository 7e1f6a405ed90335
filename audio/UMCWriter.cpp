/*
 * Encodes float audio through FFmpeg, as MP3 or as AAC in an MP4 container, into a JUCE stream.
 * Samples become interleaved 16-bit, are converted to the encoder's own format, gather in a FIFO
 * and leave it as encoder frames, whose packets go to the muxer. The Encoder is kept only when
 * every step of its opening succeeded, so a non-null pointer is what isReady and write rely on.
 * Destroying the writer encodes what is left and writes the trailer before anything is freed.
 */
#include "audio/UMCWriter.h"

#include "audio/AvWrapper.h"
#include "audio/MediaKitStatus.h"
#include "audio/OutputStreamWriterParams.h"
#include "dsp/VectorKernels.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <vector>

namespace media
{
namespace
{

    constexpr int kIoBufferBytes = 65536;
    constexpr int kChunkFrames = 4096;
    constexpr int kDefaultBitRate = 128000;

    int writePacket (void* opaque, uint8_t* buffer, int size)
    {
        auto* writer = static_cast<DataWriter*> (opaque);
        auto bytes = static_cast<uint32_t> (size);
        return writer->PutData (buffer, &bytes) == kStatusOk ? size : AVERROR (EIO);
    }

    int64_t seekOutput (void* opaque, int64_t offset, int whence)
    {
        auto* writer = static_cast<DataWriter*> (opaque);
        // FFmpeg may add AVSEEK_FORCE to whence, so it is masked off. Relative seeks and size
        // queries are declined; the absolute seeks remain, which the MP4 muxer uses to go back and
        // fill in sizes.
        if ((whence & ~AVSEEK_FORCE) != SEEK_SET)
            return AVERROR (ENOSYS);

        // The position is passed as two 32-bit halves, low first: offset 0x100000002 becomes 2 and
        // 1.
        const auto target = static_cast<uint64_t> (offset);
        if (writer->SetPosition (static_cast<uint32_t> (target), static_cast<uint32_t> (target >> 32), 0) !=
            kStatusOk)
            return AVERROR (EIO);
        return offset;
    }

} // namespace

/** The FFmpeg side of the writer: muxer, encoder, resampler and the frame FIFO. */
struct UMCWriter::Encoder
{
    // Also runs after an open that stopped halfway: FFmpeg's free functions accept the pointers
    // that are still null.
    ~Encoder()
    {
        swr_free (&resampler);
        av_audio_fifo_free (fifo);
        av_frame_free (&frame);
        av_packet_free (&packet);
        const ffmpegutils::AvWrapper::SetUpLock locks (*ffmpegutils::AvWrapper::getInstance());
        avcodec_free_context (&codec);
        if (container != nullptr)
        {
            if (container->pb != nullptr)
            {
                // The buffer is freed through the context, since FFmpeg may have replaced the one
                // it was given, and before the context, which does not free it itself.
                av_freep (&container->pb->buffer);
                avio_context_free (&container->pb);
            }
            avformat_free_context (container);
        }
    }

    bool open (bool mp3, int channels, int rate, int bitRate, juce::OutputStream* out)
    {
        OutputStreamWriterParams params;
        params.stream = out;
        // The stream stays with the JUCE base class, which deletes it in its own destructor.
        params.ownsStream = 0;
        if (dataWriter.Init (&params) != kStatusOk)
            return false;

        // Container and codec set-up runs under the process-wide FFmpeg locks.
        const ffmpegutils::AvWrapper::SetUpLock locks (*ffmpegutils::AvWrapper::getInstance());
        if (avformat_alloc_output_context2 (&container, nullptr, mp3 ? "mp3" : "mp4", nullptr) < 0)
            return false;

        const AVCodec* found = avcodec_find_encoder_by_name (mp3 ? "libmp3lame" : "aac");
        if (found == nullptr)
            return false;

        codec = avcodec_alloc_context3 (found);
        if (codec == nullptr)
            return false;

        av_channel_layout_default (&codec->ch_layout, channels);
        codec->sample_rate = rate;
        codec->bit_rate = bitRate;
        codec->sample_fmt = found->sample_fmts != nullptr ? found->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
        codec->time_base = AVRational{1, rate};
        if (!mp3)
            codec->profile = FF_PROFILE_AAC_LOW;
        // Must be set before avcodec_open2: the encoder then puts its configuration in the codec
        // parameters copied to the stream below, where the container's header takes it from.
        if ((container->oformat->flags & AVFMT_GLOBALHEADER) != 0)
            codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

        if (avcodec_open2 (codec, found, nullptr) < 0)
            return false;

        stream = avformat_new_stream (container, nullptr);
        if (stream == nullptr || avcodec_parameters_from_context (stream->codecpar, codec) < 0)
            return false;
        stream->time_base = codec->time_base;

        // Allocated with av_malloc because FFmpeg may free or reallocate this buffer itself.
        auto* ioBuffer = static_cast<uint8_t*> (av_malloc (kIoBufferBytes));
        if (ioBuffer == nullptr)
            return false;
        container->pb =
            avio_alloc_context (ioBuffer, kIoBufferBytes, 1, &dataWriter, nullptr, writePacket, seekOutput);
        if (container->pb == nullptr)
        {
            av_free (ioBuffer);
            return false;
        }

        AVDictionary* options = nullptr;
        if (mp3)
        {
            av_dict_set (&options, "id3v2_version", "0", 0); // a plain stream: no tag
            av_dict_set (&options, "write_xing", "0", 0);
        }
        const int header = avformat_write_header (container, &options);
        av_dict_free (&options);
        if (header < 0)
            return false;
        // From here a trailer may be written; finish does nothing without this flag.
        headerWritten = true;

        AVChannelLayout inputLayout;
        av_channel_layout_default (&inputLayout, channels);
        if (swr_alloc_set_opts2 (&resampler, &codec->ch_layout, codec->sample_fmt, rate, &inputLayout,
                                 AV_SAMPLE_FMT_S16, rate, 0, nullptr) < 0 ||
            swr_init (resampler) < 0)
            return false;

        frameSize = codec->frame_size > 0 ? codec->frame_size : 1152;
        // A starting size only: av_audio_fifo_write enlarges the FIFO when leftovers and a new
        // chunk need more room.
        fifo = av_audio_fifo_alloc (codec->sample_fmt, channels, frameSize * 4);
        frame = av_frame_alloc();
        packet = av_packet_alloc();
        if (fifo == nullptr || frame == nullptr || packet == nullptr)
            return false;

        numChannels = channels;
        interleaved.resize (static_cast<size_t> (kChunkFrames * channels));
        converted.resize (static_cast<size_t> (channels));
        for (auto& plane : converted)
            plane.resize (static_cast<size_t> (kChunkFrames) * 4);
        return true;
    }

    /** Moves every packet the encoder has ready into the container. */
    bool drainPackets()
    {
        for (;;)
        {
            const int status = avcodec_receive_packet (codec, packet);
            // EAGAIN means that the encoder wants more input, EOF that it is fully drained;
            // neither is a failure.
            if (status == AVERROR (EAGAIN) || status == AVERROR_EOF)
                return true;
            if (status < 0)
                return false;

            // Writing the header may have changed the stream's time base, so the encoder's
            // timestamps are converted to it.
            av_packet_rescale_ts (packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            const int written = av_interleaved_write_frame (container, packet);
            av_packet_unref (packet);
            if (written < 0)
                return false;
        }
    }

    /** Encodes one frame of up to frameSize samples from the FIFO. */
    bool encodeFromFifo (int samples)
    {
        // The frame object is reused but gets a new buffer each time, as the encoder may still
        // hold a reference to the last one.
        av_frame_unref (frame);
        frame->nb_samples = samples;
        frame->format = codec->sample_fmt;
        frame->sample_rate = codec->sample_rate;
        if (av_channel_layout_copy (&frame->ch_layout, &codec->ch_layout) < 0 ||
            av_frame_get_buffer (frame, 0) < 0)
            return false;
        if (av_audio_fifo_read (fifo, reinterpret_cast<void**> (frame->data), samples) != samples)
            return false;

        // The time base is 1 / rate, so timestamps count samples: frames of 1152 get 0, 1152,
        // 2304.
        frame->pts = nextPts;
        nextPts += samples;
        return avcodec_send_frame (codec, frame) >= 0 && drainPackets();
    }

    // Takes at most kChunkFrames frames, the size of the buffers made in open; write cuts its
    // input to fit.
    bool push (const float* const* channels, int frames)
    {
        brx::interleave32fTo16s (interleaved.data(), channels, numChannels, static_cast<size_t> (frames));

        const uint8_t* in[] = {reinterpret_cast<const uint8_t*> (interleaved.data())};
        uint8_t* out[8] = {};
        for (size_t c = 0; c < converted.size(); ++c)
            out[c] = converted[c].data();

        // Both sides have the same rate, so this changes only the sample format and layout.
        const int made = swr_convert (resampler, out, kChunkFrames, in, frames);
        if (made < 0 || av_audio_fifo_write (fifo, reinterpret_cast<void**> (out), made) < made)
            return false;

        // With a frame size of 1152, a first chunk of 4096 yields three frames and leaves 640
        // samples for the next push or for finish.
        while (av_audio_fifo_size (fifo) >= frameSize)
            if (!encodeFromFifo (frameSize))
                return false;
        return true;
    }

    /** The rest of the FIFO, the encoder's delayed frames, then the trailer. */
    void finish()
    {
        if (!headerWritten || finished)
            return;
        finished = true;

        // Only the last frame may be shorter than frameSize, so the remainder waits until no more
        // input can come.
        const int rest = av_audio_fifo_size (fifo);
        if (rest > 0)
            encodeFromFifo (rest);

        // A null frame starts the encoder's draining, after which it accepts no more input; the
        // trailer has to follow the last packet.
        avcodec_send_frame (codec, nullptr);
        drainPackets();
        av_write_trailer (container);
        avio_flush (container->pb);
    }

    OutputStreamDataWriter dataWriter;
    AVFormatContext* container = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    SwrContext* resampler = nullptr;
    AVAudioFifo* fifo = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int frameSize = 0;
    int numChannels = 0;
    int64_t nextPts = 0;
    bool headerWritten = false;
    bool finished = false;
    std::vector<int16_t> interleaved;
    std::vector<std::vector<uint8_t>> converted;
};

UMCWriter::UMCWriter (const juce::String& name, juce::OutputStream* out, int channels, int bits,
                      int requestedBitRate, double rate)
    : AudioFormatWriter (out, name, rate, static_cast<unsigned int> (std::max (channels, 0)), bits),
      bitRate (requestedBitRate > 0 ? requestedBitRate : kDefaultBitRate)
{
    // Makes JUCE callers pass float data behind the int pointers of write, which the cast there
    // depends on.
    usesFloatingPointData = true;

    auto fresh = std::make_unique<Encoder>();
    // The name alone picks the format: any other name gives AAC in MP4.
    const bool mp3 = name == "UMC MP3 Writer";
    if (channels >= 1 && channels <= 2 && rate > 0.0 &&
        fresh->open (mp3, channels, juce::roundToInt (rate), bitRate, out))
        encoder = std::move (fresh);
}

UMCWriter::~UMCWriter()
{
    // Done here because the base class deletes the output stream once this destructor has ended.
    if (encoder != nullptr)
        encoder->finish();
    encoder.reset();
}

bool UMCWriter::isReady() const noexcept
{
    return encoder != nullptr;
}

void UMCWriter::releaseStream() noexcept
{
    // Dropped without finish, so samples still queued and the trailer are not written. Clearing
    // output then keeps the base class from deleting the stream.
    encoder.reset();
    output = nullptr;
}

bool UMCWriter::write (const int** samplesToWrite, int numSamples)
{
    if (numSamples <= 0)
        return true;
    if (encoder == nullptr || samplesToWrite == nullptr)
        return false;

    const auto** channels = reinterpret_cast<const float**> (samplesToWrite);
    const float* chunk[3] = {};

    for (int done = 0; done < numSamples;)
    {
        // For example, 10,000 samples go in as 4096, 4096 and 1808. A failure part-way leaves the
        // earlier chunks encoded.
        const int frames = std::min (kChunkFrames, numSamples - done);
        for (int c = 0; c < encoder->numChannels; ++c)
            chunk[c] = channels[c] != nullptr ? channels[c] + done : nullptr;
        // A null last channel, as when a mono list reaches a stereo encoder, makes the write fail.
        if (chunk[encoder->numChannels - 1] == nullptr || !encoder->push (chunk, frames))
            return false;
        done += frames;
    }
    return true;
}

} // namespace media
