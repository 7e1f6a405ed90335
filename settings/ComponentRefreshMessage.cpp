/*
 * Pairs the message's new and delete on one factory class, so the global delete must not free its
 * block.
 */
#include "settings/ComponentRefreshMessage.h"

#include "foundation/vice/MessageMemoryFactory.h"

namespace settings
{

void* ComponentRefreshMessage::operator new (std::size_t size)
{
    return juce::MessageMemoryFactory::allocateMessage (size);
}

void ComponentRefreshMessage::operator delete (void* block) noexcept
{
    juce::MessageMemoryFactory::releaseMessage (block);
}

} // namespace settings
