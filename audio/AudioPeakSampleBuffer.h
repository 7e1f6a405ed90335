#pragma once

#include "audio/AudioBuffer.h"

namespace brio
{

/** An 8-bit buffer for peak data. It computes nothing itself: reading from a reader reports failure and
    copying out does nothing. */
class AudioPeakSampleBuffer : public AudioBuffer<uint8_t>
{
public:
    /** Allocates storage (never from the pool). Any thread but audio. */
    AudioPeakSampleBuffer (uint64_t channels, uint64_t samples, int poolIndex = -1);

    /** Wraps memory owned by someone else. Any thread. */
    AudioPeakSampleBuffer (uint8_t* const* channels, uint64_t channelCount, uint64_t samples);

    /** Always false; the buffer is unchanged. */
    bool readFromReader (juce::AudioFormatReader& reader, const ReadRequest& request) override;

    /** Does nothing. */
    void copyToBuffer (const CopyRegion& region, juce::AudioBuffer<float>& destination) const override;
};

} // namespace brio
