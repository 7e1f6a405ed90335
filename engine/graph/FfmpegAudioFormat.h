#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <vector>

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

    /** The demuxers FFmpeg may use, by FFmpeg's names: those of the format's extensions, and those of the
        engine's other sound formats, since media given as a web address reaches this format whatever its
        container (a pack's WAV preview). */
    static constexpr const char* kContainers =
        "mp3,avi,mpeg,mpegvideo,mov,mp4,m4a,matroska,webm,flv,asf,cdg,gif,aac,ac3,wav,aiff,flac,ogg";

    /** A format claiming the extensions of compressed sound and of the common video containers. Any thread. */
    FfmpegAudioFormat();
    ~FfmpegAudioFormat() override;

    /** 22050, 32000, 44100, 48000. Any thread. */
    juce::Array<int> getPossibleSampleRates() override;

    /** 16, 24, 32. Any thread. */
    juce::Array<int> getPossibleBitDepths() override;

    /** True. Any thread. */
    bool canDoStereo() override { return true; }

    /** True. Any thread. */
    bool canDoMono() override { return true; }

    /** True. Any thread. */
    bool isCompressed() override { return true; }

    /** A reader of the stream's first audio track (a silent one for a video without decodable audio), or
        null when the stream holds neither (the stream then deleted when `deleteStreamIfOpeningFails` is set,
        else left to the caller). Any thread but the audio thread. */
    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream,
                                              bool deleteStreamIfOpeningFails) override;

    /** The same over a stream that cannot seek: the reader reads it front to back only. */
    juce::AudioFormatReader* createReaderForUnseekable (juce::InputStream* sourceStream,
                                                        bool deleteStreamIfOpeningFails);

    /** Null: this format does not write. */
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                              const juce::StringPairArray&, int) override;

    using juce::AudioFormat::createWriterFor;

private:
    juce::AudioFormatReader* makeReader (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails,
                                         bool seekable);
};

/** Decodes the first audio stream of a container into at most two channels of float samples (16-bit
    resolution, ÷ 32768), mixing more channels down to stereo. A video without decodable audio reads as
    44,100 Hz stereo silence for the video's length. Contiguous reads decode each packet once and never
    seek; a read elsewhere seeks a little early and drops the samples before the wanted frame. One thread at
    a time; never the audio thread. */
class FfmpegAudioFormatReader : public juce::AudioFormatReader
{
public:
    FfmpegAudioFormatReader (juce::InputStream* stream, bool seekable);
    ~FfmpegAudioFormatReader() override;

    /** True while the stream opened as a reader. */
    bool isOpen() const noexcept { return opened; }

    /** True for a reader that gives only silence. */
    bool isSilent() const noexcept { return silent; }

    /** Samples a seek starts before its target. */
    int getPrerollSamples() const noexcept { return prerollSamples; }

    /** Gives the stream back to its caller: the reader then neither reads nor deletes it. */
    void detachStream() noexcept;

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

private:
    static int readPacket (void* opaque, uint8_t* buffer, int size);
    static int64_t seekPacket (void* opaque, int64_t offset, int whence);

    bool openStreams();
    bool silentSetUp();
    juce::int64 lengthFromStreams();
    double estimateDurationFromVideoPackets();
    double estimateDurationFromTail (double fraction);
    double endToSeconds (int64_t end, const AVStream& stream) const;
    double timestampToSeconds (int64_t end) const;
    int64_t lastPacketEnd (int streamIndex);
    void keepOnly (int mediaType);
    juce::int64 startOffset() const;
    void rewind();
    void seekTo (juce::int64 position);
    int decodeInto (int16_t* output, int framesWanted);
    int takeFrame (int16_t* output, int framesWanted, int written);
    bool convertFrame();
    void closeAll();

    bool silent = false;
    AVCodecContext* codecContext = nullptr;
    AVFormatContext* formatContext = nullptr;
    const AVCodec* decoder = nullptr;
    AVIOContext* ioContext = nullptr;
    int sourceSampleFormat = -1;
    SwrContext* converter = nullptr;
    std::vector<int16_t> conversionBuffer;
    int convertedFrames = 0;
    int videoStreamIndex = -1, audioStreamIndex = -1;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int16_t* scratch = nullptr;
    bool opened = true;
    std::vector<int16_t> pending;
    int pendingFrames = 0;
    int scratchFrames = 0;
    juce::int64 nextReadPosition = 0;
    juce::int64 decodedPosition = -1; // sample frame of the next decoded frame; -1 until a frame is seen
    int prerollSamples = 960;
    bool decoderOpen = false;
    AVChannelLayout converterLayout{};
    int converterFormat = -1;
    int converterRate = 0;
    juce::int64 inputLength = 0;
    bool inputEnded = false;
    bool readFailed = false;
    bool draining = false;
    juce::int64 dropUntil = 0; // samples before this position are dropped

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FfmpegAudioFormatReader)
};

} // namespace ffmpegutils
