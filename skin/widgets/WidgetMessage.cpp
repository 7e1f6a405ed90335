/*
 * Pairs the class's allocation and release on the message memory factory, so both operators must
 * change together.
 */
#include "skin/widgets/WidgetMessage.h"

#include "foundation/vice/MessageMemoryFactory.h"

namespace maquillage
{

void* WidgetMessage::operator new (std::size_t size)
{
    return juce::MessageMemoryFactory::allocateMessage (size);
}

void WidgetMessage::operator delete (void* block) noexcept
{
    juce::MessageMemoryFactory::releaseMessage (block);
}

} // namespace maquillage
