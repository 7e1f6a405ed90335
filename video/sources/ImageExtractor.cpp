/*
 * Picks a route to a still picture by path: cameras and shader files are posted to the render core
 * and awaited, picture files are loaded by JUCE, and other files are opened as video. A video
 * passes through openVideo, decodeAt and closeVideo, which share the stream index, decoder context
 * and source size as members. decodeAt seeks and decodes into decodedFrame, scales that to BGRA in
 * convertedBuffer and copies the result into image. The static artwork functions draw or grab a
 * texture and return it as PNG bytes.
 */
#include "video/sources/ImageExtractor.h"

#include "video/sources/ArtworkRequest.h"
#include "video/core/ControlMessage.h"
#include "video/sources/ScalerImage.h"
#include "video/core/Core.h"
#include "video/sources/SourceCamera.h"
#include "video/sources/SourceShader.h"
#include "video/sources/SourceVideoServerHvVideo.h"

#include <OGRE/OgreDataStream.h>
#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreImage.h>
#include <OGRE/OgreTextureManager.h>

namespace video
{

namespace
{
    const juce::WildcardFileFilter& shaderFiles()
    {
        static const juce::WildcardFileFilter filter ("*.glsl;", {}, "Live Files");
        return filter;
    }

    const juce::WildcardFileFilter& pictureFiles()
    {
        static const juce::WildcardFileFilter filter ("*.jpg;*.jpeg;*.png;*.gif;", {}, "Image Files");
        return filter;
    }

