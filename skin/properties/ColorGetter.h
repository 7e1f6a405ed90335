#pragma once

#include <juce_graphics/juce_graphics.h>

namespace maquillage
{

/** Offers the colour a chooser currently holds, so that a listener can read it from whichever chooser
    broadcast. Message thread. */
class ColorGetter
{
public:
    /** The colour offered now. Message thread. */
    virtual juce::Colour getColor() const = 0;
};

} // namespace maquillage
