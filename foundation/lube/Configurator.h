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
    /** Hands this object's properties to the target; answers whether all were taken. Thread that owns
        both objects. */
    virtual bool configure (Configurable& target) = 0;

private:
    JUCE_LEAK_DETECTOR (Configurator)
};

} // namespace lube
