#pragma once

#include "foundation/lube/ObjectInterface.h"

#include <juce_core/juce_core.h>

namespace lube
{

class Value;

/** An object that stands for a variable holding a typed value. */
class Variable : public ObjectInterface
{
public:
    /** True when the variable holds a value. Any thread that may read the object. */
    virtual bool hasVariableValue() const = 0;

    /** Copies the held value into the given one; answers whether there was one. Any thread that may read
        the object. */
    virtual bool getVariableValue (Value& value) const = 0;

    /** Makes the variable hold the given value; answers whether it was accepted. Thread that changes the
        object. */
    virtual bool setVariableValue (const Value& value) = 0;

private:
    JUCE_LEAK_DETECTOR (Variable)
};

} // namespace lube
