#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <vector>

namespace media
{

/** Reads AAC, MP4 and M4A audio (and PCM tracks in those containers) as float samples at any position
    ("Seekable UMC file"). Demuxing and decoding run on the reader's thread through FFmpeg, which reads only
    through the reader's data reader over the JUCE stream: no file names, no URLs, no other protocols, only
   the MP4/MOV and ADTS demuxers, no external references. Contiguous reads decode the file once from front to
   back; a jump seeks by time, decodes forward and drops the samples before the wanted frame. A decode error
   zero-fills the rest of the read and is kept (hasDecodeError). One thread at a time. */
class SeekableUMCReader : public juce::AudioFormatReader
{
public:
    /** The demuxers this format reads with. */
    static constexpr const char* kContainers = "mov,mp4,m4a,3gp,3g2,mj2,aac";

    /** Opens the stream; a reader whose sample rate or length is 0 could not open it. */
    explicit SeekableUMCReader (juce::InputStream* stream);

    /** Opens the stream with the demuxers named in `containers` (FFmpeg's names, comma-separated) only,
        reporting `readerFormatName` as the reader's format. Any thread but the audio thread. */
    SeekableUMCReader (juce::InputStream* stream, const juce::String& readerFormatName, const char* containers);
    ~SeekableUMCReader() override;

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

    /** True once a read met data it could not decode. */
    bool hasDecodeError() const noexcept { return decodeError; }

    /** Times the demuxer was repositioned (for tests). */
    int getSeekCount() const noexcept { return seekCount; }

    /** Gives the stream back to its caller: the reader then neither reads nor deletes it. */
    void detachStream() noexcept;

private:
    struct Decoder;

    bool seekTo (juce::int64 position);
    int produce (float* const* table, int wanted);
    void deliver (float* const* table, int produced, const int16_t* frames, int count) noexcept;

    std::unique_ptr<Decoder> decoder;
    std::vector<int16_t> carry;
    juce::int64 carryStart = 0;
    int carryFrames = 0;
    std::vector<float> scratch;
    std::vector<float*> channelTable;
    juce::int64 nextReadPosition = 0;
    bool decodeError = false;
    int seekCount = 0;
};

} // namespace media
