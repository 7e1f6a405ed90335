#pragma once

#include <juce_events/juce_events.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace brio
{

/** A process-wide pool of very large preallocated blocks from which sample buffers can take their memory,
    so that loading large media does not call the system allocator each time. A block serves one buffer at
    a time and is never split; the pool holds between 2 and 5 blocks, and blocks are never given back to
    the system before the pool is deleted. Allocation may happen on any thread except the audio thread;
    releases from other threads are carried out on the message thread. */
class CachedMemoryPool : public juce::MessageListener
{
public:
    /** One pool block: 32-byte aligned memory, its capacity and whether a buffer holds it. */
    class DynamicMemoryBlock
    {
    public:
        /** Allocates `capacity` bytes; data() is null when that failed. Any thread. */
        explicit DynamicMemoryBlock (std::size_t capacity);
        virtual ~DynamicMemoryBlock();

        /** The block's memory. Any thread. */
        void* data() const noexcept { return memory; }

        /** Bytes the block holds. Any thread. */
        std::size_t getCapacity() const noexcept { return capacity; }

        /** Whether a buffer holds the block. Any thread, under the pool's lock. */
        bool isInUse() const noexcept { return inUse; }

    private:
        friend class CachedMemoryPool;

        /** Replaces the memory by new memory of exactly `size` bytes; false (block unchanged) when no
            memory could be had. */
        bool resize (std::size_t size);

        void* memory = nullptr;
        std::size_t capacity = 0;
        bool inUse = false;

        JUCE_DECLARE_NON_COPYABLE (DynamicMemoryBlock)
    };

    /** Bytes of a standard block (100 MiB). */
    static constexpr std::size_t kBlockBytes = 104857600;

    /** Most blocks the pool holds. */
    static constexpr int kMaxBlocks = 5;

    /** The process-wide pool, created on first use. Any thread but the audio thread. */
    static CachedMemoryPool* getInstance();

    /** The pool when it exists, else null; never creates it. Any thread. */
    static CachedMemoryPool* getInstanceWithoutCreating() noexcept;

    /** Deletes the process-wide pool (shut-down). Message thread, with no buffer holding a block. */
    static void deleteInstance();

    /** Builds a pool with two free standard blocks. Message thread. */
    CachedMemoryPool();
    ~CachedMemoryPool() override;

    /** A block of at least `size` bytes for one buffer, or null when all 5 blocks are in use (or memory
        ran out). Any thread but the audio thread. */
    void* allocate (std::size_t size);

    /** Marks the block whose memory this is as free; on a thread other than the message thread the release
        is carried out later on the message thread. Pointers the pool does not own are ignored. Any thread
        but the audio thread. */
    void release (void* pointer);

    /** Carries out a release posted from another thread. Message thread. */
    void handleMessage (const juce::Message& message) override;

    /** Number of blocks. Any thread. */
    int getNumBlocks() const;

    /** Capacity of block `index` in bytes, 0 for an index out of range. Any thread. */
    std::size_t getBlockCapacity (int index) const;

    /** Whether block `index` is held by a buffer. Any thread. */
    bool isBlockInUse (int index) const;

private:
    void releaseNow (void* pointer);

    mutable juce::CriticalSection lock;
    std::vector<std::unique_ptr<DynamicMemoryBlock>> blocks;

    JUCE_DECLARE_NON_COPYABLE (CachedMemoryPool)
};

} // namespace brio
