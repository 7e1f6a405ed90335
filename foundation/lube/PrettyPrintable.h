#pragma once

#include "foundation/lube/ObjectInterface.h"

#include <juce_core/juce_core.h>

namespace lube
{

/** An object with a display text. */
class PrettyPrintable : public ObjectInterface
{
public:
    /** The display text, which viewers show and searches match; it may be localised. Any thread that may
        read the object. */
    virtual juce::String prettyPrint() const = 0;

private:
    JUCE_LEAK_DETECTOR (PrettyPrintable)
};

} // namespace lube
