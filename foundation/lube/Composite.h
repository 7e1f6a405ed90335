#pragma once

#include "foundation/lube/ObjectInterface.h"

#include "foundation/lube/Composer.h"

#include <juce_core/juce_core.h>

namespace lube
{

/** An object made of a sequence of elements. */
class Composite : public Composer
{
public:
private:
    JUCE_LEAK_DETECTOR (Composite)
};

} // namespace lube
