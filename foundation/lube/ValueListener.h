#pragma once

#include <juce_core/juce_core.h>

namespace lube
{

class Value;

/** Hears that a value changed its type or its data; a change of type is followed by a change of data.
    Called synchronously on the thread that changed the value. */
class ValueListener
{
public:
    /** Destroys the listener; it must have left every value it listens to. */
    virtual ~ValueListener() = default;

    /** The value's type changed. Thread that changed the value. */
    virtual void valueTypeChanged (const Value* value) = 0;

    /** The value's data changed. Thread that changed the value. */
    virtual void valueDataChanged (const Value* value) = 0;

private:
    JUCE_LEAK_DETECTOR (ValueListener)
};

} // namespace lube
