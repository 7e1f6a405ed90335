#pragma once

#include <juce_core/juce_core.h>

namespace lube
{

/** Two factors applied to a font height: min gives the font of the narrowest measured width of a text,
    max that of the widest. No order between them is enforced. A plain value: any thread. */
class ScaleRange
{
public:
    /** Stores both factors. Any thread. */
    ScaleRange (float minToUse, float maxToUse) noexcept : min (minToUse), max (maxToUse) {}
    ScaleRange (const ScaleRange&) noexcept = default;
    ScaleRange& operator= (const ScaleRange&) noexcept = default;

    /** True when either factor differs as a float; a not-a-number on either side is a difference, so a
        range holding one is unequal even to itself. Any thread. */
    bool operator!= (const ScaleRange& other) const noexcept
    {
        return !(min == other.min && max == other.max);
    }

    float min;
    float max;

private:
    JUCE_LEAK_DETECTOR (ScaleRange)
};

} // namespace lube
