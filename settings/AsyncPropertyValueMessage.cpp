#include "settings/AsyncPropertyValueMessage.h"

#include "foundation/vice/MessageMemoryFactory.h"

namespace settings
{

AsyncPropertyValueMessage::AsyncPropertyValueMessage (std::shared_ptr<PropertyValue::Anchor> valueAnchor,
                                                      PropertyValueListener* listenerToCall, int changeReason)
    : anchor (std::move (valueAnchor)), listener (listenerToCall), reason (changeReason)
{
}

void AsyncPropertyValueMessage::messageCallback()
{
    PropertyValue* value = nullptr;

    {
        const juce::ScopedLock sl (anchor->lock);
        value = anchor->value;

        if (value == nullptr || !value->hasListener (listener))
            return;
    }

    // Called outside the lock, so that the listener may change the value or its listeners. Values and
    // their listeners are destroyed on the message thread, so neither can vanish before the call.
    listener->propertyValueChangedAsync (value, reason);
}

void* AsyncPropertyValueMessage::operator new (std::size_t size)
{
    return juce::MessageMemoryFactory::allocateMessage (size);
}

void AsyncPropertyValueMessage::operator delete (void* block) noexcept
{
    juce::MessageMemoryFactory::releaseMessage (block);
}

} // namespace settings
