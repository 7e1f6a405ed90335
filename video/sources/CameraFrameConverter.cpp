/*
 * Turns captured frames, raw or JPEG, into ARGB images of the same size. convert creates the image
 * and convertInto checks frame and target against each other; raw frames get their planes laid out
 * there, JPEG frames pass through decodeJpeg, and both end in scale for the colour conversion. The
 * scaler, the decoder and the scratch buffer are kept from frame to frame, so calls on one
 * converter must not overlap. A refused frame gives false, or a null image from convert.
 */
#include "video/sources/CameraFrameConverter.h"

#include "video/sources/ScalerImage.h"

// The FFmpeg headers are plain C; without this the linker would look for C++-mangled names.
extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <limits>

namespace video
{

namespace
{
    /** Bytes of one row of the first plane without padding. */
    int packedRowBytes (CapturePixelFormat format, int width)
    {
        switch (format)
        {
        case CapturePixelFormat::yuyv:
            // Two neighbouring pixels share their colour samples in 4 bytes, so an odd width is
            // rounded up to a whole pair: 5 pixels take 6 * 2 = 12 bytes.
            return ((width + 1) & ~1) * 2;
        case CapturePixelFormat::rgb24:
        case CapturePixelFormat::bgr24:
            return width * 3;
        case CapturePixelFormat::nv12:
            // The brightness plane only, one byte per pixel; requiredBytes adds the colour plane.
            return width;
        case CapturePixelFormat::mjpeg:
            break;
        }
        return 0;
    }

