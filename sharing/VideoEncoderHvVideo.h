#pragma once

#include "video/core/AvWrapper.h"

#include <juce_core/juce_core.h>

namespace transcode
{

/** Encodes frames of 32-bit ARGB pixels (stored blue, green, red, alpha) into a movie file with FFmpeg,
    in the default video codec of the container the file's name picks (VP9 for WebM), time stamps in
    milliseconds. Codecs open and close through the FFmpeg wrapper's locks; the contexts are this object's
    own. One movie per open and close, on the calling thread. */
class VideoEncoderHvVideo
{
public:
    VideoEncoderHvVideo();
    virtual ~VideoEncoderHvVideo();

    /** Creates the file and writes its header; false (with a line on standard error) when the container,
        codec or file cannot be had. */
    virtual bool open (const juce::String& path, int width, int height);
    /** Drains the encoder, writes the trailer and closes the file; false when nothing was open or the
        file could not be completed. */
    virtual bool close();
    /** Scales one frame into the codec's picture and encodes it at the time; a time not after the last
        frame's is moved to 1 ms after it, as the container needs rising time stamps. */
    virtual bool encodeFrame (const juce::uint8* pixels, int width, int height, juce::int64 ptsMs,
                              int frameNumber);

    /** The size the codec encodes at: the requested size, each odd dimension one larger. */
    int getEncodedWidth() const noexcept { return codecContext != nullptr ? codecContext->width : 0; }
    int getEncodedHeight() const noexcept { return codecContext != nullptr ? codecContext->height : 0; }

private:
    AVStream* addVideoStream (AVFormatContext* context, AVCodecID codecId, int width, int height);
    bool openCodec();
    AVFrame* allocPicture (AVPixelFormat format, int width, int height);
    bool scaleToPicture (const juce::uint8* pixels, int width, int height);
    bool writePackets();
    bool closeCodec();
    void release();

    video::AvWrapper& wrapper;
    const AVOutputFormat* outputFormat = nullptr;
    AVFormatContext* formatContext = nullptr;
    AVStream* videoStream = nullptr;
    AVCodecContext* codecContext = nullptr;
    const AVCodec* codec = nullptr;
    AVFrame* picture = nullptr;
    uint8_t* pictureBuffer = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    juce::int64 startTime = 0;
    juce::int64 lastPts = -1;
    int lastFrameNumber = 0;
    bool fileOpen = false, headerWritten = false;

    JUCE_DECLARE_NON_COPYABLE (VideoEncoderHvVideo)
};

} // namespace transcode
