#pragma once

#include "foundation/lube/ObjectInterface.h"

#include <juce_core/juce_core.h>

namespace lube
{

class Composite;

/** Anything that can fill an object made of a sequence of elements. */
class Composer : public ObjectInterface
{
public:
    /** Appends this object's elements to the target; answers whether all were taken. Thread that owns
        both objects. */
    virtual bool compose (Composite& target) = 0;

private:
    JUCE_LEAK_DETECTOR (Composer)
};

} // namespace lube
