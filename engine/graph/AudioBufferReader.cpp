/*
 * Presents an in-memory float buffer through JUCE's reader interface, clipping each read against
 * the buffer's current length and reporting a shortfall through the return value.
 */
#include "engine/graph/AudioBufferReader.h"

namespace torvane_engine
{

AudioBufferReader::AudioBufferReader (juce::AudioBuffer<float>* source, double rate)
    : juce::AudioFormatReader (nullptr, "AudioBufferReader"), buffer (source)
{
    sampleRate = rate;
    bitsPerSample = 32;
    usesFloatingPointData = true;

    if (buffer != nullptr)
    {
        numChannels = static_cast<unsigned int> (buffer->getNumChannels());
        lengthInSamples = buffer->getNumSamples();
    }
}

AudioBufferReader::AudioBufferReader (std::unique_ptr<juce::AudioBuffer<float>> ownedBuffer, double rate)
    : AudioBufferReader (ownedBuffer.get(), rate)
{
    // Moving the pointer leaves the heap buffer at the same address, so the raw pointer taken by
    // the delegated constructor stays valid.
    owned = std::move (ownedBuffer);
}

AudioBufferReader::~AudioBufferReader() = default;

bool AudioBufferReader::readSamples (int* const* destChannels, int numDestChannels,
                                     int startOffsetInDestBuffer, juce::int64 startSampleInFile,
                                     int numSamples)
{
    if (numSamples <= 0)
        return true;

    const int bufferChannels = buffer != nullptr ? buffer->getNumChannels() : 0;
    const juce::int64 bufferLength = buffer != nullptr ? buffer->getNumSamples() : 0;
    const bool startsInside = startSampleInFile >= 0;
    // With 100 frames held, a read of 20 from frame 90 finds 10 available: 10 are copied, 10
    // cleared, and the result is false. A negative start counts as nothing available, so nothing
    // is copied.
    const juce::int64 available =
        startsInside ? juce::jmax<juce::int64> (0, bufferLength - startSampleInFile) : 0;
    const int copied = static_cast<int> (juce::jmin<juce::int64> (numSamples, available));

    for (int i = 0; i < numDestChannels; ++i)
    {
        // JUCE passes a float reader's destinations as int pointers; usesFloatingPointData tells
        // the caller that the bits are floats.
        auto* dest = reinterpret_cast<float*> (destChannels[i]);

        if (dest == nullptr)
            continue;

        dest += startOffsetInDestBuffer;

        if (i < bufferChannels)
        {
            if (copied > 0)
                juce::FloatVectorOperations::copy (
                    dest, buffer->getReadPointer (i, static_cast<int> (startSampleInFile)), copied);

            juce::FloatVectorOperations::clear (dest + copied, numSamples - copied);
        }
    }

    return startsInside && copied == numSamples && bufferChannels >= numDestChannels;
}

} // namespace torvane_engine
