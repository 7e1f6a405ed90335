/*
 * Serves reads from a bounded set of block buffers, so that only part of the media is held in
 * memory. A read is cut at block borders; each piece asks the cache for its block, which is loaded
 * from the wrapped reader if absent, and is copied out before the next block is asked for. When no
 * spare buffer is left, the block used longest ago gives up its own. Stretches outside the media,
 * or without a buffer, become silence.
 */
#include "audio/SparseAudioFormatReader.h"

#include "dsp/VectorKernels.h"

#include <algorithm>
#include <vector>

namespace brio
{

/** The block table, the spare buffers and the heap of resident blocks (least recently used on top). */
class SparseAudioFormatReader::SparseBlockCache
{
public:
    // One per block of the media, resident or not. The buffer is borrowed from storage and is null
    // while the block is not resident.
    struct SparseBlockEntry
    {
        juce::int64 stamp = 0;
        juce::AudioBuffer<float>* buffer = nullptr;
    };

    SparseBlockCache (juce::int64 channels, juce::int64 length, juce::int64 blockSamples)
        : numChannels (channels), lengthInSamples (length), blockSize (blockSamples),
          blocks (static_cast<std::size_t> ((length + blockSamples - 1) / blockSamples))
    {
        // Media with no more blocks than the limit gets a buffer for each, so nothing is ever
        // evicted.
        const auto wanted =
            std::min<std::size_t> (static_cast<std::size_t> (kMaxResidentBlocks), blocks.size());
        storage.reserve (wanted);

        for (std::size_t i = 0; i < wanted; ++i)
            storage.push_back (std::make_unique<juce::AudioBuffer<float>> (static_cast<int> (channels),
                                                                           static_cast<int> (blockSamples)));

        for (auto& b : storage)
            spareBuffers.push_back (b.get());
    }

    /** The entry of `index`, loaded into a buffer when it is not resident; null entry buffer when no buffer
        could be had. */
    SparseBlockEntry& access (juce::int64 index, juce::AudioFormatReader& source)
    {
        // The index is not checked here; readSamples passes only indices of samples inside the
        // media. The reference stays good because the table keeps its size, but a later access may
        // take the buffer away.
        auto& entry = blocks[static_cast<std::size_t> (index)];
        entry.stamp = ++useCounter;

        if (entry.buffer != nullptr)
        {
            // The new stamp may have broken the heap order, and the entry's place in the heap is
            // not known, so the whole heap is rebuilt. Without this a later pop could evict a
            // block still in use.
            std::make_heap (residentHeap.begin(), residentHeap.end(), leastRecentlyUsedOnTop);
            return entry;
        }

        juce::AudioBuffer<float>* buffer = nullptr;

        if (!spareBuffers.empty())
        {
            buffer = spareBuffers.back();
            spareBuffers.pop_back();
        }
        else if (!residentHeap.empty())
        {
            // With two buffers and accesses to blocks 0, 1, 0, the stamps are 3 and 2, so loading
            // block 2 evicts block 1.
            std::pop_heap (residentHeap.begin(), residentHeap.end(), leastRecentlyUsedOnTop);
            auto* evicted = residentHeap.back();
            residentHeap.pop_back();
            buffer = evicted->buffer;
            // Marks the evicted block as absent, so its next access loads it again.
            evicted->buffer = nullptr;
        }

        if (buffer == nullptr)
            return entry;

        entry.buffer = buffer;
        residentHeap.push_back (&entry);
        std::push_heap (residentHeap.begin(), residentHeap.end(), leastRecentlyUsedOnTop);
        ++blocksLoaded;

        // The buffer may still hold an evicted block's samples, so a failed read must clear it.
        if (!source.read (buffer, 0, buffer->getNumSamples(), index * blockSize, true, true))
            buffer->clear();

        return entry;
    }

    static bool leastRecentlyUsedOnTop (const SparseBlockEntry* a, const SparseBlockEntry* b) noexcept
    {
        // The standard heap puts the greatest element on top; comparing with > turns that round,
        // so of stamps 3, 7 and 5 the 3 comes first.
        return a->stamp > b->stamp;
    }

