#pragma once

#include "foundation/core/Clonable.h"

#include <juce_core/juce_core.h>

namespace settings
{

/** The cloning interface of the settings' payloads: the core one under the settings' own name. */
template <typename T> using Clonable = core::Clonable<T>;

/** The payload of a custom property value: an object of its own class with its own text form and type
    name. Lives inside property values only, except the process-wide empty instances. One thread at a
    time, like the value that holds it. */
class CustomPropertyValue : public Clonable<CustomPropertyValue>
{
public:
    /** Replaces the payload from its text form. Owner's thread. */
    virtual void fromString (const juce::String& text) = 0;

    /** The text form. Owner's thread. */
    virtual juce::String toString() const = 0;

    /** A process-wide instance of the same class holding its empty value, kept until exit. Any thread. */
    virtual const CustomPropertyValue& getEmptyValue() const = 0;

    /** The class's fixed type name. Any thread. */
    virtual juce::String getTypeName() const = 0;

    /** True when the type name equals the text exactly. Any thread. */
    virtual bool isOfType (const juce::String& typeName) const = 0;

    /** True when the other payload is of the same class. Any thread. */
    virtual bool isSameTypeAs (const CustomPropertyValue& other) const = 0;
};

} // namespace settings
