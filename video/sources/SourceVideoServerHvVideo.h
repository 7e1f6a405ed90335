#pragma once

#include "video/core/AvWrapper.h"
#include "video/sources/SourceVideoServer.h"

#include <atomic>
#include <memory>

namespace video
{

class MediaFileInput;

/** The FFmpeg decoding server. Files are read through our own I/O over the file alone: FFmpeg may open no
    other file or URL on their behalf, and only the demuxers of the video formats we play (and of MP4/AAC
    audio) may take them. Pictures higher than 1200 lines are scaled down to 1200 lines, and pictures of more
    pixels than 1920 x 1080 then down to that many, so that two fit in a sampler slot's frame memory. */
class SourceVideoServerHvVideo : public SourceVideoServer
{
public:
    /** destinationPixelFormat: the format of the pictures handed to clients (BGRA for the video driver).
        stopper: asked between the steps of opening and decoding; may be null. Silences FFmpeg's log. */
    explicit SourceVideoServerHvVideo (int destinationPixelFormat = AV_PIX_FMT_BGRA,
                                       const StoppableObject* stopper = nullptr);

    /** Takes this server's own seek jobs off the shared seek-job pool, waiting for a running one to return,
        then closes. */
    ~SourceVideoServerHvVideo() override;

    /** Takes this server's own seek jobs off the shared seek-job pool; a running one is asked to stop and
        waited for. Any thread but a seek job's. */
    void removeSeekJobs();

    juce::String getTypeName() const override { return "SourceVideoServerHvVideo"; }
    bool open (const juce::String& path, bool allowHardwareDecoder) override;
    bool reopen (const juce::String& path, bool allowHardwareDecoder) override;
    void close() override;
    juce::String getPath() const override;
    double getDuration() const override { return durationMs; }
    double getFrameRate() const override { return frameRate; }
    int getFrameByteSize() const override { return frameByteSize; }
    double getAspectRatio() const override { return aspectRatio; }
    double getWidth() const override { return width; }
    double getHeight() const override { return height; }
    int getSourcePixelFormat() const override { return sourcePixelFormat; }
    double getSeekPreRoll() const override;
    double getSeekPreRollLong() const override;
    double getKeyFrameTimeBefore (double ms) override;
    bool canSeek() const override { return true; }
    double decodeFrames (SourceVideoClientImageCache* cache, bool reverse, int maxFrames, bool keyFramesOnly,
                         int listIndex, const StoppableObject* stopper) override;
    int seek (bool flag, double ms) override;
    double getStartOffset() const override { return startOffsetMs; }
    bool seekToAndWait (bool reverse, const StoppableObject* stopper, double ms) override;
    void seekToAndWaitAsync (bool reverse, double ms) override;
    void flushPendingSeek() override;
    double getSeekTarget() const override { return seekTargetMs; }
    void setRequestedTime (double ms) override { requestedTimeMs = ms; }
    double getRequestedTime() const override { return requestedTimeMs; }
    double getPosition() const override;

    /** A decoder or reader failure happened since the last open. */
    bool hasError() const noexcept { return errorFlag; }

    int getVideoStreamIndex() const noexcept { return videoStreamIndex; }
    int getAudioStreamIndex() const noexcept { return audioStreamIndex; }

    /** The process-wide pool of two threads that runs every server's seek jobs. */
    static juce::ThreadPool& getSeekJobPool();

    /** The threads of each software decoder whose codec decodes on threads (frame or slice threads);
        kDefaultDecoderThreads until set, 1 decodes on the server's own thread. Opens made afterwards use
        it. Any thread. */
    static void setDecoderThreads (int count) noexcept;
    static int getDecoderThreads() noexcept;

    /** Two threads a server: a pool of eight servers keeps to about the cores of a small machine. */
    static constexpr int kDefaultDecoderThreads = 2;

    /** The demuxers a file may be opened with. */
    static const char* const allowedDemuxers;

private:
    class SourceVideoServerOpener;
    class SeekToAndWaitJob;

    struct DecoderState
    {
        AVFormatContext* formatContext = nullptr;
        AVCodecContext* codecContext = nullptr;
        AVFrame* sourceFrame = nullptr;
        AVFrame* destinationFrame = nullptr;
        SwsContext* scaler = nullptr;
        MediaFileInput* input = nullptr; // owns formatContext
    };

    bool openFile (const juce::String& path, bool allowHardwareDecoder);
    bool readStreamProperties();
    double scanDuration (double fraction);
    bool deliverFrame (SourceVideoClientImageCache* cache, int& count, int maxFrames, bool reverse,
                       int listIndex);
    void freeState (DecoderState& state);
    void resetFields();
    void forgetFile();
    bool shouldStop (const StoppableObject* stopperToAsk) const;
    std::int64_t offsetTicks() const;
    double pictureTime (std::int64_t timestamp) const;
    std::int64_t pictureTimestamp() const;
    std::int64_t seekTimestamp (double ms) const;
    AVStream* videoStream() const;
    void addSeekJob (double ms, bool reverse);

    AvWrapper& wrapper;
    const int destinationPixelFormat;
    const StoppableObject* stopper;

    mutable juce::CriticalSection decoderLock;
    std::atomic<bool> errorFlag{false};
    std::atomic<double> durationMs{0.0}, startOffsetMs{0.0}, firstFrameTimeMs{-2.0};
    std::atomic<int> width{0}, height{0};
    std::atomic<double> aspectRatio{1.0};
    std::atomic<int> sourcePixelFormat{-1};
    std::atomic<double> frameRate{25.0};
    std::unique_ptr<SourceVideoServerOpener> openerJob;
    std::atomic<double> requestedTimeMs{-1.0}, seekTargetMs{-1.0};
    std::atomic<double> pendingSeekTimeMs{0.0};
    std::atomic<bool> pendingSeekReverse{false}, pendingSeek{false};
    juce::String path;

    DecoderState live, handedOver;
    const AVCodec* decoder = nullptr;
    std::atomic<int> frameByteSize{0};
    AVPacket* packet = nullptr;
    std::atomic<int> videoStreamIndex{-1}, audioStreamIndex{-1};
    std::atomic<double> lastFrameTimeMs{-1.0};
    int streamWidth = 0, streamHeight = 0;
    bool pictureWaiting = false; // the picture a seek stopped on, still to be delivered

    JUCE_LEAK_DETECTOR (SourceVideoServerHvVideo)
};

} // namespace video
