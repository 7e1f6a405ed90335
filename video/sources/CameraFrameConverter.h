#pragma once

#include "video/sources/CaptureBackend.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace video
{

/** Turns captured frames into ARGB images (bytes B, G, R, A in memory): raw formats through libswscale,
    MJPEG through libavcodec's decoder first. Keeps its conversion contexts between frames. One thread at
    a time. */
class CameraFrameConverter
{
public:
    CameraFrameConverter();
    ~CameraFrameConverter();
    CameraFrameConverter (const CameraFrameConverter&) = delete;
    CameraFrameConverter& operator= (const CameraFrameConverter&) = delete;

    /** The frame as an ARGB image of its size, or an invalid image when the frame is short, corrupt or of
        an impossible size (nothing past its `size` bytes is read). */
    juce::Image convert (const CaptureFrame& frame);

    /** Converts into `image`, which must be ARGB and of the frame's size; false when the frame is unusable.
        Lets callers reuse one image; one from makeScalerImage is written straight, any other through a
        picture kept here. */
    bool convertInto (const CaptureFrame& frame, juce::Image& image);

    /** The largest width or height a frame may have. */
    static constexpr int maxDimension = 8192;

private:
    bool scale (int sourcePixelFormat, int width, int height, const std::uint8_t* const planes[4],
                const int strides[4], juce::Image& image);
    bool decodeJpeg (const CaptureFrame& frame, juce::Image& image);

    SwsContext* scaler = nullptr;
    AVCodecContext* jpegDecoder = nullptr;
    AVFrame* decoded = nullptr;
    AVPacket* packet = nullptr;
    std::vector<std::uint8_t> spareScratch; // pictures on their way into images without spare bytes
};

} // namespace video
