#pragma once

#include "video/core/AvWrapper.h"
#include "video/recording/RecorderEncoder.h"

namespace video
{

/** The FFmpeg encoder: picks the codec the file's container prefers (VP9 for ".webm"), encodes YUV 4:2:0 at
    a millisecond time base and is fed from the recorder's own thread. Its messages go to standard error. */
class RecorderEncoderHvVideo : public RecorderEncoder
{
public:
    RecorderEncoderHvVideo();
    ~RecorderEncoderHvVideo() override;

    /** Render thread. */
    bool open (const juce::String& path, int width, int height) override;

    /** Drains the encoder of the frames it still holds, then writes the trailer and closes the file. */
    bool close() override;

    std::int64_t currentTimestamp() const override;
    std::int64_t timestampAt (double elapsedMs) const override;
    double duration() const override;
    bool encodeFrame (const Ogre::PixelBox& frame, std::int64_t timestamp, int index) override;

    /** The codec's frame size (the requested size, aligned and made even). */
    int getCodecWidth() const noexcept { return codec != nullptr ? codec->width : 0; }
    int getCodecHeight() const noexcept { return codec != nullptr ? codec->height : 0; }
    const AVCodecContext* getCodecContext() const noexcept { return codec; }

private:
    bool addVideoStream (AVCodecID codecId, int width, int height);
    bool openCodec();
    bool writePackets(); // every packet the encoder has ready
    void freeAll();
    double durationFrom (std::int64_t pts) const;

    AvWrapper& wrapper;
    const AVOutputFormat* outputFormat = nullptr;
    AVFormatContext* formatContext = nullptr;
    AVStream* stream = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* picture = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    int scalerWidth = 0, scalerHeight = 0;
    juce::Time startTime;
    std::int64_t lastPts = 0;
    double durationMs = 0.0;
    int lastIndex = 0;
    bool fileOpen = false;

    JUCE_LEAK_DETECTOR (RecorderEncoderHvVideo)
};

} // namespace video
