#pragma once

#include "foundation/lube/ObjectInterface.h"

#include "foundation/lube/Index.h"

#include <juce_core/juce_core.h>

namespace lube
{

/** An object that is one choice among a numbered set. */
class Enumerable : public ObjectInterface
{
public:
    /** The number of choices. Any thread that may read the object. */
    virtual Index getNumChoices() const = 0;

    /** The position of the current choice. Any thread that may read the object. */
    virtual Index getChoiceIndex() const = 0;

    /** Picks the choice at the given position. Thread that changes the object. */
    virtual void setChoiceIndex (Index index) = 0;

private:
    JUCE_LEAK_DETECTOR (Enumerable)
};

} // namespace lube
