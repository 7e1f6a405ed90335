#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace ffmpegutils
{

/** "FFMPEG Audio format": reads the audio of compressed sound files and of video files through FFmpeg.
    FFmpeg only ever sees the JUCE stream through our own I/O, never a file name or an address, and only
    the demuxers of the containers this format claims. Read-only. */
class FfmpegAudioFormat : public juce::AudioFormat
{
public:
    /** The format's name, also the name of its readers. */
    static constexpr const char* kFormatName = "FFMPEG Audio format";

    /** The demuxers FFmpeg may use, by FFmpeg's names. */
    static constexpr const char* kContainers =
        "mov,mp4,m4a,3gp,3g2,mj2,aac,mp3,matroska,webm,avi,ogg,flac,wav";

    /** A format claiming ".mp3", ".aac", ".m4a", ".mp4", ".mov", ".avi", ".mkv" and ".webm". Any thread. */
    FfmpegAudioFormat();
    ~FfmpegAudioFormat() override;

    /** 8,000 to 192,000. Any thread. */
    juce::Array<int> getPossibleSampleRates() override;

    /** 16. Any thread. */
    juce::Array<int> getPossibleBitDepths() override;

    /** True. Any thread. */
    bool canDoStereo() override { return true; }

    /** True. Any thread. */
    bool canDoMono() override { return true; }

    /** True. Any thread. */
    bool isCompressed() override { return true; }

    /** A reader of the stream's first audio track, or null when the stream holds no audio FFmpeg can
        decode (the stream then deleted when `deleteStreamIfOpeningFails` is set, else left to the caller).
        Any thread but the audio thread. */
    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream,
                                              bool deleteStreamIfOpeningFails) override;

    /** Null: this format does not write. */
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                              const juce::StringPairArray&, int) override;

    using juce::AudioFormat::createWriterFor;
};

} // namespace ffmpegutils
