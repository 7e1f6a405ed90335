#include "foundation/task/ThreadSafeAsyncUpdater.h"

#include "foundation/vice/MessageMemoryFactory.h"

#include <cstddef>

namespace task
{

/** The message posted by a trigger. Its memory comes from the installed message memory factory, or the
    ordinary heap when none is installed; JUCE frees it after delivery. */
class ThreadSafeAsyncUpdater::UpdateMessage : public juce::Message
{
public:
    static void* operator new (std::size_t size)
    {
        return juce::MessageMemoryFactory::allocateMessage (size);
    }

    static void operator delete (void* block) noexcept { juce::MessageMemoryFactory::releaseMessage (block); }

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

ThreadSafeAsyncUpdater::~ThreadSafeAsyncUpdater()
{
    cancelPendingUpdate();
}

void ThreadSafeAsyncUpdater::triggerAsyncUpdate()
{
    if (pending.testAndSet())
        internal.postMessage (new UpdateMessage());
}

void ThreadSafeAsyncUpdater::cancelPendingUpdate() noexcept
{
    pending.clear();
}

void ThreadSafeAsyncUpdater::handleUpdateNowIfNeeded()
{
    if (pending.clear())
        handleAsyncUpdate();
}

bool ThreadSafeAsyncUpdater::isUpdatePending() const noexcept
{
    return pending.read();
}

} // namespace task
