#pragma once

#include "settings/PropertyValueListener.h"

#include <juce_core/juce_core.h>

namespace settings
{

class PropertyValue;

/** The base of every editor component: binds the component to the one live value it edits. It listens to
    the value from construction (before any child widget exists) until destruction. User edits are
    written into the value at once; changes made elsewhere come back through propertyValueChangedAsync,
    on the message thread, and are shown without being written back. No copy of the value is kept. The
    derived class also derives from juce::Component. Message thread only. */
class PropertyComponent : public PropertyValueListener
{
public:
    /** Binds to the value and starts listening to it; the value must outlive the component. */
    explicit PropertyComponent (PropertyValue& value);

    /** Stops listening to the value. */
    ~PropertyComponent() override;

    PropertyComponent (const PropertyComponent&) = delete;
    PropertyComponent& operator= (const PropertyComponent&) = delete;

    /** The edited value. */
    PropertyValue& getPropertyValue() const noexcept { return *editedValue; }

private:
    PropertyValue* editedValue;

    JUCE_LEAK_DETECTOR (PropertyComponent)
};

} // namespace settings
