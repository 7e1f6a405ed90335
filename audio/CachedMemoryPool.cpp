/*
 * Hands out whole memory blocks under one lock. allocate marks a free block as in use, enlarging
 * it or adding another when needed, and releaseNow finds that block again by its memory address. A
 * release from another thread travels as a message through handleMessage to releaseNow, so the
 * block stays taken until the message thread gets to it. The single instance sits in a slot with
 * its own creation lock.
 */
#include "audio/CachedMemoryPool.h"

#include "audio/ProcessSingleton.h"
#include "dsp/VectorKernels.h"

#include <algorithm>

namespace brio
{

namespace
{
    using CachedMemoryPoolSlot = ProcessSingleton<CachedMemoryPool>;

    /** A release posted to the message thread: kind 0 carries the pointer to give back. */
    struct CachedMemoryPoolMessage : public juce::Message
    {
        CachedMemoryPoolMessage (int messageKind, void* blockPointer)
            : kind (messageKind), pointer (blockPointer)
        {
        }

        int kind;
        void* pointer;
    };
} // namespace

CachedMemoryPool::DynamicMemoryBlock::DynamicMemoryBlock (std::size_t bytes)
    : memory (brx::malloc (bytes)), capacity (memory != nullptr ? bytes : 0)
{
}

CachedMemoryPool::DynamicMemoryBlock::~DynamicMemoryBlock()
{
    brx::free (memory);
}

bool CachedMemoryPool::DynamicMemoryBlock::resize (std::size_t size)
{
    // The new memory is obtained before the old is freed, so a failure leaves the block with its
    // old memory and capacity. Contents are not carried over; allocate calls this on free blocks
    // only.
    void* fresh = brx::malloc (size);

    if (fresh == nullptr)
        return false;

    brx::free (memory);
    memory = fresh;
    capacity = size;
    return true;
}

CachedMemoryPool* CachedMemoryPool::getInstance()
{
    if (auto* existing = CachedMemoryPoolSlot::instance.load (std::memory_order_acquire))
        return existing;

    const juce::ScopedLock creation (CachedMemoryPoolSlot::creationLock());

    // Looks again under the lock, because another thread may have created the pool since the first
    // load. The release store pairs with the acquire loads, so a thread that sees the pointer also
    // sees the finished pool.
    if (CachedMemoryPoolSlot::instance.load() == nullptr)
        CachedMemoryPoolSlot::instance.store (new CachedMemoryPool(), std::memory_order_release);

    return CachedMemoryPoolSlot::instance.load();
}

CachedMemoryPool* CachedMemoryPool::getInstanceWithoutCreating() noexcept
{
    return CachedMemoryPoolSlot::instance.load (std::memory_order_acquire);
}

void CachedMemoryPool::deleteInstance()
{
    const juce::ScopedLock creation (CachedMemoryPoolSlot::creationLock());
    delete CachedMemoryPoolSlot::instance.exchange (nullptr);
}

CachedMemoryPool::CachedMemoryPool()
{
    for (int i = 0; i < 2; ++i)
        blocks.push_back (std::make_unique<DynamicMemoryBlock> (kBlockBytes));
}

CachedMemoryPool::~CachedMemoryPool()
{
    CachedMemoryPoolSlot::forget (this);
}

void* CachedMemoryPool::allocate (std::size_t size)
{
    const juce::ScopedLock sl (lock);

    // The third block waits for the first request so that it can be sized for it. Asked for 150
    // MiB, a new pool adds a block of 150 MiB, which then replaces the 100 MiB candidate below
    // because 150 <= 150 and 150 > 100.
    if (blocks.size() <= 2)
        blocks.push_back (std::make_unique<DynamicMemoryBlock> (std::max (size, kBlockBytes)));

    DynamicMemoryBlock* candidate = nullptr;

    for (auto& block : blocks)
    {
        if (block->inUse)
            continue;

        if (candidate == nullptr)
            candidate = block.get();
        else if ((block->capacity > size && block->capacity < candidate->capacity) ||
                 (block->capacity <= size && block->capacity > candidate->capacity))
            candidate = block.get();
    }

    if (candidate == nullptr)
    {
        if (static_cast<int> (blocks.size()) >= kMaxBlocks)
            return nullptr;

        blocks.push_back (std::make_unique<DynamicMemoryBlock> (std::max (size, kBlockBytes)));
        candidate = blocks.back().get();
    }

    // A block whose allocation failed has null memory and capacity 0, so it gets another try here.
    if ((candidate->capacity < size || candidate->memory == nullptr) && !candidate->resize (size))
        return nullptr;

    // Until releaseNow clears this flag the address stays fixed, since blocks in use are skipped
    // above and never resized.
    candidate->inUse = true;
    return candidate->memory;
}

void CachedMemoryPool::release (void* pointer)
{
    if (pointer == nullptr)
        return;

    if (juce::MessageManager::existsAndIsCurrentThread())
        releaseNow (pointer);
    else
        postMessage (new CachedMemoryPoolMessage (0, pointer));
}

void CachedMemoryPool::handleMessage (const juce::Message& message)
{
    if (auto* m = dynamic_cast<const CachedMemoryPoolMessage*> (&message); m != nullptr && m->kind == 0)
        releaseNow (m->pointer);
}

void CachedMemoryPool::releaseNow (void* pointer)
{
    const juce::ScopedLock sl (lock);

    for (auto& block : blocks)
        if (block->memory == pointer)
            block->inUse = false;
}

int CachedMemoryPool::getNumBlocks() const
{
    const juce::ScopedLock sl (lock);
    return static_cast<int> (blocks.size());
}

std::size_t CachedMemoryPool::getBlockCapacity (int index) const
{
    const juce::ScopedLock sl (lock);
    return juce::isPositiveAndBelow (index, static_cast<int> (blocks.size()))
               ? blocks[static_cast<std::size_t> (index)]->capacity
               : 0;
}

bool CachedMemoryPool::isBlockInUse (int index) const
{
    const juce::ScopedLock sl (lock);
    return juce::isPositiveAndBelow (index, static_cast<int> (blocks.size())) &&
           blocks[static_cast<std::size_t> (index)]->inUse;
}

} // namespace brio
