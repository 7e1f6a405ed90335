#include "audio/AsynchronousAudioFormatReader.h"

#include "audio/CachedAudioReader.h"

namespace brio
{

AsynchronousAudioFormatReader::AsynchronousAudioFormatReader (juce::AudioFormatReader* reader,
                                                              bool deleteWhenDone)
    : AudioFormatReaderDecorator<juce::AudioFormatReader> (reader, deleteWhenDone),
      isCached (dynamic_cast<CachedAudioReader*> (reader) != nullptr), lockReads (!isCached)
{
}

AsynchronousAudioFormatReader::~AsynchronousAudioFormatReader() = default;

bool AsynchronousAudioFormatReader::readSamples (int* const* destChannels, int numDestChannels,
                                                 int startOffsetInDestBuffer, juce::int64 startSampleInFile,
                                                 int numSamples)
{
    if (wrapped == nullptr)
        return false;

    if (lockReads)
    {
        const juce::ScopedLock sl (readLock);
        return wrapped->readSamples (destChannels, numDestChannels, startOffsetInDestBuffer,
                                     startSampleInFile, numSamples);
    }

    return wrapped->readSamples (destChannels, numDestChannels, startOffsetInDestBuffer, startSampleInFile,
                                 numSamples);
}

bool AsynchronousAudioFormatReader::isRegionAvailable (juce::int64 start,
                                                       juce::int64 numSamples) const noexcept
{
    if (auto* cached = dynamic_cast<const CachedAudioReader*> (wrapped))
        return cached->isRegionAvailable (start, numSamples);

    return true;
}

} // namespace brio
