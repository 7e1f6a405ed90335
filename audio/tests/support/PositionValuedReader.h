/*
 * Serves a synthetic 44.1 kHz signal with no stream behind it, computing each sample from its
 * index alone, so a wrong seek or offset shows directly in the values read.
 */
#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace brio_test
{

/** A two-channel float reader whose every sample equals its position; positions outside the media are
    silent. */
class PositionValuedReader : public juce::AudioFormatReader
{
public:
    explicit PositionValuedReader (juce::int64 length) : juce::AudioFormatReader (nullptr, "Positions")
    {
        sampleRate = 44100.0;
        bitsPerSample = 32;
        lengthInSamples = length;
        numChannels = 2;
        usesFloatingPointData = true;
    }

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override
    {
        for (int channel = 0; channel < numDestChannels; ++channel)
        {
            if (destChannels[channel] == nullptr)
                continue;

            // The int pointers carry floats because usesFloatingPointData is set.
            auto* samples = reinterpret_cast<float*> (destChannels[channel]) + startOffsetInDestBuffer;

            for (int i = 0; i < numSamples; ++i)
            {
                const auto at = startSampleInFile + i;
                // Whole numbers are exact in a float up to 2^24 (16777216); above that,
                // neighbouring positions can share a value. Position 0 reads 0.0, just like
                // silence.
                samples[i] = at >= 0 && at < lengthInSamples ? (float)at : 0.0f;
            }
        }

        return true;
    }
};

} // namespace brio_test
