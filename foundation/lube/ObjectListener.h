#pragma once

#include <juce_core/juce_core.h>

namespace lube
{

class Object;

/** Hears that an object changed. Called on the thread that changed the object. */
class ObjectListener
{
public:
    /** Destroys the listener; it must have left every object it listens to. */
    virtual ~ObjectListener() = default;

    /** The object changed. Thread that called notifyObjectChanged. */
    virtual void objectChanged (Object* object) = 0;

private:
    JUCE_LEAK_DETECTOR (ObjectListener)
};

} // namespace lube
