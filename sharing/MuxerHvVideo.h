#pragma once

#include "sharing/Muxer.h"
#include "video/core/AvWrapper.h"

namespace transcode
{

/** Joins a video file and an audio file with FFmpeg by copying the coded packets of both, without
    re-encoding, into a file of the video's container that then takes the video's place. A WebM video gets
    its sound converted to Ogg Vorbis first. Container set-up goes through the FFmpeg wrapper's locks; the
    copy loop works on contexts only this object uses. One mux per object, on the calling thread. */
class MuxerHvVideo : public Muxer
{
public:
    /** A muxer reporting to the owner. */
    explicit MuxerHvVideo (MuxerOwner* owner);
    /** A muxer of the two files, without an owner. */
    MuxerHvVideo (const juce::File& audioFile, const juce::File& videoFile);
    ~MuxerHvVideo() override;

    /** Makes the Ogg pre-mix when a WebM video needs one, joins, removes the pre-mix. */
    void mux (const juce::File& audioFile, const juce::File& videoFile) override;

    /** Joins the stored files into the muxed file and, on success, puts it in the video's place. */
    bool muxFiles();

    /** Copies the first video stream of input 0 and the first audio stream of input 1 into the output of
        the format (a short name, else guessed from the output's name). True when the output was written
        whole; on false no output is left. */
    bool remux (const juce::String* inputPaths, int count, const juce::String& outputPath,
                const juce::String& formatName);

    /** The audio file's container duration in milliseconds when its first stream is audio, else 0. */
    juce::int64 getAudioDurationMs();

    /** The video packets the last remux wrote. */
    juce::int64 getVideoPacketsWritten() const noexcept { return videoPacketsWritten; }

private:
    bool openInputsAndOutput (const juce::String* inputPaths, int count, const juce::String& outputPath,
                              const juce::String& formatName);
    bool copyPackets();
    bool shouldStop (bool& readAudio) const;
    bool copyOnePacket (bool audio, double& progress);
    bool closeOutput (int count);
    void reset();

    video::AvWrapper& wrapper;
    AVFormatContext* inputs[2] = {nullptr, nullptr}; // video, audio
    AVPacket* packet = nullptr;
    const AVOutputFormat* outputFormat = nullptr;
    AVFormatContext* outputContext = nullptr;
    AVStream* audioOutStream = nullptr;
    AVStream* videoOutStream = nullptr;
    juce::int64 audioPosition = 0, videoPosition = 0;
    int audioInput = -1, videoInput = -1;
    int audioStreamIndex = -1, videoStreamIndex = -1;
    int videoReadResult = 0, audioReadResult = 0;
    juce::int64 audioBytes = 0, videoBytes = 0;
    juce::int64 audioDurationSeconds = 0;
    juce::int64 videoPacketsWritten = 0;
    bool outputOpen = false, writeFailed = false;
    juce::String audioFile, videoFile;

    JUCE_DECLARE_NON_COPYABLE (MuxerHvVideo)
};

} // namespace transcode
