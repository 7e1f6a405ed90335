#pragma once

#include "video/core/AvWrapper.h"
#include "video/sources/MediaFileInput.h"

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <vector>

namespace video
{

class SourceCamera;

/** Makes one still picture of a media file: a video's frame at a position (decoded with FFmpeg here, on
    the caller's thread), or a picture file as it is. Made for one request, used once and deleted. Videos
    larger than 1080 lines come down to 1080 at their aspect. The caller's thread. */
class ImageExtractor
{
public:
    /** The share of the duration used when neither a position nor a fraction is given. */
    static constexpr double defaultFraction = 0.1;

    /** The share past the last frame within which that frame still answers. */
    static constexpr double kLastFrameTolerancePercent = 5.0;

    /** The demuxers a video may be opened with. */
    static const char* const allowedDemuxers;

    ImageExtractor();
    virtual ~ImageExtractor();

    /** How long the caller waits for the render thread's picture, in ms. */
    static constexpr int kRenderWaitMs = 60000;

    /** How long the render thread waits for a camera's first frame, in ms. */
    static constexpr int kCameraWaitMs = 5000;

    /** The picture of the file at positionMs (or at the fraction of its duration, or at a tenth of it when
        both are negative); the null image when nothing could be made. A shader file's frame at the
        fraction of its time range comes from the render thread (the null image at once without a running
        render core). */
    juce::Image extract (const juce::File& file, double positionMs = -1.0, double fraction = -1.0);

    /** As extract, for a path that may also be a camera ("device://" + its number), whose first frame the
        render thread takes. */
    juce::Image extractPath (const juce::String& path, double positionMs = -1.0, double fraction = -1.0);

    /** The shader file's frame at fraction x 2,280,000 ms, upright, as PNG bytes; empty when it cannot be
        drawn. Render thread. */
    static juce::MemoryBlock renderShaderArtwork (const juce::String& path, double fraction);

    /** The camera's first frame as PNG bytes, waiting at most kCameraWaitMs (less once the caller gave
        up); empty without a camera or a frame. Render thread. */
    static juce::MemoryBlock grabCameraArtwork (SourceCamera* camera, const juce::String& path,
                                                const std::atomic<bool>& abandoned);

    /** The texture's first surface as PNG bytes, turned upside down when asked; empty without such a
        texture. Render thread. */
    static juce::MemoryBlock encodeTexture (const juce::String& textureName, bool flip);

    /** The time (ms) of the frame the last video extraction returned, -1 without one. */
    double getDecodedTimeMs() const noexcept { return decodedTimeMs; }

    /** The length of the last opened video, in ms. */
    double getDurationMs() const noexcept { return durationMs; }

    /** True for files of the shader ("*.glsl") and picture ("*.jpg;*.jpeg;*.png;*.gif") classes. */
    static bool isShaderFile (const juce::File& file);
    static bool isPictureFile (const juce::File& file);

private:
    juce::Image askRenderThread (const juce::String& path, double fraction);
    bool openVideo (const juce::File& file);
    void closeVideo();
    void decodeAt (double positionMs);
    int64_t seekAndDecode (double targetMs);
    bool decodeNext (bool& endOfStream);
    bool receiveFrame();
    double frameTimeMs (const AVFrame& frame) const;
    bool copyIntoImage();

    AvWrapper& wrapper;
    MediaFileInput input;
    AVCodecContext* decoderContext = nullptr;
    const AVCodec* decoder = nullptr;
    AVFrame* decodedFrame = nullptr;
    AVFrame* scratchFrame = nullptr;
    AVFrame* convertedFrame = nullptr;
    AVPacket* packet = nullptr;
    bool aborted = false;
    int outputWidth = 0, outputHeight = 0;
    int sourceWidth = 0, sourceHeight = 0;
    SwsContext* scaler = nullptr;
    std::vector<uint8_t> convertedBuffer;
    int videoStreamIndex = -1, audioStreamIndex = -1;
    double firstFrameTimeMs = 0.0;
    double durationMs = 0.0;
    double lastFrameTimeMs = -1.0;
    double decodedTimeMs = -1.0;
    juce::Image image;

    JUCE_DECLARE_NON_COPYABLE (ImageExtractor)
};

} // namespace video
