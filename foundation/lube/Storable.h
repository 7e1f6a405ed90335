#pragma once

#include "foundation/lube/ObjectInterface.h"

#include <juce_core/juce_core.h>

namespace lube
{

/** An object that writes itself to a stream and reads itself back. */
class Storable : public ObjectInterface
{
public:
    /** Writes the object to the stream; answers whether it could. Any thread that may read the object. */
    virtual bool store (juce::OutputStream& output) const = 0;

    /** Reads the object from the stream; answers whether it could. Thread that changes the object. */
    virtual bool restore (juce::InputStream& input) = 0;

private:
    JUCE_LEAK_DETECTOR (Storable)
};

} // namespace lube
