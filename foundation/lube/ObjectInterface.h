#pragma once

#include "foundation/lube/Object.h"

#include <juce_core/juce_core.h>

namespace lube
{

/** The base of every interface of the typed-object library. The object part is a virtual base, so a
    class that implements several interfaces still has one count and one listener list. */
class ObjectInterface : public virtual Object
{
public:
    /** Destroys the interface part; the most derived class destroys the shared object part. */
    ~ObjectInterface() override = default;

private:
    JUCE_LEAK_DETECTOR (ObjectInterface)
};

} // namespace lube