    /** Bytes the raw formats need, given the stride of their first plane. */
    std::size_t requiredBytes (CapturePixelFormat format, int width, int height, int stride)
    {
        // The height must be at least 1, which convertInto checks first: rows - 1 is unsigned and
        // would wrap at 0.
        const auto rows = (std::size_t)height;
        switch (format)
        {
        case CapturePixelFormat::yuyv:
        case CapturePixelFormat::rgb24:
        case CapturePixelFormat::bgr24:
            // The last row may come without its padding. For YUYV at 640 x 480 with a stride of
            // 1300 that is 1300 * 479 + 1280 = 623980 bytes.
            return (std::size_t)stride * (rows - 1) + (std::size_t)packedRowBytes (format, width);
        case CapturePixelFormat::nv12:
            // The colour plane has half the rows, rounded up, at the same stride, and its last row
            // may lack padding. Width 5, height 3 and stride 8 need 24 + 8 * 1 + 6 = 38 bytes.
            return (std::size_t)stride * rows + (std::size_t)stride * ((rows + 1) / 2 - 1) +
                   (std::size_t) ((width + 1) & ~1);
        case CapturePixelFormat::mjpeg:
            break;
        }
        return 0;
    }
    /** JPEG pictures decode to the full-range "J" formats, which the scaler turns into the plain ones with
        a range flag of its own at every context look-up, making it rebuild its context on each frame. We do
        that mapping once here and give it the range ourselves. */
    AVPixelFormat withoutFullRangeAlias (int format, bool& fullRange)
    {
        fullRange = true;
        switch ((AVPixelFormat)format)
        {
        case AV_PIX_FMT_YUVJ420P:
            return AV_PIX_FMT_YUV420P;
        case AV_PIX_FMT_YUVJ422P:
            return AV_PIX_FMT_YUV422P;
        case AV_PIX_FMT_YUVJ444P:
            return AV_PIX_FMT_YUV444P;
        case AV_PIX_FMT_YUVJ440P:
            return AV_PIX_FMT_YUV440P;
        case AV_PIX_FMT_YUVJ411P:
            return AV_PIX_FMT_YUV411P;
        default:
            break;
        }
        fullRange = false;
        return (AVPixelFormat)format;
    }
} // namespace

CameraFrameConverter::CameraFrameConverter() = default;

CameraFrameConverter::~CameraFrameConverter()
{
    // These calls accept null, so a converter that never met a JPEG needs no checks here.
    sws_freeContext (scaler);
    avcodec_free_context (&jpegDecoder);
    av_frame_free (&decoded);
    av_packet_free (&packet);
}

juce::Image CameraFrameConverter::convert (const CaptureFrame& frame)
{
    // convertInto tests the size again, but the image is allocated before that, so a bad size has
    // to be stopped here.
    if (frame.width <= 0 || frame.height <= 0 || frame.width > maxDimension || frame.height > maxDimension)
        return {};
    auto image = makeScalerImage (frame.width, frame.height);
    if (!convertInto (frame, image))
        return {};
    return image;
}

bool CameraFrameConverter::convertInto (const CaptureFrame& frame, juce::Image& image)
{
    // The target must match the frame exactly, because scale writes rows of the frame's width and
    // height into it.
    if (frame.data == nullptr || frame.width <= 0 || frame.height <= 0 || frame.width > maxDimension ||
        frame.height > maxDimension || !image.isValid() || image.getFormat() != juce::Image::ARGB ||
        image.getWidth() != frame.width || image.getHeight() != frame.height)
        return false;

    if (frame.format == CapturePixelFormat::mjpeg)
        return decodeJpeg (frame, image);

    const int packed = packedRowBytes (frame.format, frame.width);
    // A line length of 0 or less is taken to mean rows without padding.
    const int stride = frame.bytesPerLine > 0 ? frame.bytesPerLine : packed;
    // A shorter stride or buffer would let the scaler read beyond the frame's data.
    if (stride < packed || frame.size < requiredBytes (frame.format, frame.width, frame.height, stride))
        return false;

    const std::uint8_t* planes[4] = {frame.data, nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    int sourceFormat = AV_PIX_FMT_YUYV422;
    switch (frame.format)
    {
    case CapturePixelFormat::yuyv:
        sourceFormat = AV_PIX_FMT_YUYV422;
        break;
    case CapturePixelFormat::rgb24:
        sourceFormat = AV_PIX_FMT_RGB24;
        break;
    case CapturePixelFormat::bgr24:
        sourceFormat = AV_PIX_FMT_BGR24;
        break;
    case CapturePixelFormat::nv12:
        sourceFormat = AV_PIX_FMT_NV12;
        // The colour plane follows all brightness rows, padding included: at stride 640 and height
        // 480 it starts at byte 307200.
        planes[1] = frame.data + (std::size_t)stride * (std::size_t)frame.height;
        strides[1] = stride;
        break;
    case CapturePixelFormat::mjpeg:
        break;
    }
    return scale (sourceFormat, frame.width, frame.height, planes, strides, image);
}

bool CameraFrameConverter::scale (int sourcePixelFormat, int width, int height,
                                  const std::uint8_t* const planes[4], const int strides[4],
                                  juce::Image& image)
{
    // Same size in and out: only the colour conversion runs, with the flags the ffmpeg tool uses by default,
    // so that our frames look as they do there.
    bool fullRange = false;
    const auto format = withoutFullRangeAlias (sourcePixelFormat, fullRange);
    // Returns the same context while size and format stay the same; otherwise it frees the old
    // one, so the member must take the result even when that is null. BGRA is the byte order of
    // JUCE's ARGB pixels on a little-endian machine.
    scaler = sws_getCachedContext (scaler, width, height, format, width, height, AV_PIX_FMT_BGRA, SWS_BICUBIC,
                                   nullptr, nullptr, nullptr);
    if (scaler == nullptr)
        return false;

    int* inverseTable = nullptr;
    int* table = nullptr;
    int sourceRange = 0, destinationRange = 0, brightness = 0, contrast = 0, saturation = 0;
    // The range is set only when it differs, since setting it makes the scaler recompute its
    // tables. A negative answer means this conversion has no such details, and it runs as it is.
    if (sws_getColorspaceDetails (scaler, &inverseTable, &sourceRange, &table, &destinationRange, &brightness,
                                  &contrast, &saturation) >= 0 &&
        sourceRange != (int)fullRange)
        sws_setColorspaceDetails (scaler, inverseTable, fullRange ? 1 : 0, table, destinationRange,
                                  brightness, contrast, saturation);

    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    if (hasScalerSpare (image))
    {
        std::uint8_t* destination[4] = {pixels.data, nullptr, nullptr, nullptr};
        const int destinationStrides[4] = {pixels.lineStride, 0, 0, 0};
        // The scaler returns the number of rows it wrote; fewer than the full height counts as
        // failure.
        return sws_scale (scaler, planes, strides, 0, height, destination, destinationStrides) == height;
    }

    // Another image may end right after its last row, which the scaler can write past: the picture is
    // converted beside it, with room after it, and copied in.
    const auto rowBytes = (std::size_t)width * 4;
    const auto needed = rowBytes * (std::size_t)height + scalerSpareBytes;
    // The buffer only grows, so a steady stream of equal frames allocates once.
    if (spareScratch.size() < needed)
        spareScratch.resize (needed);
    std::uint8_t* destination[4] = {spareScratch.data(), nullptr, nullptr, nullptr};
    const int destinationStrides[4] = {(int)rowBytes, 0, 0, 0};
    if (sws_scale (scaler, planes, strides, 0, height, destination, destinationStrides) != height)
        return false;
    // Copied row by row because the image's rows may be further apart than the packed rows of the
    // scratch buffer.
    for (int y = 0; y < height; ++y)
        std::memcpy (pixels.getLinePointer (y), spareScratch.data() + rowBytes * (std::size_t)y, rowBytes);
    return true;
}

bool CameraFrameConverter::decodeJpeg (const CaptureFrame& frame, juce::Image& image)
{
    // The packet's size is an int, so a larger frame could not be described to the decoder.
    if (frame.size == 0 || frame.size > (std::size_t)std::numeric_limits<int>::max())
        return false;

    // Set up at the first JPEG frame, so raw capture never opens a decoder.
    if (jpegDecoder == nullptr)
    {
        const auto* codec = avcodec_find_decoder (AV_CODEC_ID_MJPEG);
        if (codec == nullptr)
            return false;
        jpegDecoder = avcodec_alloc_context3 (codec);
        decoded = av_frame_alloc();
        packet = av_packet_alloc();
        if (jpegDecoder == nullptr || decoded == nullptr || packet == nullptr ||
            avcodec_open2 (jpegDecoder, codec, nullptr) < 0)
        {
            avcodec_free_context (&jpegDecoder);
            return false;
        }
    }

    // The decoder reads a little past the end of its input: hand it a padded copy.
    if (av_new_packet (packet, (int)frame.size) < 0)
        return false;
    std::memcpy (packet->data, frame.data, frame.size);

    bool converted = false;
    if (avcodec_send_packet (jpegDecoder, packet) >= 0 && avcodec_receive_frame (jpegDecoder, decoded) >= 0)
    {
        // The size here comes from the JPEG data itself, whereas the image was only checked
        // against the size the frame claims. A differing picture is dropped, as scale would write
        // outside the image or leave part of it unfilled.
        if (decoded->width == frame.width && decoded->height == frame.height)
        {
            const std::uint8_t* planes[4] = {decoded->data[0], decoded->data[1], decoded->data[2],
                                             decoded->data[3]};
            converted =
                scale (decoded->format, decoded->width, decoded->height, planes, decoded->linesize, image);
        }
        // The planes point into this frame, so it is released only after scale has read them.
        av_frame_unref (decoded);
    }
    av_packet_unref (packet);
    // Clears whatever a failed picture left in the decoder, so that it cannot affect the next
    // frame.
    if (!converted)
        avcodec_flush_buffers (jpegDecoder);
    return converted;
}

} // namespace video
