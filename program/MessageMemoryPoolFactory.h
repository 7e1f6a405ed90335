#pragma once

#include "program/MemoryPool.h"

#include "foundation/vice/MessageMemoryFactory.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace torvane_program
{

/** The message memory the program installs: one pool of equal blocks per message size, so posting a
    message normally costs one lock, a short search and one sorted insertion, and no heap call. Pools only
    grow (to the peak number of live messages of their size) until purge or destruction. One lock guards
    every pool. Any thread. */
class MessageMemoryPoolFactory : public juce::MessageMemoryFactory
{
public:
    /** The pools of 48-byte blocks (1024 made at once: posted messages) and of 40-byte blocks (64). */
    MessageMemoryPoolFactory();

    /** Frees every block of every pool, in use or free. */
    ~MessageMemoryPoolFactory() override;

    /** A block of exactly size bytes from the pool of that size; the first request of a new size makes
        its pool with the default block count. */
    void* allocate (std::size_t size) override;

    /** Returns the block to its pool; false, and nothing changed, for a pointer no pool handed out. */
    bool release (void* block) override;

    /** Frees every free block of every pool. */
    void purge() override;

    /** Grows the pool of that block size (made when missing) to at least count blocks in total. */
    void reserve (std::size_t size, int count);

    /** The number of pools. */
    int getNumPools() const;

    /** The block size of the pool at the index, in creation order. */
    int getBlockSize (int poolIndex) const;

    /** The blocks in use in the pool at the index. */
    int getNumUsedBlocks (int poolIndex) const;

    /** The free blocks of the pool at the index. */
    int getNumFreeBlocks (int poolIndex) const;

    /** The number of blocks a new pool makes at once. */
    static constexpr unsigned kDefaultBlockCount = 1024;

private:
    using Pool = brio::MemoryPool<juce::DummyCriticalSection>;

    Pool& poolFor (std::size_t size);

    unsigned defaultBlockCount = kDefaultBlockCount;
    std::vector<std::size_t> blockSizes;
    std::vector<std::unique_ptr<Pool>> pools;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MessageMemoryPoolFactory)
};

} // namespace torvane_program
