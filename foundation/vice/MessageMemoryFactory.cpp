#include "foundation/vice/MessageMemoryFactory.h"

#include <atomic>
#include <new>

namespace juce
{

namespace message_memory_detail
{
    // Constructed on first use. The static message poster touches it while it is constructed, so the holder
    // is destroyed after the poster has released the messages it still queues at process exit.
    struct InstalledMessageMemoryFactory
    {
        ~InstalledMessageMemoryFactory() { delete pointer.exchange (nullptr); }

        std::atomic<MessageMemoryFactory*> pointer{nullptr};
    };

    static InstalledMessageMemoryFactory& installedMessageMemoryFactory()
    {
        static InstalledMessageMemoryFactory holder;
        return holder;
    }
} // namespace message_memory_detail

std::unique_ptr<MessageMemoryFactory>
MessageMemoryFactory::install (std::unique_ptr<MessageMemoryFactory> factory)
{
    auto& holder = message_memory_detail::installedMessageMemoryFactory();
    return std::unique_ptr<MessageMemoryFactory> (holder.pointer.exchange (factory.release()));
}

MessageMemoryFactory* MessageMemoryFactory::getInstalled() noexcept
{
    return message_memory_detail::installedMessageMemoryFactory().pointer.load (std::memory_order_acquire);
}

void* MessageMemoryFactory::allocateMessage (std::size_t size)
{
    if (auto* factory = getInstalled())
        return factory->allocate (size);

    return ::operator new (size);
}

void MessageMemoryFactory::releaseMessage (void* block) noexcept
{
    if (block == nullptr)
        return;

    if (auto* factory = getInstalled())
        if (factory->release (block))
            return;

    ::operator delete (block);
}

} // namespace juce
