#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace brio
{

/** The audio format through which MP3 files are opened, decoding with the mpg123 library. It reads only:
    MP3 is not written through this format. */
class MP3AudioFormatMPG123 : public juce::AudioFormat
{
public:
    /** The format's name, also the name of its readers. */
    static constexpr const char* formatName = "brio MP3 file (mpg123)";

    MP3AudioFormatMPG123();
    ~MP3AudioFormatMPG123() override;

    juce::Array<int> getPossibleSampleRates() override;
    juce::Array<int> getPossibleBitDepths() override;
    bool canDoStereo() override;
    bool canDoMono() override;
    bool isCompressed() override;

    /** A reader of the stream, or null for a stream that is not MP3 or cannot be decoded; then the stream is
        deleted when `deleteStreamIfOpeningFails` is set, else it stays the caller's. Any thread but audio. */
    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream,
                                              bool deleteStreamIfOpeningFails) override;

    /** Always null. */
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream* streamToWriteTo, double sampleRateToUse,
                                              unsigned int numberOfChannels, int bitsPerSample,
                                              const juce::StringPairArray& metadataValues,
                                              int qualityOptionIndex) override;

    using juce::AudioFormat::createWriterFor;
};

} // namespace brio
