#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace media
{

/** "Seekable UMC file": a read-only format for AAC, MP4 and M4A media; it also claims files without an
    extension. */
class SeekableUMCAudioFormat : public juce::AudioFormat
{
public:
    SeekableUMCAudioFormat();

    juce::Array<int> getPossibleSampleRates() override { return {22050, 32000, 44100, 48000}; }
    juce::Array<int> getPossibleBitDepths() override { return {16}; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }
    bool isCompressed() override { return true; }

    /** A reader when the stream opens with a sample rate and a length, else null (the stream deleted only
       when deleteStreamIfOpeningFails is set). Any thread but the audio thread. */
    juce::AudioFormatReader* createReaderFor (juce::InputStream* stream,
                                              bool deleteStreamIfOpeningFails) override;

    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                              const juce::StringPairArray&, int) override
    {
        return nullptr;
    }

    using juce::AudioFormat::createWriterFor;
};

} // namespace media
