#pragma once

#include "foundation/lube/ObjectInterface.h"

#include "foundation/lube/Configurator.h"

#include <juce_core/juce_core.h>

namespace lube
{

/** An object with named properties. */
class Configurable : public Configurator
{
public:
private:
    JUCE_LEAK_DETECTOR (Configurable)
};

} // namespace lube
