#pragma once

#include "audio/AudioFormatReaderDecorator.h"

#include <memory>

namespace brio
{

/** A decorator that keeps the most recently used blocks of a long, streamed file in memory (64 blocks
    whose size is the largest multiple of the wrapped format's preferred block size not above 32,768), so
    that repeated reads of one region do not decode again. It always delivers float samples. It takes no
    lock: the asynchronous reader above it serialises every read. */
class SparseAudioFormatReader : public AudioFormatReaderDecorator<juce::AudioFormatReader>
{
public:
    /** Most blocks held in memory at once. */
    static constexpr int kMaxResidentBlocks = 64;

    /** Wraps a reader, deleting it on destruction when `deleteWrapped` is set. Any thread. */
    SparseAudioFormatReader (juce::AudioFormatReader* wrappedReader, bool deleteWrapped);
    ~SparseAudioFormatReader() override;

    /** Serves a read from the resident blocks, loading missing ones; positions before 0 or past the end
        read as zeros. One thread at a time. */
    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

    /** Samples per block. Any thread. */
    juce::int64 getBlockSize() const noexcept;

    /** Blocks loaded from the wrapped reader so far. The reading thread. */
    juce::int64 getBlocksLoaded() const noexcept;

    /** Whether block `index` is held in memory. The reading thread. */
    bool isBlockResident (juce::int64 index) const noexcept;

    /** The block size for a wrapped format whose preferred block size is `preferred`. Any thread. */
    static juce::int64 blockSizeFor (int preferred) noexcept;

private:
    class SparseBlockCache;
    std::unique_ptr<SparseBlockCache> blockCache;

    JUCE_DECLARE_NON_COPYABLE (SparseAudioFormatReader)
};

} // namespace brio
