#pragma once

#include "audio/OutputStreamDataWriter.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace media
{

/** Writes compressed audio: "UMC MP3 Writer" as a plain MPEG layer 3 stream, any other name AAC-LC in MP4. It
    takes float channels, turns them into 16-bit interleaved PCM as the recording chain delivers it, and
   encodes on the writer's thread through FFmpeg, whose only output is the JUCE stream (through the data
   writer). Set up in the constructor; a failed set-up leaves a writer that refuses to write. At most 2
   channels. The destructor drains the encoder, then finishes the container. One thread at a time. */
class UMCWriter : public juce::AudioFormatWriter
{
public:
    /** A writer of `formatName`'s codec over `stream` at `bitRate` b/s (0: 128,000). */
    UMCWriter (const juce::String& formatName, juce::OutputStream* stream, int numChannels, int bitsPerSample,
               int bitRate, double sampleRate);
    ~UMCWriter() override;

    /** True when the set-up succeeded. */
    bool isReady() const noexcept;

    /** Hands numSamples frames of float channels to the encoder; true when all were taken (and for 0). */
    bool write (const int** samplesToWrite, int numSamples) override;

    /** Gives the stream back to its caller: the writer then neither flushes nor deletes it. */
    void releaseStream() noexcept;

    /** The bit rate the encoder runs at. */
    int getBitRate() const noexcept { return bitRate; }

private:
    struct Encoder;

    int bitRate;
    std::unique_ptr<Encoder> encoder;
};

} // namespace media
