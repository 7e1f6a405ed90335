#pragma once

#include "audio/AudioReaderBase.h"

namespace brio
{

/** A reader of silence with a length: stands in for media that cannot be opened and is the base of the
    still-image reader. Every read writes zeros and succeeds. */
class SilentAudioReader : public AudioReaderBase
{
public:
    /** Silence of `durationMs` at 44,100 Hz, 16 bits, 2 channels. Any thread. */
    explicit SilentAudioReader (double durationMs);

    /** Silence standing in for a section of the model reader: the model's rate, bits, channels,
        floating-point flag and preferred block size, the given length, and the format name `name`
        ("SilentAudioReader" when empty). Any thread. */
    SilentAudioReader (const juce::AudioFormatReader& model, juce::int64 sectionStart, juce::int64 length,
                       const juce::String& name);

    ~SilentAudioReader() override;

    /** Writes zeros to every destination channel given; returns true. Any thread. */
    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

    /** All four levels are 0. Any thread. */
    void readMaxLevels (juce::int64 startSample, juce::int64 numSamples, float& lowestLeft,
                        float& highestLeft, float& lowestRight, float& highestRight) override;

    /** Start of the model's section that this reader stands for. Any thread. */
    juce::int64 getSectionStart() const noexcept { return sectionStart; }

    /** The position from which the model's own reads would have succeeded. Any thread. */
    juce::int64 getReportedEnd() const noexcept { return reportedEnd; }

private:
    juce::int64 sectionStart = 0;
    juce::int64 reportedEnd = 0;

    JUCE_DECLARE_NON_COPYABLE (SilentAudioReader)
};

} // namespace brio
