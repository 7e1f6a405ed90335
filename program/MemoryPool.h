#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <new>
#include <vector>

namespace brio
{

/** A pool of equal blocks, each its own heap allocation, that only grows: released blocks are kept for
    reuse until purge or destruction. Both block lists are kept in address order. LockType guards every
    operation; juce::DummyCriticalSection for a pool whose owner locks it. */
template <typename LockType> class MemoryPool
{
public:
    /** A pool of blocks of blockSize bytes with count free blocks made at once. Any thread. */
    MemoryPool (int blockSize, int count) : size (blockSize) { reserve (count); }

    /** Frees every block, in use or free. The owner's thread. */
    virtual ~MemoryPool()
    {
        const typename LockType::ScopedLockType sl (lock);

        for (auto* block : used)
            ::operator delete (block);
        for (auto* block : available)
            ::operator delete (block);
    }

    /** The size of every block, in bytes. Any thread. */
    int getBlockSize() const noexcept { return size; }

    /** A free block (the one with the highest address), or a new heap block when none is free. A failing
        heap passes its failure on. Any thread. */
    void* allocate()
    {
        const typename LockType::ScopedLockType sl (lock);
        void* block = nullptr;

        if (available.empty())
        {
            // Room for the new block in both lists first, so that release never has to grow a list.
            available.reserve (used.size() + available.size() + 1);
            used.reserve (used.size() + available.size() + 1);
            block = ::operator new (static_cast<std::size_t> (size));
        }
        else
        {
            block = available.back();
            available.pop_back();
        }

        insertSorted (used, block);
        return block;
    }

    /** Moves a block in use back to the free blocks; false and nothing changed for a block this pool did
        not hand out. Any thread. */
    bool release (void* block) noexcept
    {
        const typename LockType::ScopedLockType sl (lock);
        auto found = findSorted (used, block);

        if (found == used.end())
            return false;

        used.erase (found);
        insertSorted (available, block);
        return true;
    }

    /** True when the block is in use and came from this pool. Any thread. */
    bool isInUse (const void* block) const noexcept
    {
        const typename LockType::ScopedLockType sl (lock);
        return findSorted (used, const_cast<void*> (block)) != used.end();
    }

    /** Grows the pool to at least count blocks in total; nothing when it holds that many. Any thread. */
    void reserve (int count)
    {
        const typename LockType::ScopedLockType sl (lock);
        const auto wanted = static_cast<std::size_t> (std::max (count, 0));
        const auto held = used.size() + available.size();

        if (wanted <= held)
            return;

        used.reserve (wanted);
        available.reserve (wanted);

        for (auto i = held; i < wanted; ++i)
            insertSorted (available, ::operator new (static_cast<std::size_t> (size)));
    }

    /** Frees every free block; blocks in use stay valid. Any thread. */
    void purge() noexcept
    {
        const typename LockType::ScopedLockType sl (lock);

        for (auto* block : available)
            ::operator delete (block);
        available.clear();
    }

    /** The number of blocks in use. Any thread. */
    int getNumUsedBlocks() const noexcept
    {
        const typename LockType::ScopedLockType sl (lock);
        return static_cast<int> (used.size());
    }

    /** The number of free blocks. Any thread. */
    int getNumFreeBlocks() const noexcept
    {
        const typename LockType::ScopedLockType sl (lock);
        return static_cast<int> (available.size());
    }

private:
    using Blocks = std::vector<void*>;

    static Blocks::const_iterator findSorted (const Blocks& blocks, void* block) noexcept
    {
        auto found = std::lower_bound (blocks.begin(), blocks.end(), block, std::less<void*>());
        return found != blocks.end() && *found == block ? found : blocks.end();
    }

    static Blocks::iterator findSorted (Blocks& blocks, void* block) noexcept
    {
        auto found = std::lower_bound (blocks.begin(), blocks.end(), block, std::less<void*>());
        return found != blocks.end() && *found == block ? found : blocks.end();
    }

    // Callers reserve room first, so the insertion never reallocates.
    static void insertSorted (Blocks& blocks, void* block)
    {
        blocks.insert (std::lower_bound (blocks.begin(), blocks.end(), block, std::less<void*>()), block);
    }

    const int size;
    Blocks used;
    Blocks available;
    mutable LockType lock;

    JUCE_DECLARE_NON_COPYABLE (MemoryPool)
};

} // namespace brio