    const juce::int64 numChannels;
    const juce::int64 lengthInSamples;
    const juce::int64 blockSize;
    juce::int64 blocksLoaded = 0;
    juce::int64 useCounter = 0;
    bool failedLoads = false;
    std::vector<SparseBlockEntry> blocks;
    std::vector<std::unique_ptr<juce::AudioBuffer<float>>> storage;
    std::vector<juce::AudioBuffer<float>*> spareBuffers;
    std::vector<SparseBlockEntry*> residentHeap;
};

juce::int64 SparseAudioFormatReader::blockSizeFor (int preferred) noexcept
{
    if (preferred <= 0)
        return 32768;

    // The largest multiple of the preferred size within 32768, or the preferred size itself when
    // larger: 5000 gives 30000, 50000 stays 50000.
    return static_cast<juce::int64> (preferred) * std::max (1, 32768 / preferred);
}

SparseAudioFormatReader::SparseAudioFormatReader (juce::AudioFormatReader* wrappedReader, bool deleteWrapped)
    : AudioFormatReaderDecorator<juce::AudioFormatReader> (wrappedReader, deleteWrapped)
{
    // Declares that the int destination pointers really carry floats, which the casts in
    // readSamples rely on.
    usesFloatingPointData = true;
    blockCache = std::make_unique<SparseBlockCache> (
        static_cast<juce::int64> (numChannels), std::max<juce::int64> (lengthInSamples, 0),
        blockSizeFor (AudioReaderBase::preferredBlockSizeOf (wrappedReader)));
}

SparseAudioFormatReader::~SparseAudioFormatReader() = default;

bool SparseAudioFormatReader::readSamples (int* const* destChannels, int numDestChannels,
                                           int startOffsetInDestBuffer, juce::int64 startSampleInFile,
                                           int numSamples)
{
    auto zeroDestinations = [&] (int offset, int count)
    {
        for (int c = 0; c < numDestChannels; ++c)
            if (destChannels[c] != nullptr)
                brx::zero32f (reinterpret_cast<float*> (destChannels[c]) + offset, count);
    };

    juce::int64 start = startSampleInFile;
    int offset = startOffsetInDestBuffer;
    int count = numSamples;

    if (start < 0 && count > 0)
    {
        // Samples before the media are silence: start -100 with count 300 zeroes 100, then reads
        // 200 from sample 0.
        const auto lead = static_cast<int> (std::min<juce::int64> (count, -start));
        zeroDestinations (offset, lead);
        offset += lead;
        count -= lead;
        start = 0;
    }

    auto& cache = *blockCache;

    while (count > 0 && start < cache.lengthInSamples)
    {
        const juce::int64 index = start / cache.blockSize;
        const juce::int64 blockStart = start - start % cache.blockSize;
        // Ends the piece at the block's border: with blocks of 32768, start 32700 and count 200
        // give pieces of 68 and 132.
        const auto n = static_cast<int> (std::min<juce::int64> (count, blockStart + cache.blockSize - start));
        auto& entry = wrapped != nullptr ? cache.access (index, *wrapped)
                                         : cache.blocks[static_cast<std::size_t> (index)];

        if (entry.buffer == nullptr)
        {
            zeroDestinations (offset, n);
        }
        else
        {
            const int bufferChannels = entry.buffer->getNumChannels();

            for (int c = 0; c < numDestChannels; ++c)
            {
                if (destChannels[c] == nullptr)
                    continue;

                auto* out = reinterpret_cast<float*> (destChannels[c]) + offset;

                if (bufferChannels > 0)
                    brx::copy32f (out,
                                  entry.buffer->getReadPointer (std::min (c, bufferChannels - 1),
                                                                static_cast<int> (start - blockStart)),
                                  n);
                else
                    brx::zero32f (out, n);
            }
        }

        start += n;
        offset += n;
        count -= n;
    }

    if (count > 0)
        zeroDestinations (offset, count);

    if (cache.failedLoads)
    {
        cache.failedLoads = false;
        noteReadError ("a block of the media could not be read");
    }

    // Failed loads are heard as silence and do not fail the read.
    return true;
}

juce::int64 SparseAudioFormatReader::getBlockSize() const noexcept
{
    return blockCache->blockSize;
}

juce::int64 SparseAudioFormatReader::getBlocksLoaded() const noexcept
{
    return blockCache->blocksLoaded;
}

bool SparseAudioFormatReader::isBlockResident (juce::int64 index) const noexcept
{
    // Only looks: the stamp is untouched, so asking does not affect which block is evicted next.
    return index >= 0 && index < static_cast<juce::int64> (blockCache->blocks.size()) &&
           blockCache->blocks[static_cast<std::size_t> (index)].buffer != nullptr;
}

} // namespace brio
