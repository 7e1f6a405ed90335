#include "foundation/task/ThreadSafeAsyncUpdater.h"

#include <atomic>
#include <new>

namespace task
{
namespace async_updater_detail
{
    std::atomic<const ThreadSafeAsyncUpdater::MessageMemory*> installedMemory { nullptr };

    void* allocateFromHeap (std::size_t size) { return ::operator new (size); }

    void releaseToHeap (void* block, std::size_t) { ::operator delete (block); }

    // Every block starts with the release function of the memory it came from, so that a message goes back
    // where it came from even when the installed memory changed while it waited in the queue.
    struct alignas (std::max_align_t) BlockHeader
    {
        void (*release) (void*, std::size_t);
        std::size_t size;
    };
} // namespace async_updater_detail

/** The message posted by a trigger. Its memory comes from the installed message memory, or the ordinary
    heap when none is installed; JUCE frees it after delivery. */
class ThreadSafeAsyncUpdater::UpdateMessage : public juce::Message
{
public:
    static void* operator new (std::size_t size)
    {
        using namespace async_updater_detail;
        const auto* memory = installedMemory.load();
        auto* allocate = memory != nullptr ? memory->allocate : &allocateFromHeap;
        auto* release = memory != nullptr ? memory->release : &releaseToHeap;
        const auto blockSize = size + sizeof (BlockHeader);

        auto* block = allocate (blockSize);

        if (block == nullptr)
            throw std::bad_alloc();

        auto* header = new (block) BlockHeader { release, blockSize };
        return header + 1;
    }

    static void operator delete (void* object) noexcept
    {
        using namespace async_updater_detail;

        if (object == nullptr)
            return;

        auto* header = static_cast<BlockHeader*> (object) - 1;
        const auto release = header->release;
        const auto blockSize = header->size;
        header->~BlockHeader();
        release (header, blockSize);
    }

private:
    JUCE_LEAK_DETECTOR (UpdateMessage)
};

ThreadSafeAsyncUpdater::ThreadSafeAsyncUpdaterInternal::ThreadSafeAsyncUpdaterInternal (
    ThreadSafeAsyncUpdater& updater)
    : owner (updater)
{
}

void ThreadSafeAsyncUpdater::ThreadSafeAsyncUpdaterInternal::handleMessage (const juce::Message&)
{
    // Nothing may touch this object after the call: the update may destroy the updater.
    if (owner.pending.clear())
        owner.handleAsyncUpdate();
}

ThreadSafeAsyncUpdater::ThreadSafeAsyncUpdater() : internal (*this) {}

ThreadSafeAsyncUpdater::~ThreadSafeAsyncUpdater() { cancelPendingUpdate(); }

void ThreadSafeAsyncUpdater::triggerAsyncUpdate()
{
    if (pending.testAndSet())
        internal.postMessage (new UpdateMessage());
}

void ThreadSafeAsyncUpdater::cancelPendingUpdate() noexcept { pending.clear(); }

void ThreadSafeAsyncUpdater::handleUpdateNowIfNeeded()
{
    if (pending.clear())
        handleAsyncUpdate();
}

bool ThreadSafeAsyncUpdater::isUpdatePending() const noexcept { return pending.read(); }

void ThreadSafeAsyncUpdater::setMessageMemory (const MessageMemory* memory) noexcept
{
    async_updater_detail::installedMemory = memory;
}

} // namespace task
