#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace media
{

/** What the two compressed writer formats share: mono and stereo, compressed, no reader, and writers at the
   bit rate of the chosen quality option (the option's leading integer in kb/s; 0 outside the list). */
class UMCWriterAudioFormat : public juce::AudioFormat
{
public:
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }
    bool isCompressed() override { return true; }
    juce::AudioFormatReader* createReaderFor (juce::InputStream*, bool) override { return nullptr; }

    /** A writer at the bit rate of quality option `qualityOptionIndex`, or null when it cannot be set up (the
        stream then stays with the caller). Metadata is ignored. Any thread but the audio thread. */
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream* stream, double sampleRate,
                                              unsigned int numberOfChannels, int bitsPerSample,
                                              const juce::StringPairArray& metadata,
                                              int qualityOptionIndex) override;

    using juce::AudioFormat::createWriterFor;

protected:
    UMCWriterAudioFormat (const juce::String& name, const juce::StringArray& extensions)
        : AudioFormat (name, extensions)
    {
    }
};

} // namespace media
