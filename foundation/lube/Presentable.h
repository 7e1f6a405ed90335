#pragma once

#include "foundation/lube/ObjectInterface.h"

#include <juce_graphics/juce_graphics.h>

#include <juce_core/juce_core.h>

namespace lube
{

class SizeRange;
class Style;

/** An object that measures and paints itself. */
class Presentable : public ObjectInterface
{
public:
    /** Writes the widths the object needs in the given style. Message thread. */
    virtual void measure (SizeRange& size, const Style& style) const = 0;

    /** Paints the object into the area in the given style. Message thread. */
    virtual void paint (juce::Graphics& g, const juce::Rectangle<int>& area, const Style& style) const = 0;

    /** Flags that say how the object wants to be presented. Message thread. */
    virtual int presentationQuery() const = 0;

private:
    JUCE_LEAK_DETECTOR (Presentable)
};

} // namespace lube
