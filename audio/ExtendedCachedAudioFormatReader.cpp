/*
 * Places a new cached reader beneath the asynchronous one and answers the progress queries from
 * its counters.
 */
#include "audio/ExtendedCachedAudioFormatReader.h"

#include <algorithm>

namespace brio
{

// The base is built first and keeps the pointer it was given, so the cast gets back the very
// reader made here.
ExtendedCachedAudioFormatReader::ExtendedCachedAudioFormatReader (juce::AudioFormatReader* source,
                                                                  int poolIndex)
    : ExtendedAudioFormatReader (new CachedAudioReader (source, poolIndex), true, true, false),
      cachedReader (static_cast<CachedAudioReader*> (getSourceReader()))
{
}

core::Interval ExtendedCachedAudioFormatReader::getLoadedFraction (bool& complete) const
{
    complete = cachedReader->getLoaded() == cachedReader->lengthInSamples;
    // With 22050 of 44100 samples loaded this is (0, 0.5); a negative fraction is held at 0.
    return {0.0, std::max (0.0, cachedReader->getLoadedFraction())};
}

vice::Int64Interval ExtendedCachedAudioFormatReader::getLoadedSampleRange() const
{
    return {0, std::max<juce::int64> (0, cachedReader->getLoaded())};
}

juce::int64 ExtendedCachedAudioFormatReader::getCachedFrames() const
{
    return cachedReader->getSamplesInMemory();
}

} // namespace brio