    constexpr double kShortClipMs = 40.0;
    constexpr double kFallbackPositionMs = 2000.0;
    constexpr int kMaxOutputHeight = 1080;
    constexpr double kShaderTimeRangeMs = 2280000.0;
} // namespace

const char* const ImageExtractor::allowedDemuxers = SourceVideoServerHvVideo::allowedDemuxers;

// The wrapper is bound by reference, so AvWrapper's instance must exist before an extractor is
// made.
ImageExtractor::ImageExtractor() : wrapper (*AvWrapper::getInstance()) {}

ImageExtractor::~ImageExtractor()
{
    closeVideo();
}

bool ImageExtractor::isShaderFile (const juce::File& file)
{
    return shaderFiles().isFileSuitable (file);
}

bool ImageExtractor::isPictureFile (const juce::File& file)
{
    return pictureFiles().isFileSuitable (file);
}

juce::Image ImageExtractor::extractPath (const juce::String& path, double positionMs, double fraction)
{
    if (path.startsWithIgnoreCase (SourceCamera::kPathPrefix))
        return askRenderThread (path, fraction);
    // juce::File expects an absolute path, so a relative one gives the null image before a File is
    // built from it.
    if (!juce::File::isAbsolutePath (path))
        return {};
    return extract (juce::File (path), positionMs, fraction);
}

juce::Image ImageExtractor::askRenderThread (const juce::String& path, double fraction)
{
    // Cleared first, so that the time of an earlier video frame is not reported for a picture that
    // has none.
    decodedTimeMs = -1.0;
    auto* core = Core::getCurrent();
    // A render core that does not run would leave the caller waiting for nothing.
    if (core == nullptr || !core->isInFrameLoop())
        return {};
    ArtworkRequest::Ptr request (new ArtworkRequest (path, fraction));
    if (path.startsWithIgnoreCase (SourceCamera::kPathPrefix))
    {
        // The camera is opened on the calling thread, so a device that does not open returns at
        // once, before a message is posted or waited for.
        auto camera = std::make_unique<SourceCamera>();
        camera->keepPrivate();
        if (!camera->openPath (path, false))
            return {};
        request->setCamera (std::move (camera));
    }
    // The message holds the request as well: it lives until both sides let go of it.
    ControlMessage message (80, MessageId::ExtractImage, path, fraction, juce::var (request.get()));
    // Attached before posting, since the message may be handled as soon as it is queued.
    message.setWaitEvent (&request->getEvent());
    core->postMessage (message);
    return request->await (kRenderWaitMs);
}

juce::MemoryBlock ImageExtractor::encodeTexture (const juce::String& textureName, bool flip)
{
    try
    {
        auto texture = Ogre::TextureManager::getSingleton().getByName (textureName.toStdString());
        if (!texture)
            return {};
        // The texture is read back at its own size into RGBA bytes, whatever its own pixel format;
        // an Ogre exception on the way is logged and becomes an empty block.
        Ogre::Image image (Ogre::PF_BYTE_RGBA, texture->getWidth(), texture->getHeight());
        texture->getBuffer (0, 0)->blitToMemory (image.getPixelBox());
        if (flip)
            image.flipAroundX();
        auto encoded = image.encode ("png");
        juce::MemoryBlock bytes (encoded->size());
        encoded->read (bytes.getData(), bytes.getSize());
        return bytes;
    }
    catch (const Ogre::Exception& e)
    {
        juce::Logger::writeToLog ("video::ImageExtractor: " + textureName +
                                  " cannot be read: " + e.getDescription());
        return {};
    }
}

juce::MemoryBlock ImageExtractor::renderShaderArtwork (const juce::String& path, double fraction)
{
    SourceShader shader;
    shader.setWatchFile (false);
    shader.load (path);
    // A fraction of 0.1 draws the shader as it looks at 228,000 ms.
    shader.setPlayTime (fraction * kShaderTimeRangeMs);
    shader.update (true);
    if (!shader.canDraw())
        return {};
    // Shader pictures have row 0 at the bottom.
    return encodeTexture (shader.getTextureName(), true);
}

juce::MemoryBlock ImageExtractor::grabCameraArtwork (SourceCamera* camera, const juce::String& path,
                                                     const std::atomic<bool>& abandoned)
{
    if (camera == nullptr || !camera->load (path))
        return {};
    bool delivered = false;
    // Waits in slices of 100 ms, at most 50 of them, so that a caller who gave up is noticed
    // between slices and not after the full five seconds.
    for (int waited = 0; !delivered && waited < kCameraWaitMs && !abandoned.load(); waited += 100)
        delivered = camera->waitForCopiedFrame (100);
    if (!delivered)
        return {};
    return encodeTexture (camera->getTextureName(), false);
}

juce::Image ImageExtractor::extract (const juce::File& file, double positionMs, double fraction)
{
    decodedTimeMs = -1.0;

    if (isShaderFile (file))
        return askRenderThread (file.getFullPathName(), fraction);

    if (isPictureFile (file))
        return juce::ImageFileFormat::loadFrom (file);

    // Emptied so that a failed attempt returns the null image and not an earlier picture.
    image = {};

    if (openVideo (file))
    {
        auto position = positionMs;

        // An explicit position of 0 or more is kept. Otherwise a 60,000 ms video gives 30,000 for
        // a fraction of 0.5 and 6,000 for no fraction. An unknown length, or a fraction of 0,
        // comes to 0 and so falls back to 2,000 ms.
        if (position < 0.0)
        {
            position = (fraction >= 0.0 ? fraction : defaultFraction) * durationMs;

            if (position <= 0.0)
                position = kFallbackPositionMs;
        }

        // A clip of at most 40 ms has one picture worth taking: its first. An unknown length (0) is no
        // short clip: its picture is taken at the position found above.
        decodeAt (durationMs > 0.0 && durationMs <= kShortClipMs ? 0.0 : position);
    }

    // Needed after a failed opening too: several failure returns in openVideo leave the input and
    // decoder context for this call to release.
    closeVideo();
    // The copy shares no pixels with the member, so the caller's picture is independent of this
    // object.
    return image.createCopy();
}

bool ImageExtractor::openVideo (const juce::File& file)
{
    auto* format = input.open (file.getFullPathName(), allowedDemuxers);

    if (format == nullptr || wrapper.avformat_find_stream_info (format) < 0)
        return false;

    // The first stream of each kind wins: audio, video, video gives audio 0 and video 1.
    for (unsigned int i = 0; i < format->nb_streams; ++i)
    {
        auto* stream = format->streams[i];
        const auto type = stream->codecpar->codec_type;

        if (type == AVMEDIA_TYPE_VIDEO && videoStreamIndex < 0)
            videoStreamIndex = static_cast<int> (i);
        else if (type == AVMEDIA_TYPE_AUDIO && audioStreamIndex < 0)
            audioStreamIndex = static_cast<int> (i);

        // Discarded streams yield no packets, though the audio stream's duration is still read
        // below. A second video stream is not discarded, which is why decodeNext compares stream
        // indices.
        if (type != AVMEDIA_TYPE_VIDEO)
            stream->discard = AVDISCARD_ALL;
    }

    if (videoStreamIndex < 0)
        return false;

    // FFmpeg counts the duration in units of 1/AV_TIME_BASE s, so 12,500,000 becomes 12,500 ms; 0
    // stands for an unknown length.
    durationMs = format->duration != AV_NOPTS_VALUE && format->duration > 0
                     ? static_cast<double> (format->duration) * 1000.0 / AV_TIME_BASE
                     : 0.0;

    if (audioStreamIndex >= 0)
    {
        const auto* audio = format->streams[audioStreamIndex];

        if (audio->duration != AV_NOPTS_VALUE && audio->duration > 0)
        {
            const auto audioMs = av_q2d (audio->time_base) * static_cast<double> (audio->duration) * 1000.0;

            // The audio length replaces the container's when they differ by more than a second:
            // with 12,500 ms in the container, 10,000 ms of audio wins but 12,000 ms does not. It
            // also fills in an unknown length if it exceeds one second.
            if (audioMs > 0.0 && std::abs (audioMs - durationMs) > 1000.0)
                durationMs = audioMs;
        }
    }

    const auto* parameters = format->streams[videoStreamIndex]->codecpar;
    decoder = wrapper.avcodec_find_decoder (parameters->codec_id);

    if (decoder == nullptr)
        return false;

    decoderContext = wrapper.avcodec_alloc_context3 (decoder);

    if (decoderContext == nullptr || wrapper.avcodec_parameters_to_context (decoderContext, parameters) < 0)
        return false;

    const auto codedWidth = decoderContext->coded_width, codedHeight = decoderContext->coded_height;
    const auto shownWidth = decoderContext->width, shownHeight = decoderContext->height;

    // Coded sizes can include padding up to whole blocks, so the smaller value is taken on each
    // axis: 1920 x 1088 coded and 1920 x 1080 shown gives 1920 x 1080. If only one pair is usable,
    // that pair counts.
    if (codedWidth > 0 && codedHeight > 0 && shownWidth > 0 && shownHeight > 0)
    {
        sourceWidth = juce::jmin (codedWidth, shownWidth);
        sourceHeight = juce::jmin (codedHeight, shownHeight);
    }
    else if (codedWidth > 0 && codedHeight > 0)
    {
        sourceWidth = codedWidth;
        sourceHeight = codedHeight;
    }
    else
    {
        sourceWidth = shownWidth;
        sourceHeight = shownHeight;
    }

    if (sourceWidth <= 0 || sourceHeight <= 0 || wrapper.avcodec_open2 (decoderContext, decoder, nullptr) < 0)
    {
        closeVideo();
        return false;
    }

    return true;
}

// Can be called repeatedly, as extract and the destructor do: the FFmpeg free functions given an
// address null the pointer themselves, while the scaler is passed by value and is nulled by hand.
// The duration, times and image stay, so the getters still answer afterwards.
void ImageExtractor::closeVideo()
{
    if (scaler != nullptr)
        wrapper.sws_freeContext (scaler);

    scaler = nullptr;
    convertedBuffer.clear();
    wrapper.av_frame_free (&decodedFrame);
    wrapper.av_frame_free (&scratchFrame);
    wrapper.av_frame_free (&convertedFrame);
    wrapper.av_packet_free (&packet);

    if (decoderContext != nullptr)
        wrapper.avcodec_free_context (&decoderContext);

    input.close();
    videoStreamIndex = audioStreamIndex = -1;
}

void ImageExtractor::decodeAt (double positionMs)
{
    outputWidth = sourceWidth;
    outputHeight = sourceHeight;

    // Only the height is limited, and the width follows, cut to a whole number: 3840 x 2160
    // becomes 1920 x 1080, and 1080 x 1920 becomes 607 x 1080.
    if (sourceHeight > kMaxOutputHeight)
    {
        outputWidth = static_cast<int> (static_cast<double> (sourceWidth) / sourceHeight * kMaxOutputHeight);
        outputHeight = kMaxOutputHeight;
    }

    decodedFrame = wrapper.av_frame_alloc();
    scratchFrame = wrapper.av_frame_alloc();
    convertedFrame = wrapper.av_frame_alloc();
    packet = wrapper.av_packet_alloc();
    // Alignment 1 means rows without padding, exactly width * 4 bytes, which copyIntoImage insists
    // on.
    const auto bytes = wrapper.av_image_get_buffer_size (AV_PIX_FMT_BGRA, outputWidth, outputHeight, 1);

    if (decodedFrame == nullptr || scratchFrame == nullptr || convertedFrame == nullptr ||
        packet == nullptr || bytes <= 0)
        return;

    // Room after the picture for what the scaler writes past its last row.
    convertedBuffer.assign (static_cast<size_t> (bytes) + scalerSpareBytes, 0);

    // convertedFrame merely points into convertedBuffer from here on, so the vector must not be
    // resized until the picture has been copied out.
    if (wrapper.av_image_fill_arrays (convertedFrame->data, convertedFrame->linesize, convertedBuffer.data(),
                                      AV_PIX_FMT_BGRA, outputWidth, outputHeight, 1) < 0)
        return;

    if (seekAndDecode (positionMs) < 0)
        return;

    // The frame is converted from its own size and format, which may differ from the stream's.
    scaler = wrapper.sws_getCachedContext (scaler, decodedFrame->width, decodedFrame->height,
                                           static_cast<AVPixelFormat> (decodedFrame->format), outputWidth,
                                           outputHeight, AV_PIX_FMT_BGRA, SWS_BILINEAR);

    // copyIntoImage allocates the image before its checks, so a failure has to empty it again.
    if (scaler == nullptr ||
        wrapper.sws_scale (scaler, decodedFrame->data, decodedFrame->linesize, 0, decodedFrame->height,
                           convertedFrame->data, convertedFrame->linesize) <= 0 ||
        !copyIntoImage())
        image = {};
}

// Times come from the packet's decoding timestamp less one tick, not from pts: 3001 in a 1/90000
// time base gives 3000 ticks, or about 33.3 ms. A missing or non-positive timestamp gives 0, so
// with a positive time base the result is never negative.
double ImageExtractor::frameTimeMs (const AVFrame& frame) const
{
    const auto* stream = input.get()->streams[videoStreamIndex];
    const auto dts = frame.pkt_dts != AV_NOPTS_VALUE && frame.pkt_dts > 0 ? frame.pkt_dts - 1 : 0;
    return av_q2d (stream->time_base) * static_cast<double> (dts) * 1000.0;
}

bool ImageExtractor::receiveFrame()
{
    // A decode error counts as no frame. A failed receive empties the frame it was given, so frames are
    // received into a scratch frame: the last one decoded stays for the end of the stream.
    if (wrapper.avcodec_receive_frame (decoderContext, scratchFrame) != 0)
        return false;

    // av_frame_move_ref overwrites its target without releasing it, so the old picture must be let
    // go first.
    av_frame_unref (decodedFrame);
    av_frame_move_ref (decodedFrame, scratchFrame);
    return true;
}

bool ImageExtractor::decodeNext (bool& endOfStream)
{
    // One packet can yield several frames, so waiting ones are taken before more is read. After
    // the end of the stream this is also how the remaining frames come out, one per call.
    if (receiveFrame())
        return true;

    while (!aborted && !endOfStream)
    {
        const auto read = wrapper.av_read_frame (input.get(), packet);

        if (read < 0)
        {
            // The decoder gives what it still holds once it is told the stream ended.
            endOfStream = true;
            wrapper.avcodec_send_packet (decoderContext, nullptr);
            return receiveFrame();
        }

        const auto isVideo = packet->stream_index == videoStreamIndex;

        // A corrupt packet is dropped and reading goes on, so local damage does not end the
        // search.
        if (isVideo && wrapper.avcodec_send_packet (decoderContext, packet) == AVERROR_INVALIDDATA)
        {
            wrapper.av_packet_unref (packet);
            continue;
        }

        // The decoder keeps its own reference to what it needs; the packet must be released before
        // av_read_frame fills it again.
        wrapper.av_packet_unref (packet);

        if (isVideo && receiveFrame())
            return true;
    }

    return false;
}

// Works in two passes: the first decodes one frame from the start to learn where the video's times
// begin, the second seeks to a key frame before the target and decodes forward to it. Success
// leaves the picture in decodedFrame and returns a positive number; -1 means no frame. decodeAt
// looks only at the sign.
int64_t ImageExtractor::seekAndDecode (double targetMs)
{
    auto* format = input.get();
    const auto* stream = format->streams[videoStreamIndex];

    // The stream timestamp of the target, computed without the integer division that would round a time
    // base such as 1001/30000 away.
    const auto timestamp =
        static_cast<int64_t> (targetMs * stream->time_base.den / (1000.0 * stream->time_base.num));

    if (wrapper.av_seek_frame (format, videoStreamIndex, 0, AVSEEK_FLAG_BACKWARD) < 0 &&
        (stream->start_time == AV_NOPTS_VALUE ||
         wrapper.av_seek_frame (format, videoStreamIndex, stream->start_time, AVSEEK_FLAG_BACKWARD) < 0))
        return -1;

    bool endOfStream = false;

    if (decodeNext (endOfStream))
        firstFrameTimeMs = frameTimeMs (*decodedFrame);

    // Positions count from the first frame: if that is timed at 500 ms, a request for 2,000 looks
    // for 2,500. The seek below uses the unshifted timestamp and decoding covers the difference.
    targetMs += firstFrameTimeMs;

    if (wrapper.av_seek_frame (format, videoStreamIndex, timestamp, AVSEEK_FLAG_BACKWARD) < 0)
        return -1;

    // Drops frames held from the first pass and takes the decoder out of its end-of-stream state,
    // in which it would accept no more packets.
    wrapper.avcodec_flush_buffers (decoderContext);
    wrapper.av_packet_unref (packet);
    endOfStream = false;
    lastFrameTimeMs = -1.0;

    while (!aborted && decodeNext (endOfStream))
    {
        const auto time = frameTimeMs (*decodedFrame);
        lastFrameTimeMs = time;

        // The first frame at or after the target answers: among frames at 1,960, 2,000 and 2,040
        // ms, a target of 1,970 takes the one at 2,000.
        if (targetMs <= time)
        {
            decodedTimeMs = time;
            const auto pts = decodedFrame->pts, dts = decodedFrame->pkt_dts;

            if (pts != AV_NOPTS_VALUE && pts > 0)
                return pts;

            return dts != AV_NOPTS_VALUE && dts > 0 && pts != AV_NOPTS_VALUE ? dts : 1;
        }
    }

    // Past the end: the last frame answers when the target lies less than 5 % after it.
    if (lastFrameTimeMs >= 0.0 && targetMs > 0.0)
    {
        // The gap is measured against the target: with the last frame at 9,800 ms, a target of
        // 10,000 is 2 % past and accepted, while a last frame at 9,000 is 10 % short and refused.
        const auto pastPercent = (targetMs - lastFrameTimeMs) / targetMs * 100.0;

        if (pastPercent > 0.0 && pastPercent < kLastFrameTolerancePercent)
        {
            decodedTimeMs = lastFrameTimeMs;
            const auto pts = decodedFrame->pts;
            return pts != AV_NOPTS_VALUE && pts > 0 ? pts : 1;
        }
    }

    return -1;
}

bool ImageExtractor::copyIntoImage()
{
    image = juce::Image (juce::Image::ARGB, outputWidth, outputHeight, true);

    if (image.getWidth() != outputWidth || image.getHeight() != outputHeight ||
        convertedFrame->linesize[0] != outputWidth * 4)
        return false;

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < outputHeight; ++y)
    {
        const auto* row = convertedFrame->data[0] + static_cast<ptrdiff_t> (y) * convertedFrame->linesize[0];

        for (int x = 0; x < outputWidth; ++x)
        {
            // The scaler wrote B, G, R, A but juce::Colour takes red, green, blue, alpha, hence
            // the order 2, 1, 0, 3. setPixelColour also premultiplies by alpha, as JUCE's ARGB
            // images require.
            const auto* bgra = row + x * 4;
            pixels.setPixelColour (x, y, juce::Colour (bgra[2], bgra[1], bgra[0], bgra[3]));
        }
    }

    return true;
}

} // namespace video
