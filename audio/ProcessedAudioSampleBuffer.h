#pragma once

#include "audio/RegionAudioBuffer.h"

namespace brio
{

/** A 32-bit float sample buffer; its memory always comes from the vector library's allocator. */
class ProcessedAudioSampleBuffer : public RegionAudioBuffer<float, ProcessedAudioSampleBuffer>
{
public:
    /** Allocates storage (the pool index is ignored: never the pool). Any thread but audio. */
    ProcessedAudioSampleBuffer (uint64_t channels, uint64_t samples, int poolIndex = -1);

    /** Wraps memory owned by someone else. Any thread. */
    ProcessedAudioSampleBuffer (float* const* channels, uint64_t channelCount, uint64_t samples);

    /** Decodes a region straight into the buffer's channels; integer readers' samples are scaled by 2^-31.
        Returns the reader's result (false when nothing could be stored). The loading thread. */
    bool readRegion (juce::AudioFormatReader& reader, uint64_t bufferStart, uint64_t count,
                     int64_t sourceStart, bool wantLeft, bool wantRight);

    /** Copies `count` samples of one channel into the destination (marked not clear); the part outside
        either buffer is skipped. Any thread, for regions already written. */
    void copyRegion (int64_t sourceChannel, int64_t sourceStart, int destinationChannel, int destinationStart,
                     int count, juce::AudioBuffer<float>& destination) const;
};

} // namespace brio
