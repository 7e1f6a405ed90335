#pragma once

#include "foundation/lube/ObjectInterface.h"

#include <juce_core/juce_core.h>

namespace lube
{

/** An object with a true-or-false state. */
class Logic : public ObjectInterface
{
public:
    /** The state. (Named apart from the object query getLogic, which returns the interface.) Any thread
        that may read the object. */
    virtual bool getLogicValue() const = 0;

    /** Changes the state. Thread that changes the object. */
    virtual void setLogic (bool state) = 0;

private:
    JUCE_LEAK_DETECTOR (Logic)
};

} // namespace lube
