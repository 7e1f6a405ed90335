/*
 * Turns BGRA frames into a movie file: each one is scaled into a single reusable picture, sent to
 * the codec, and the packets that come out are written to the container. open must succeed before
 * frames are accepted, and close must follow for the file to get its trailer. FFmpeg objects are
 * kept as raw pointers in members. A failed open leaves what it had made in place, and the next
 * open or the destructor frees it through release.
 */
#include "sharing/VideoEncoderHvVideo.h"

#include "sharing/Muxer.h"

#include <cstdio>
#include <cstring>

namespace transcode
{

namespace
{
    // Returns false whatever the message, so that a failing step can report and return in one
    // statement.
    bool fail (const char* message)
    {
        std::fputs (message, stderr);
        return false;
    }
} // namespace

VideoEncoderHvVideo::VideoEncoderHvVideo() : wrapper (Muxer::getFfmpeg()) {}

// Also finishes a movie that is still open: release goes through close, which writes the trailer
// if the header was written.
VideoEncoderHvVideo::~VideoEncoderHvVideo()
{
    release();
}

bool VideoEncoderHvVideo::open (const juce::String& path, int width, int height)
{
    // Ends any movie still open and clears what an earlier failed open left, so every open starts
    // from null pointers.
    release();
    outputFormat = wrapper.av_guess_format (nullptr, path.toRawUTF8(), nullptr);
    if (outputFormat == nullptr)
        return fail ("Could not find suitable output format\n");

    formatContext = wrapper.avformat_alloc_context();
    if (formatContext == nullptr)
        return fail ("Memory error\n");
    formatContext->oformat = outputFormat;
    // The context owns this copy of the path and frees it with itself, hence FFmpeg's own
    // allocator.
    formatContext->url = av_strdup (path.toRawUTF8());

    // A container without a default video codec, such as a pure audio one, is refused here before
    // anything is created on disk.
    if (outputFormat->video_codec == AV_CODEC_ID_NONE)
        return false;
    videoStream = addVideoStream (formatContext, outputFormat->video_codec, width, height);
    if (videoStream == nullptr || !openCodec())
        return false;

    // Formats with this flag do their own input and output, so they get no file handle, and
    // fileOpen stays false so that close leaves pb alone.
    if ((outputFormat->flags & AVFMT_NOFILE) == 0)
    {
        if (wrapper.avio_open (&formatContext->pb, path.toRawUTF8(), AVIO_FLAG_WRITE) < 0)
        {
            std::fprintf (stderr, "Could not open '%s'\n", path.toRawUTF8());
            return false;
        }
        fileOpen = true;
    }

    videoStream->start_time = 0;
    startTime = juce::Time::currentTimeMillis();
    // FFmpeg names itself the container's encoder while it sets the output up: ours is put back before
    // the header is written.
    if (avformat_init_output (formatContext, nullptr) < 0)
        return fail ("Could not write header\n");
    av_dict_set (&formatContext->metadata, "encoder", "HalVorn Video", 0);
    if (wrapper.avformat_write_header (formatContext, nullptr) < 0)
        return fail ("Could not write header\n");
    headerWritten = true;
    return true;
}

AVStream* VideoEncoderHvVideo::addVideoStream (AVFormatContext* context, AVCodecID codecId, int width,
                                               int height)
{
    auto* stream = wrapper.avformat_new_stream (context, static_cast<const AVCodec*> (nullptr), 0);
    if (stream == nullptr)
    {
        fail ("Could not alloc stream\n");
        return nullptr;
    }
    av_dict_set (&stream->metadata, "encoder", "HalVorn Video newStream", 0);
    av_dict_set (&context->metadata, "encoder", "HalVorn Video avFormatContext", 0);

    codec = wrapper.avcodec_find_encoder (codecId);
    if (codec == nullptr)
    {
        fail ("codec not found\n");
        return nullptr;
    }
    codecContext = wrapper.avcodec_alloc_context3 (codec);
    if (codecContext == nullptr)
    {
        fail ("Memory error\n");
        return nullptr;
    }
    codecContext->codec_id = codecId;
    codecContext->codec_type = AVMEDIA_TYPE_VIDEO;
    // Odd sizes cannot carry 4:2:0 chroma: they grow by one pixel.
    codecContext->width = width + (width & 1);
    // For example a height of 719 has its lowest bit set and becomes 720, while 720 stays as it
    // is.
    codecContext->height = height + (height & 1);
    codecContext->time_base = AVRational{1, 1000};
    codecContext->pix_fmt = AV_PIX_FMT_YUV420P;
    stream->time_base = codecContext->time_base;

    // These containers keep the codec's headers once, in the stream's parameters, instead of in
    // the key frames. The flag has to be set before openCodec, because the codec reads it while
    // opening.
    const juce::String name (outputFormat->name);
    for (const auto* global : {"mp4", "mov", "3gp", "webm"})
        if (name == global)
            codecContext->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    return stream;
}

bool VideoEncoderHvVideo::openCodec()
{
    AVDictionary* options = nullptr;
    av_dict_set (&options, "quality", "realtime", 0);
    const auto opened = wrapper.avcodec_open2 (codecContext, codec, &options);
    // avcodec_open2 leaves the options it did not recognise in the dictionary, so it is freed on
    // success and failure alike.
    av_dict_free (&options);
    if (opened < 0)
        return fail ("could not open codec\n");
    // Copied after the codec is open, so that the stream also receives the header data which
    // opening produced.
    if (wrapper.avcodec_parameters_from_context (videoStream->codecpar, codecContext) < 0)
        return fail ("could not open codec\n");
    // Zero lets the container choose its own tag for the codec.
    videoStream->codecpar->codec_tag = 0;

    picture = allocPicture (codecContext->pix_fmt, codecContext->width, codecContext->height);
    if (picture == nullptr)
        return fail ("Could not allocate avPicture\n");
    packet = wrapper.av_packet_alloc();
    if (packet == nullptr)
        return fail ("Memory error\n");
    av_dict_set (&formatContext->metadata, "encoder", "HalVorn Video", 0);
    return true;
}

AVFrame* VideoEncoderHvVideo::allocPicture (AVPixelFormat format, int width, int height)
{
    auto* frame = wrapper.av_frame_alloc();
    if (frame == nullptr)
        return nullptr;
    // With an alignment of 1 the rows carry no padding: 1280 x 720 in 4:2:0 takes 1280 * 720 * 3 /
    // 2 = 1382400 bytes.
    const auto size = wrapper.av_image_get_buffer_size (format, width, height, 1);
    pictureBuffer = size > 0 ? static_cast<uint8_t*> (wrapper.av_malloc ((size_t)size)) : nullptr;
    if (pictureBuffer == nullptr)
    {
        wrapper.av_frame_free (&frame);
        return nullptr;
    }
    std::memset (pictureBuffer, 0, (size_t)size);
    // The frame merely points into pictureBuffer and does not own it, so closeCodec has to free
    // the two separately.
    wrapper.av_image_fill_arrays (frame->data, frame->linesize, pictureBuffer, format, width, height, 1);
    frame->format = format;
    frame->width = width;
    frame->height = height;
    return frame;
}

bool VideoEncoderHvVideo::scaleToPicture (const juce::uint8* pixels, int width, int height)
{
    // Returns the same scaler while the sizes and formats stay the same, and replaces it when a
    // frame of another size arrives.
    scaler = wrapper.sws_getCachedContext (scaler, width, height, AV_PIX_FMT_BGRA, codecContext->width,
                                           codecContext->height, codecContext->pix_fmt, SWS_BILINEAR);
    if (scaler == nullptr)
        return fail ("Could not make the scaler\n");
    const uint8_t* const source[4] = {pixels, nullptr, nullptr, nullptr};
    // Rows must be tightly packed, four bytes a pixel: a width of 1920 gives a stride of 7680.
    const int strides[4] = {width * 4, 0, 0, 0};
    return wrapper.sws_scale (scaler, source, strides, 0, height, picture->data, picture->linesize) > 0;
}

bool VideoEncoderHvVideo::writePackets()
{
    for (;;)
    {
        // One frame may yield no packet or several, so this reads until the codec wants more input
        // (EAGAIN) or, when draining, has nothing left (EOF). Both are a normal end.
        const auto received = wrapper.avcodec_receive_packet (codecContext, packet);
        if (received == AVERROR (EAGAIN) || received == AVERROR_EOF)
            return true;
        if (received < 0)
            return fail ("error encoding frame\n");
        // Writing the header may change the stream's time base from the 1/1000 asked for. If it
        // became 1/16000, a time stamp of 40 would turn into 640.
        av_packet_rescale_ts (packet, codecContext->time_base, videoStream->time_base);
        packet->stream_index = videoStream->index;
        const auto written = wrapper.av_write_frame (formatContext, packet);
        // av_write_frame leaves the packet with its caller, so it is released before the result is
        // looked at.
        wrapper.av_packet_unref (packet);
        if (written < 0)
            return false;
    }
}

bool VideoEncoderHvVideo::encodeFrame (const juce::uint8* pixels, int width, int height, juce::int64 ptsMs,
                                       int frameNumber)
{
    if (!headerWritten || picture == nullptr || pixels == nullptr || !scaleToPicture (pixels, width, height))
        return false;

    // The container refuses a time stamp that does not rise.
    const auto pts = juce::jmax (ptsMs, lastPts + 1);
    // If the last frame was at 40, another at 40 or earlier goes in at 41. lastPts starts at -1,
    // which lets the first frame keep time 0.
    picture->pts = pts;
    lastPts = pts;
    // The picture's memory is not reference counted, so the codec copies what it needs and the
    // next frame can overwrite the picture.
    if (wrapper.avcodec_send_frame (codecContext, picture) < 0)
        return fail ("error encoding frame\n");
    if (!writePackets())
        return false;
    lastFrameNumber = frameNumber;
    return true;
}

bool VideoEncoderHvVideo::closeCodec()
{
    // Without a header there is nothing to complete: the codec and picture are just freed and the
    // result is false.
    bool complete = headerWritten;
    if (headerWritten)
    {
        // The codec holds frames back: they are drained before the trailer, or the last ones are lost.
        complete = wrapper.avcodec_send_frame (codecContext, nullptr) >= 0 && writePackets();
        videoStream->nb_frames = lastFrameNumber;
        // The trailer call stands first, so it is made even when draining failed.
        complete = wrapper.av_write_trailer (formatContext) >= 0 && complete;
        headerWritten = false;
    }
    if (codecContext != nullptr)
        wrapper.avcodec_free_context (&codecContext);
    if (picture != nullptr)
        wrapper.av_frame_free (&picture);
    if (pictureBuffer != nullptr)
        wrapper.av_freep (&pictureBuffer);
    return complete;
}

bool VideoEncoderHvVideo::close()
{
    if (formatContext == nullptr)
    {
        lastFrameNumber = 0;
        return false;
    }
    // Must come before the file is closed, since draining and the trailer still write to it.
    auto closed = closeCodec();
    if (fileOpen)
        closed = wrapper.avio_closep (&formatContext->pb) >= 0 && closed;
    fileOpen = false;
    wrapper.avformat_free_context (formatContext);
    formatContext = nullptr;
    videoStream = nullptr;
    lastFrameNumber = 0;
    // Lets the next movie begin at time 0 again.
    lastPts = -1;
    return closed;
}

void VideoEncoderHvVideo::release()
{
    // Comes first because draining the codec still needs the packet, which is freed below.
    close();
    if (packet != nullptr)
        wrapper.av_packet_free (&packet);
    if (scaler != nullptr)
    {
        wrapper.sws_freeContext (scaler);
        scaler = nullptr;
    }
    outputFormat = nullptr;
    codec = nullptr;
}

} // namespace transcode
