#pragma once

#include "foundation/lube/ObjectInterface.h"

#include <juce_core/juce_core.h>

namespace lube
{

/** Anything that can fill an object made of a sequence of elements. */
class Composer : public ObjectInterface
{
public:
private:
    JUCE_LEAK_DETECTOR (Composer)
};

} // namespace lube
