#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace torvane_engine
{

/** Reads an audio buffer in memory as a 32-bit floating-point reader ("AudioBufferReader"): the sample
    recorder plays its takes through it. The buffer is not owned and must outlive the reader; its channel
    count and length are taken at construction. */
class AudioBufferReader : public juce::AudioFormatReader
{
public:
    /** A reader of the buffer at the rate. Any thread. */
    AudioBufferReader (juce::AudioBuffer<float>* buffer, double sampleRate);
    /** A reader of a buffer it owns and deletes with itself. Any thread. */
    AudioBufferReader (std::unique_ptr<juce::AudioBuffer<float>> ownedBuffer, double sampleRate);
    ~AudioBufferReader() override;

    /** Copies what lies inside the buffer and zero-fills the rest of the request; true only when the
        whole request lay inside the buffer and the buffer has every channel asked for. Any thread, no
        allocation. */
    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

private:
    std::unique_ptr<juce::AudioBuffer<float>> owned;
    juce::AudioBuffer<float>* buffer;

    JUCE_DECLARE_NON_COPYABLE (AudioBufferReader)
};

} // namespace torvane_engine
