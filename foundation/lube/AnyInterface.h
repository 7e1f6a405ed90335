#pragma once

#include <juce_core/juce_core.h>

namespace lube
{

class Object;

/** An entry of the interface registry: tells whether an object implements the entry's interface.
    Entries live for the whole process and are never deleted through this base. */
class AnyInterface
{
public:
    /** False for a null object, else whether the object implements the interface. Any thread. */
    virtual bool isImplementedBy (const Object* object) const = 0;

protected:
    AnyInterface() = default;
    ~AnyInterface() = default;

private:
    JUCE_LEAK_DETECTOR (AnyInterface)
};

} // namespace lube
