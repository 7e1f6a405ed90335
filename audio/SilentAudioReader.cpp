/*
 * Provides readers that yield only zeros, either for a duration or in place of a section of
 * another reader. The constructors just fill in the format fields. Reads ignore the position, so
 * the length and section start never limit them.
 */
#include "audio/SilentAudioReader.h"

#include "dsp/VectorKernels.h"

namespace brio
{

namespace
{
    const char* const silentReaderFormatName = "SilentAudioReader";
}

SilentAudioReader::SilentAudioReader (double durationMs) : AudioReaderBase (nullptr, silentReaderFormatName)
{
    sampleRate = 44100.0;
    bitsPerSample = 16;
    numChannels = 2;
    usesFloatingPointData = false;
    preferredBlockSize = 1;
    // The cast drops the fraction: 1500 ms gives 66150 samples, and 0.5 ms gives 22, not 22.05.
    lengthInSamples = static_cast<juce::int64> (durationMs * 44100.0 / 1000.0);
    reportedEnd = lengthInSamples;
}

SilentAudioReader::SilentAudioReader (const juce::AudioFormatReader& model, juce::int64 start,
                                      juce::int64 length, const juce::String& name)
    : AudioReaderBase (nullptr, name.isEmpty() ? juce::String (silentReaderFormatName) : name),
      sectionStart (start)
{
    sampleRate = model.sampleRate;
    bitsPerSample = model.bitsPerSample;
    numChannels = model.numChannels;
    usesFloatingPointData = model.usesFloatingPointData;
    preferredBlockSize = AudioReaderBase::preferredBlockSizeOf (&model);
    lengthInSamples = length;
    // The model's whole length, not the section's: 1000 samples out of a 5000-sample model give
    // lengthInSamples 1000 and reportedEnd 5000.
    reportedEnd = model.lengthInSamples;
}

SilentAudioReader::~SilentAudioReader() = default;

// All-zero bits are silence both as integers and as floats, so usesFloatingPointData needs no
// check here.
bool SilentAudioReader::readSamples (int* const* destChannels, int numDestChannels,
                                     int startOffsetInDestBuffer, juce::int64, int numSamples)
{
    // The zeros are this reader's valid content, so the read succeeds: a failed read would leave an
    // asynchronous request on it pending for ever.
    for (int c = 0; c < numDestChannels; ++c)
        if (destChannels[c] != nullptr)
            brx::zero32s (destChannels[c] + startOffsetInDestBuffer, numSamples);

    return true;
}

void SilentAudioReader::readMaxLevels (juce::int64, juce::int64, float& lowestLeft, float& highestLeft,
                                       float& lowestRight, float& highestRight)
{
    lowestLeft = highestLeft = lowestRight = highestRight = 0.0f;
}

} // namespace brio
