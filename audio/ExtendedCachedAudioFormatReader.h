#pragma once

#include "audio/CachedAudioReader.h"
#include "audio/ExtendedAudioFormatReader.h"

namespace brio
{

/** A shared reader over a new cached reader of the source; its progress queries answer from the cached
    reader's counters. */
class ExtendedCachedAudioFormatReader : public ExtendedAudioFormatReader
{
public:
    /** Takes ownership of the source and caches it with the given pool index (-1: not from the pool).
        Any thread but the audio thread. */
    ExtendedCachedAudioFormatReader (juce::AudioFormatReader* source, int poolIndex);

    /** (0, loaded / length); complete once everything is loaded. Any thread. */
    core::Interval getLoadedFraction (bool& complete) const override;

    /** (0, loaded). Any thread. */
    vice::Int64Interval getLoadedSampleRange() const override;

    /** The samples the cache could allocate. Any thread. */
    juce::int64 getCachedFrames() const override;

    /** The cached reader. Any thread. */
    CachedAudioReader* getCachedReader() const noexcept { return cachedReader; }

private:
    CachedAudioReader* cachedReader;
};

} // namespace brio
