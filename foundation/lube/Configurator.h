#pragma once

#include "foundation/lube/ObjectInterface.h"

#include <juce_core/juce_core.h>

namespace lube
{

class Configurable;

/** Anything that can configure an object with named properties. */
class Configurator : public ObjectInterface
{
public:
private:
    JUCE_LEAK_DETECTOR (Configurator)
};

} // namespace lube
