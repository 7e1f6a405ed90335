#pragma once

#include "foundation/lube/ObjectInterface.h"

#include <juce_core/juce_core.h>

namespace lube
{

class TokenStream;

/** An object with a text form, never localised. */
class Serializable : public ObjectInterface
{
public:
    /** The text form. Any thread that may read the object. */
    virtual juce::String toString() const = 0;

    /** Reads the object from its text form; answers whether it could. Thread that changes the object. */
    virtual bool parse (TokenStream& tokens) = 0;

private:
    JUCE_LEAK_DETECTOR (Serializable)
};

} // namespace lube
