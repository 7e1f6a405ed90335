#pragma once

#include "audio/RegionAudioBuffer.h"

namespace brio
{

/** The 16-bit sample buffer the cached readers keep decoded media in. Samples are converted to float
    (× 2^-15) only when a region is copied out. */
class CachedAudioSampleBuffer : public RegionAudioBuffer<int16_t, CachedAudioSampleBuffer>
{
public:
    /** Allocates storage, from the memory pool when `poolIndex` is 0 or above. Any thread but audio. */
    CachedAudioSampleBuffer (uint64_t channels, uint64_t samples, int poolIndex);

    /** Wraps memory owned by someone else. Any thread. */
    CachedAudioSampleBuffer (int16_t* const* channels, uint64_t channelCount, uint64_t samples);

    /** Decodes `count` samples of the reader from `sourceStart` into this buffer at `bufferStart`; the
        part that would fall beyond the buffer is not read. Returns the reader's result (false when nothing
        could be stored). The loading thread. */
    bool readRegion (juce::AudioFormatReader& reader, uint64_t bufferStart, uint64_t count,
                     int64_t sourceStart, bool wantLeft, bool wantRight);

    /** Copies `count` samples of one channel, converted to float, into the destination (marked not clear);
        the part outside either buffer is skipped. Any thread, for regions already written. */
    void copyRegion (int64_t sourceChannel, int64_t sourceStart, int destinationChannel, int destinationStart,
                     int count, juce::AudioBuffer<float>& destination) const;

    /** Copies `count` samples of one channel, converted to float, to `destination`; samples outside the
        buffer read as zeros. Any thread (audio thread included), for regions already written. */
    void copyRegionTo (uint64_t sourceChannel, int64_t sourceStart, float* destination,
                       int count) const noexcept;

    /** Pulls `count` samples from the source at `sourcePosition` into channels 0 and 1 at `bufferStart`.
        The thread that fills the buffer. */
    void fillFromSource (juce::PositionableAudioSource& source, uint64_t bufferStart, uint64_t count,
                         int64_t sourcePosition);

    /** Converts `count` samples of the source from `sourceStart` into channels 0 and 1 at `bufferStart`.
        The thread that fills the buffer. */
    void writeFromBuffer (juce::AudioBuffer<float>& source, uint64_t bufferStart, uint64_t count,
                          int sourceStart);

    /** The buffer's own float-to-16-bit rule: non-negative samples scale by 32767, negative ones by 32768,
        truncated toward zero, beyond ±1 clamped; NaN gives 0. Any thread. */
    static int16_t toSample (float x) noexcept;
};

} // namespace brio
