#pragma once

#include <juce_core/juce_core.h>

namespace core
{

class RefCounted;

/** Told when a release leaves an observed object with exactly one reference. */
class ReferenceObserver
{
public:
    /** Destroys the observer; it must have been cleared from every object it observes. Any thread. */
    virtual ~ReferenceObserver() = default;

    /** Called on the releasing thread right after a release left the object with one reference. */
    virtual void referenceCountReachedOne (RefCounted* object) = 0;

private:
    JUCE_LEAK_DETECTOR (ReferenceObserver)
};

} // namespace core
