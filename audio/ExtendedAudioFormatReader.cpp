/*
 * Builds the reader stack: the source, optionally a sparse reader over it, then an asynchronous
 * reader held by the decorator base as wrapped. Reads go down that stack, while the loading
 * queries give fixed answers for derived readers to override.
 */
#include "audio/ExtendedAudioFormatReader.h"

#include "audio/SparseAudioFormatReader.h"

namespace brio
{

AsynchronousAudioFormatReader*
ExtendedAudioFormatReader::buildAsynchronousReader (juce::AudioFormatReader* source, bool deleteSource,
                                                    bool sparse)
{
    juce::AudioFormatReader* inner = sparse ? new SparseAudioFormatReader (source, deleteSource) : source;
    // The sparse reader is made here, so it must be owned even when deleteSource is false; that
    // flag, passed to it above, still decides about the source.
    return new AsynchronousAudioFormatReader (inner, deleteSource || sparse);
}

ExtendedAudioFormatReader::ExtendedAudioFormatReader (juce::AudioFormatReader* source, bool deleteSource,
                                                      bool mediaInMemory, bool sparse)
    : AudioFormatReaderDecorator<AsynchronousAudioFormatReader> (
          buildAsynchronousReader (source, deleteSource, sparse), true),
      inMemory (mediaInMemory), sourceReader (source)
{
}

ExtendedAudioFormatReader::~ExtendedAudioFormatReader() = default;

bool ExtendedAudioFormatReader::readSamples (int* const* destChannels, int numDestChannels,
                                             int startOffsetInDestBuffer, juce::int64 startSampleInFile,
                                             int numSamples)
{
    return wrapped->readSamples (destChannels, numDestChannels, startOffsetInDestBuffer, startSampleInFile,
                                 numSamples);
}

core::Interval ExtendedAudioFormatReader::getLoadedFraction (bool& complete) const
{
    // Complete from the start, so a caller polling for the end of loading stops at once.
    complete = true;
    return {};
}

vice::Int64Interval ExtendedAudioFormatReader::getLoadedSampleRange() const
{
    return {};
}

juce::int64 ExtendedAudioFormatReader::getCachedFrames() const
{
    return 0;
}

} // namespace brio
