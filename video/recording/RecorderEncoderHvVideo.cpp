/*
 * Turns the recorder's 32-bit frames into a compressed video file through FFmpeg. Opening builds
 * the format context, its stream, the codec and one reusable picture, in that order, because each
 * step reads what the step before it set. Each frame is then scaled and converted into that
 * picture and sent to the codec, and the packets that are ready go to the file. Timestamps travel
 * in the stream's time base and are converted to the codec's and back on the way. Closing drains
 * the codec, writes the trailer and releases everything, so the same object can be opened again.
 */
#include "video/recording/RecorderEncoderHvVideo.h"

extern "C"
{
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

namespace video
{

namespace
{
    // The codec's time base, and the unit that elapsed times are converted from in timestampAt.
    constexpr AVRational kMilliseconds{1, 1000};

    void report (const char* message)
    {
        std::fputs (message, stderr);
    }

    // True for containers that keep the codec's setup data in the file header instead of in the
    // stream. The format's whole name must match.
    bool wantsGlobalHeader (const AVOutputFormat* format)
    {
        for (auto* name : {"mp4", "mov", "3gp", "webm"})
            if (std::strcmp (format->name, name) == 0)
                return true;
        return false;
    }
} // namespace

RecorderEncoderHvVideo::RecorderEncoderHvVideo() : wrapper (*AvWrapper::getInstance())
{
    threaded = 1;
}

RecorderEncoderHvVideo::~RecorderEncoderHvVideo()
{
    freeAll();
}

// Can be called at any stage, also after a half-done open and twice in a row: whatever is released
// ends up null. It writes no trailer, so a take that should be playable goes through close first.
// lastPts and durationMs are left alone.
void RecorderEncoderHvVideo::freeAll()
{
    if (codec != nullptr)
        wrapper.avcodec_free_context (&codec);
    wrapper.av_frame_free (&picture);
    wrapper.av_packet_free (&packet);
    if (scaler != nullptr)
        wrapper.sws_freeContext (scaler);
    scaler = nullptr;
    if (formatContext != nullptr)
    {
        // The I/O handle hangs on the format context, so it has to be closed before the context is
        // freed.
        if (fileOpen)
            wrapper.avio_closep (&formatContext->pb);
        wrapper.avformat_free_context (formatContext);
    }
    formatContext = nullptr;
    // The stream belongs to the format context and was freed with it.
    stream = nullptr;
    fileOpen = false;
}

bool RecorderEncoderHvVideo::open (const juce::String& path, int width, int height)
{
    freeAll();
    durationMs = 0.0;
    lastPts = 0;
    lastIndex = 0;

    // The container is chosen from the file name's extension alone.
    outputFormat = wrapper.av_guess_format (nullptr, juce::File (path).getFileName().toRawUTF8(), nullptr);
    if (outputFormat == nullptr)
    {
        report ("Could not find suitable output format\n");
        return false;
    }
    formatContext = wrapper.avformat_alloc_context();
    if (formatContext == nullptr)
    {
        report ("Memory error\n");
        return false;
    }
    formatContext->oformat = outputFormat;

    // The stream and codec are set up before the file is opened, so a codec that fails leaves no
    // file created or truncated here.
    if (outputFormat->video_codec == AV_CODEC_ID_NONE ||
        !addVideoStream (outputFormat->video_codec, width, height) || !openCodec())
    {
        freeAll();
        return false;
    }

    if ((outputFormat->flags & AVFMT_NOFILE) == 0)
    {
        if (wrapper.avio_open (&formatContext->pb, path.toRawUTF8(), AVIO_FLAG_WRITE) < 0)
        {
            std::fprintf (stderr, "Could not open '%s'\n", path.toRawUTF8());
            freeAll();
            return false;
        }
        fileOpen = true;
    }

    stream->start_time = 0;
    // Zero point for currentTimestamp.
    startTime = now();
    // The muxer may replace the stream's time base while writing the header, which is why later
    // conversions read stream->time_base instead of assuming milliseconds.
    if (wrapper.avformat_write_header (formatContext, nullptr) < 0)
    {
        freeAll();
        return false;
    }
    return true;
}

bool RecorderEncoderHvVideo::addVideoStream (AVCodecID codecId, int width, int height)
{
    const auto* encoder = wrapper.avcodec_find_encoder (codecId);
    if (encoder == nullptr)
    {
        report ("codec not found\n");
        return false;
    }
    stream = wrapper.avformat_new_stream (formatContext, 0, nullptr);
    codec = wrapper.avcodec_alloc_context3 (encoder);
    // Either one may exist without the other; open releases both through freeAll.
    if (stream == nullptr || codec == nullptr)
    {
        report ("Could not alloc stream\n");
        return false;
    }
    av_dict_set (&stream->metadata, "encoder", "HalVorn Video newStream", 0);
    av_dict_set (&formatContext->metadata, "encoder", "HalVorn Video avFormatContext", 0);

    codec->codec_id = codecId;
    codec->codec_type = AVMEDIA_TYPE_VIDEO;
    int alignment[AV_NUM_DATA_POINTERS] = {};
    wrapper.avcodec_align_dimensions2 (codec, &width, &height, alignment);
    // YUV 4:2:0 stores chroma at half size in both directions, so odd sizes are rounded up: 853
    // becomes 854, 480 stays. The incoming frames may keep their own size, since encodeFrame
    // scales them to this one.
    codec->width = (width + 1) & ~1;
    codec->height = (height + 1) & ~1;
    codec->time_base = kMilliseconds;
    codec->pix_fmt = AV_PIX_FMT_YUV420P;

    switch (codecId)
    {
    case AV_CODEC_ID_MPEG1VIDEO:
        codec->mb_decision = 2;
        codec->bit_rate = 2891000;
        codec->gop_size = 12;
        break;
    case AV_CODEC_ID_MPEG2VIDEO:
        codec->max_b_frames = 2;
        codec->bit_rate = 2891000;
        codec->gop_size = 12;
        break;
    case AV_CODEC_ID_H264:
        codec->flags |= AV_CODEC_FLAG_LOOP_FILTER;
        codec->me_cmp |= 1;
        codec->me_subpel_quality = 7;
        codec->me_range = 16;
        codec->gop_size = 250;
        codec->keyint_min = 25;
        codec->refs = 3;
        codec->i_quant_factor = 0.71f;
        codec->qcompress = 0.6f;
        codec->qmin = 10;
        codec->qmax = 51;
        codec->max_qdiff = 4;
        codec->max_b_frames = 3;
        codec->trellis = 1;
        codec->flags2 |= AV_CODEC_FLAG2_FAST;
        break;
    // At 1280 × 720 this gives 1843200 bits a second; the floor of 400000 applies below 200000
    // pixels, such as 320 × 240.
    case AV_CODEC_ID_VP9:
    case AV_CODEC_ID_VP8:
        // libavcodec's default of 200 kb/s smears anything that moves: about 0.08 bits a pixel.
        codec->bit_rate = std::max<std::int64_t> (400000, (std::int64_t)codec->width * codec->height * 2);
        // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into
        // one thread.
        codec->thread_count = (int)std::clamp (std::thread::hardware_concurrency(), 1u, 4u);
        break;
    default:
        break;
    }

    // Must be set before avcodec_open2, which produces the setup data according to this flag.
    if (wantsGlobalHeader (outputFormat))
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    return true;
}

bool RecorderEncoderHvVideo::openCodec()
{
    AVDictionary* options = nullptr;
    av_dict_set (&options, "quality", "realtime", 0);
    if (codec->codec_id == AV_CODEC_ID_VP9 || codec->codec_id == AV_CODEC_ID_VP8)
    {
        // "realtime" alone runs the VP9 encoder at about half real time; these make it keep up.
        av_dict_set (&options, "cpu-used", "8", 0);
        av_dict_set (&options, "row-mt", "1", 0);
    }
    else if (codec->codec_id == AV_CODEC_ID_H264)
    {
        av_dict_set (&options, "coder", "ac", 0);
        av_dict_set (&options, "motion-est", "hex", 0);
        av_dict_set (&options, "b_strategy", "1", 0);
        av_dict_set (&options, "sc_threshold", "40", 0);
    }
    const auto opened = wrapper.avcodec_open2 (codec, codec->codec, &options);
    // avcodec_open2 leaves the options it did not recognise in the dictionary, so it is freed on
    // success and failure alike. Such leftovers are not treated as an error.
    av_dict_free (&options);
    if (opened < 0)
    {
        report ("could not open codec\n");
        return false;
    }

    picture = wrapper.av_frame_alloc();
    packet = wrapper.av_packet_alloc();
    if (picture == nullptr || packet == nullptr)
    {
        report ("Could not allocate avPicture\n");
        return false;
    }
    // av_frame_get_buffer sizes the planes from these three fields, so they come first.
    picture->format = codec->pix_fmt;
    picture->width = codec->width;
    picture->height = codec->height;
    if (av_frame_get_buffer (picture, 0) < 0)
    {
        report ("Could not allocate avPicture\n");
        return false;
    }
    // Plane 0 is luma at full height; planes 1 and 2 are chroma with half the rows. linesize
    // includes padding, so whole rows are cleared.
    for (int plane = 0; plane < 3; ++plane)
        std::memset (picture->data[plane], 0,
                     (size_t)picture->linesize[plane] *
                         (size_t)(plane == 0 ? codec->height : (codec->height + 1) / 2));

    // Copied only after the codec is open, because opening fills in the setup data that the header
    // needs.
    if (wrapper.avcodec_parameters_from_context (stream->codecpar, codec) < 0)
        return false;
    stream->time_base = codec->time_base;
    // Replaces the value addVideoStream gave the same key.
    av_dict_set (&formatContext->metadata, "encoder", "HalVorn Video", 0);
    return true;
}

std::int64_t RecorderEncoderHvVideo::currentTimestamp() const
{
    return timestampAt ((double)(now() - startTime).inMilliseconds());
}

// Without a stream the result is plain milliseconds. With a time base of 1/1000, 40 ms gives 40;
// with 1/90000 it would give 3600. It only reads state, as the render thread calls it while
// another thread encodes.
std::int64_t RecorderEncoderHvVideo::timestampAt (double elapsedMs) const
{
    const auto elapsed = (std::int64_t)std::llround (elapsedMs);
    return stream != nullptr ? av_rescale_q (elapsed, kMilliseconds, stream->time_base) : elapsed;
}

// One frame sent may yield no packet or several, so this loops until the codec has none left.
// EAGAIN means it wants more input and EOF that it is fully drained; both count as success.
bool RecorderEncoderHvVideo::writePackets()
{
    for (;;)
    {
        const auto received = wrapper.avcodec_receive_packet (codec, packet);
        if (received == AVERROR (EAGAIN) || received == AVERROR_EOF)
            return true;
        if (received < 0)
            return false;
        av_packet_rescale_ts (packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        const auto written = wrapper.av_write_frame (formatContext, packet);
        // av_write_frame does not take over the packet's data, so it is released before the result
        // is checked.
        wrapper.av_packet_unref (packet);
        if (written < 0)
            return false;
    }
}

bool RecorderEncoderHvVideo::encodeFrame (const Ogre::PixelBox& frame, std::int64_t timestamp, int index)
{
    if (formatContext == nullptr)
        return false;

    const int width = (int)frame.getWidth();
    const int height = (int)frame.getHeight();
    if (width <= 0 || height <= 0 || frame.data == nullptr)
        return false;

    // Reuses the scaler while the sizes and formats stay the same and builds a new one when they
    // change.
    scaler = wrapper.sws_getCachedContext (scaler, width, height, AV_PIX_FMT_BGRA, codec->width,
                                           codec->height, codec->pix_fmt, SWS_BILINEAR);
    if (scaler == nullptr)
        return false;

    // The encoder may still hold the previous picture: never write over a buffer it shares.
    if (av_frame_make_writable (picture) < 0)
        return false;

    const auto* pixels = static_cast<const std::uint8_t*> (frame.getTopLeftFrontPixelPtr());
    const std::uint8_t* source[4] = {pixels, nullptr, nullptr, nullptr};
    // Ogre counts rowPitch in pixels, while the scaler wants bytes, hence the factor 4 below. A
    // pitch smaller than the width is replaced by the width.
    const int rowPixels = frame.rowPitch >= (size_t)width ? (int)frame.rowPitch : width;
    const int sourceStride[4] = {rowPixels * 4, 0, 0, 0};
    wrapper.sws_scale (scaler, source, sourceStride, 0, height, picture->data, picture->linesize);

    picture->pts = av_rescale_q (timestamp, stream->time_base, codec->time_base);
    if (wrapper.avcodec_send_frame (codec, picture) < 0)
    {
        report ("error encoding frame\n");
        return false;
    }
    if (!writePackets())
        return false;

    // Reached only by frames that were accepted and whose ready packets were written, so failed
    // frames do not count towards the duration.
    lastIndex = index;
    lastPts = timestamp;
    return true;
}

// With a time base of 1/1000, a pts of 1000 gives 999 ms; a pts of 0 gives 0.
double RecorderEncoderHvVideo::durationFrom (std::int64_t pts) const
{
    return pts > 0 && stream != nullptr ? av_q2d (stream->time_base) * (double)(pts - 1) * 1000.0 : 0.0;
}

bool RecorderEncoderHvVideo::close()
{
    if (formatContext == nullptr)
    {
        lastIndex = 0;
        return false;
    }

    // The encoder holds frames back (look-ahead, frame threads): drain it before the trailer, or the take
    // loses its last frames.
    bool ok = wrapper.avcodec_send_frame (codec, nullptr) >= 0 || lastIndex == 0;
    // writePackets stands first so that it runs even if the flush failed; the trailer and the
    // file's closing below follow the same pattern.
    ok = writePackets() && ok;

    stream->nb_frames = lastIndex;
    // Saved now because freeAll drops the stream that durationFrom needs.
    durationMs = durationFrom (lastPts);
    ok = wrapper.av_write_trailer (formatContext) >= 0 && ok;
    if (fileOpen)
    {
        ok = wrapper.avio_closep (&formatContext->pb) >= 0 && ok;
        fileOpen = false;
    }
    freeAll();
    lastIndex = 0;
    return ok;
}

// Computed from the last frame while the file is open, then taken from the value close saved.
double RecorderEncoderHvVideo::duration() const
{
    return formatContext != nullptr ? durationFrom (lastPts) : durationMs;
}

} // namespace video
