#pragma once

namespace settings
{

class PropertyValue;

/** Told of every change of a property value and of its edition permission. Removes itself from the
    value before it is destroyed. */
class PropertyValueListener
{
public:
    virtual ~PropertyValueListener() = default;

    /** The value changed for the reason given (0 for every change of the settings). The value is the
        live one, read as it is now. Message thread. */
    virtual void propertyValueChangedAsync (const PropertyValue* value, int reason) = 0;

    /** The value's edition permission changed. The thread that changed it. */
    virtual void propertyEditionPermissionChanged (const PropertyValue* value);
};

} // namespace settings
