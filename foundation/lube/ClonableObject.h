#pragma once

#include "foundation/lube/ObjectInterface.h"

#include "foundation/core/Clonable.h"

#include <juce_core/juce_core.h>

namespace lube
{

/** An object that can be copied through its interface. */
class ClonableObject : public ObjectInterface, public core::Clonable<ClonableObject>
{
public:
    /** A new copy of the object, owned by the caller (count 0). Any thread that may read the object. */
    [[nodiscard]] ClonableObject* clone() const override = 0;

private:
    JUCE_LEAK_DETECTOR (ClonableObject)
};

} // namespace lube
