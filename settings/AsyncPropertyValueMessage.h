#pragma once

#include "settings/PropertyValue.h"

#include <juce_events/juce_events.h>

#include <cstddef>
#include <memory>

namespace settings
{

/** One change delivery posted to the message thread for one listener of a property value changed on
    another thread. The message loop releases it after delivery. */
class AsyncPropertyValueMessage : public juce::CallbackMessage
{
public:
    /** A delivery of the value behind the anchor to the listener, with the reason. Any thread. */
    AsyncPropertyValueMessage (std::shared_ptr<PropertyValue::Anchor> valueAnchor,
                               PropertyValueListener* listener, int reason);

    /** Calls the listener's propertyValueChangedAsync with the live value and the reason, unless the value
        has been destroyed or the listener has left it since the message was posted. Message thread. */
    void messageCallback() override;

    // The memory comes from the installed message memory factory (the program's message pools), and from
    // the ordinary heap while none is installed.
    static void* operator new (std::size_t size);
    static void operator delete (void* block) noexcept;

private:
    std::shared_ptr<PropertyValue::Anchor> anchor;
    PropertyValueListener* listener;
    int reason;

    JUCE_LEAK_DETECTOR (AsyncPropertyValueMessage)
};

} // namespace settings
