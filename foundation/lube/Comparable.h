#pragma once

#include "foundation/lube/ObjectInterface.h"

#include <juce_core/juce_core.h>

namespace lube
{

/** An object that orders itself against others of its kind. */
class Comparable : public ObjectInterface
{
public:
    /** True when the other object can be compared with this one. Any thread that may read both. */
    virtual bool canCompare (const Comparable* other) const = 0;

    /** Below, equal to or above 0 as this object comes before, with or after the other. Any thread that
        may read both. */
    virtual int32_t compare (const Comparable* other) const = 0;

private:
    JUCE_LEAK_DETECTOR (Comparable)
};

} // namespace lube
