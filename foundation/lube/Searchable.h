#pragma once

#include "foundation/lube/ObjectInterface.h"

#include <juce_core/juce_core.h>

namespace lube
{

class TextSearch;

/** An object that a text search can match. */
class Searchable : public ObjectInterface
{
public:
    /** True when the search matches the object. Any thread that may read the object. */
    virtual bool matches (const TextSearch& search) const = 0;

private:
    JUCE_LEAK_DETECTOR (Searchable)
};

} // namespace lube
