#pragma once

#include "video/core/AvWrapper.h"
#include "video/recording/RecordMuxer.h"

namespace video
{

/** Joins by remuxing with FFmpeg: the video's first stream and the audio take's first stream are copied,
    packet by packet in time order, into a new file of the video's container (WebM video and Ogg Vorbis
    audio go into WebM unchanged). Runs on the thread that finishes the take. */
class RecordMuxerHvVideo : public RecordMuxer
{
public:
    explicit RecordMuxerHvVideo (Host& host);
    ~RecordMuxerHvVideo() override;

    void mux (const juce::File& audioFile, const juce::File& videoFile) override;

private:
    bool openRemux (const juce::File& audioFile, const juce::File& videoFile, const juce::File& joined);
    bool copyPackets();
    void notify (double progress);
    void closeAll();

    Host& host;
    AvWrapper& wrapper;
    AVFormatContext* output = nullptr;
    AVFormatContext* inputs[2] = {nullptr, nullptr}; // video, audio
    int audioInput = -1, videoInput = -1;
    AVStream* audioStream = nullptr;
    AVStream* videoStream = nullptr;
    AVPacket* packet = nullptr;
    std::int64_t lastAudioPts = 0, lastVideoPts = 0;
    int audioSeconds = 0;
    double notified = -1.0;
    bool fileOpen = false;

    JUCE_LEAK_DETECTOR (RecordMuxerHvVideo)
};

} // namespace video
