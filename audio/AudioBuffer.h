#pragma once

#include "audio/CachedMemoryPool.h"
#include "audio/IBuffer.h"
#include "dsp/VectorKernels.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace brio
{

/** Storage for one sample type: one block holding every channel one after the other, each channel starting
    on a 32-byte boundary. The block comes from the process-wide memory pool when the pool index is 0 or
    above (and the pool has one), else from the vector library's allocator; a buffer that got no memory,
    or was asked for more than 32 channels, is empty (0 channels, 0 samples). The buffer has no lock: its
    owner arranges that one thread writes a region and others read only regions already written. */
template <typename T> class AudioBuffer : public IBuffer
{
public:
    /** Most channels a buffer holds. */
    static constexpr uint64_t kMaxChannels = 32;

    /** Allocates a block for the given channels and samples. Any thread but the audio thread. */
    AudioBuffer (uint64_t channels, uint64_t samples, int poolIndexToUse) : poolIndex (poolIndexToUse)
    {
        channelPointers.fill (nullptr);

        if (channels == 0 || channels > kMaxChannels || samples > std::numeric_limits<uint64_t>::max() / 64)
        {
            poolIndex = -1;
            return;
        }

        const uint64_t newStride = (samples * sizeof (T) + 31) / 32 * 32;
        const uint64_t newBlockSize = newStride * channels;

        if (poolIndex >= 0)
            data = static_cast<T*> (
                CachedMemoryPool::getInstance()->allocate (static_cast<std::size_t> (newBlockSize)));

        if (data == nullptr)
        {
            poolIndex = -1;
            data = static_cast<T*> (brx::malloc (static_cast<std::size_t> (newBlockSize)));
        }

        if (data == nullptr)
            return;

        numChannels = channels;
        numSamples = samples;
        stride = newStride;
        blockSize = newBlockSize;

        for (uint64_t c = 0; c < numChannels; ++c)
            channelPointers[c] = reinterpret_cast<T*> (reinterpret_cast<char*> (data) + c * stride);
    }

    /** Wraps memory owned by someone else; frees nothing. More than 32 channels give an empty buffer.
        Any thread. */
    AudioBuffer (T* const* channels, uint64_t channelCount, uint64_t samples)
    {
        channelPointers.fill (nullptr);

        if (channels == nullptr || channelCount > kMaxChannels)
            return;

        for (uint64_t c = 0; c < channelCount; ++c)
            channelPointers[c] = channels[c];

        numChannels = channelCount;
        numSamples = samples;
    }

    virtual ~AudioBuffer()
    {
        if (data == nullptr)
            return;

        if (poolIndex >= 0)
        {
            // A pool deleted at shut-down has already freed its blocks.
            if (auto* pool = CachedMemoryPool::getInstanceWithoutCreating())
                pool->release (data);
        }
        else
        {
            brx::free (data);
        }
    }

    uint64_t getNumChannels() const override { return numChannels; }
    uint64_t getNumSamples() const override { return numSamples; }

    /** Bytes from one channel's start to the next (0 for wrapped memory). Any thread. */
    uint64_t getStride() const noexcept { return stride; }

    /** Bytes of the whole block (0 for wrapped memory). Any thread. */
    uint64_t getBlockSize() const noexcept { return blockSize; }

    /** Where the block came from: 0 or above the pool, -1 the vector library's allocator. Any thread. */
    int getPoolIndex() const noexcept { return poolIndex; }

    /** Channel c's samples, null for a channel the buffer does not have. Any thread. */
    T* getChannel (uint64_t c) const noexcept { return c < kMaxChannels ? channelPointers[c] : nullptr; }

protected:
    /** Where the two destination slots of a reader's read go: the buffer channel of each, or -1. */
    struct ReadChannels
    {
        int slot0 = -1;
        int slot1 = -1;
        bool wroteOneChannel() const noexcept { return (slot0 < 0) != (slot1 < 0); }
    };

    /** The channel choice of a read request for this buffer and a reader of `readerChannels` channels. */
    ReadChannels chooseReadChannels (int readerChannels, bool wantLeft, bool wantRight) const noexcept
    {
        ReadChannels choice;

        if (numChannels == 0 || readerChannels <= 0)
            return choice;

        if (wantLeft == wantRight)
        {
            choice.slot0 = 0;
            if (readerChannels >= 2 && numChannels >= 2)
                choice.slot1 = 1;
        }
        else if (wantLeft || readerChannels < 2)
        {
            choice.slot0 = 0;
        }
        else
        {
            choice.slot1 = 0;
        }

        return choice;
    }

    uint64_t numChannels = 0;
    uint64_t numSamples = 0;
    uint64_t stride = 0;
    uint64_t blockSize = 0;
    T* data = nullptr;
    std::array<T*, kMaxChannels> channelPointers{};
    int poolIndex = -1;

private:
    JUCE_DECLARE_NON_COPYABLE (AudioBuffer)
};

} // namespace brio
