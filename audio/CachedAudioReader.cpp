/*
 * Loads a whole source into 16-bit memory in the background and answers reads from the part that
 * is ready. The constructor sizes the memory and registers with the loading thread, which calls
 * loadNextChunk until it returns false. Each step writes its samples first and then raises the
 * loaded count; readers fetch that count first and copy only samples below it. This order is what
 * lets them work without a lock.
 */
#include "audio/CachedAudioReader.h"

#include "audio/CachedByteCount.h"
#include "audio/SharedCachableLoadingThread.h"

#include <algorithm>

namespace brio
{

CachedAudioReader::CachedAudioReader (juce::AudioFormatReader* sourceReader, int poolIndexToUse)
    : AudioReaderBase (nullptr, "Cached"), source (sourceReader),
      samples (sourceReader != nullptr ? std::min (sourceReader->numChannels, kStoredChannels) : 0u,
               sourceReader != nullptr
                   ? static_cast<uint64_t> (std::max<juce::int64> (sourceReader->lengthInSamples, 0))
                   : 0u,
               poolIndexToUse)
{
    // The fields describe an empty reader until the memory is known to be there, so the early
    // return below leaves length 0 and no channels.
    sampleRate = 0.0;
    lengthInSamples = 0;
    numChannels = 0;
    bitsPerSample = 32;
    usesFloatingPointData = true;

    // A buffer whose dimensions differ from those requested did not get its memory.
    if (source == nullptr || source->numChannels == 0 ||
        samples.getNumChannels() != std::min (source->numChannels, kStoredChannels) ||
        static_cast<juce::int64> (samples.getNumSamples()) !=
            std::max<juce::int64> (source->lengthInSamples, 0))
        return;

    // This is the channel count of the media, not of the memory: a source with 6 channels reports
    // 6 while 2 are stored.
    numChannels = source->numChannels;
    lengthInSamples = static_cast<juce::int64> (samples.getNumSamples());
    sampleRate = source->sampleRate;
    metadataValues = source->metadataValues;

    // Two bytes per stored sample: 48,000 stereo samples count as 192,000 bytes. The destructor
    // takes off the same figure, which stays 0 for an empty reader.
    bytesCounted =
        static_cast<double> (samples.getNumChannels()) * static_cast<double> (lengthInSamples) * 2.0;
    CachedByteCount::add (bytesCounted);

    registered = true;
    // Registration comes last because the loading thread may call loadNextChunk at once, and it
    // needs the length and the source in place.
    SharedCachableLoadingThread::add (this);
}

juce::AudioFormatReader* CachedAudioReader::releaseSourceIfEmpty() noexcept
{
    return registered ? nullptr : source.release();
}

CachedAudioReader::~CachedAudioReader()
{
    // The loading thread must let go before the members are destroyed, since a step uses both the
    // source and the samples.
    if (registered)
        SharedCachableLoadingThread::remove (this);

    CachedByteCount::add (-bytesCounted);
}

bool CachedAudioReader::loadNextChunk()
{
    // Relaxed is enough here, as the loading thread is the only writer of this count.
    const juce::int64 done = loaded.load (std::memory_order_relaxed);

    if (done < lengthInSamples && source != nullptr)
    {
        // The last chunk is shorter: 150,000 samples load as 65,536, 65,536 and 18,928.
        const juce::int64 n = std::min (lengthInSamples - done, kChunkSamples);
        const bool read = samples.readRegion (*source, static_cast<uint64_t> (done),
                                              static_cast<uint64_t> (n), done, true, true);

        // The source goes once everything is loaded: its error state is kept here.
        if (!read || AudioReaderBase::readErrorOf (source.get()))
            noteReadError ("samples " + juce::String (done) + " to " + juce::String (done + n) +
                           " could not be decoded");

        // The count moves on even when decoding failed, so one bad region does not stop the
        // loading. Release order makes the samples visible to a thread that sees the new count.
        // True is returned after the last chunk as well; one more call frees the source.
        loaded.store (done + n, std::memory_order_release);
        return true;
    }

    if (source != nullptr && AudioReaderBase::readErrorOf (source.get()))
        noteReadError ("the media could not be decoded");

    source.reset();
    return false;
}

bool CachedAudioReader::readSamples (int* const* destChannels, int numDestChannels,
                                     int startOffsetInDestBuffer, juce::int64 startSampleInFile,
                                     int numSamples)
{
    if (numSamples <= 0)
        return true;

    // The count is read once, so the copy, the zeros and the result agree even if a chunk
    // completes meanwhile.
    const juce::int64 available = getLoaded();
    auto zero = [&] (int offset, int count)
    {
        for (int c = 0; c < numDestChannels; ++c)
            if (destChannels[c] != nullptr)
                brx::zero32f (reinterpret_cast<float*> (destChannels[c]) + offset, count);
    };

    if (startSampleInFile > available)
    {
        zero (startOffsetInDestBuffer, numSamples);

        // Past the end of fully loaded media the zeros are valid (as for any reader); only a region not
        // loaded yet fails.
        return available == lengthInSamples;
    }

    juce::int64 start = startSampleInFile;
    int offset = startOffsetInDestBuffer;
    int count = numSamples;

    if (start < 0)
    {
        // A request from -100 for 256 samples gets 100 zeros, then 156 samples from the start of
        // the media.
        const auto lead = static_cast<int> (std::min<juce::int64> (count, -start));
        zero (offset, lead);
        offset += lead;
        count -= lead;
        start = 0;
    }

    const auto n = static_cast<int> (std::min<juce::int64> (count, available - start));

    if (n < count)
        zero (offset + std::max (n, 0), count - std::max (n, 0));

    // Nothing to copy: the request starts where the loaded part ends, which is valid at the end of fully
    // loaded media (as one past it is).
    if (n <= 0)
        return count == 0 || available == lengthInSamples;

    for (int c = 0; c < numDestChannels; ++c)
        if (destChannels[c] != nullptr)
            samples.copyRegionTo (static_cast<uint64_t> (c), start,
                                  reinterpret_cast<float*> (destChannels[c]) + offset, n);

    // A short copy still succeeds when it reached the end of the media. With 65,536 of 150,000
    // loaded, a read of 512 at 65,400 copies 136, zeroes 376 and returns false.
    return n == count || start + n >= lengthInSamples;
}

int CachedAudioReader::getNumAvailableSamples (juce::int64 start, int count) const noexcept
{
    // The result is negative when the start lies beyond the loaded part: with 65,536 loaded, a
    // start of 70,000 gives -4,464.
    return static_cast<int> (std::min<juce::int64> (count, getLoaded() - start));
}

bool CachedAudioReader::isRegionAvailable (juce::int64 start, juce::int64 count) const noexcept
{
    const juce::int64 available = getLoaded();

    if (start > available)
        return false;

    // Samples past the end are not asked for: with 150,000 fully loaded, 512 from 149,900 is cut
    // to 100 and counts as available.
    count = std::min (count, lengthInSamples - start);
    return std::min (count, available - start) >= count;
}

double CachedAudioReader::getLoadedFraction() const noexcept
{
    // An empty reader has nothing left to load.
    return lengthInSamples > 0 ? static_cast<double> (getLoaded()) / static_cast<double> (lengthInSamples)
                               : 1.0;
}

juce::int64 CachedAudioReader::getSamplesInMemory() const noexcept
{
    return static_cast<juce::int64> (samples.getNumSamples());
}

} // namespace brio
