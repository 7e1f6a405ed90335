#pragma once

#include <juce_core/juce_core.h>

namespace torvane_program
{

/** The built-in skin's resource by its name, a relative path with "\" separators ("modules\module.init.xml"):
    the resource's constant bytes, never copied, with size set to their number; null with a size of 0 for
    any other name, the same path with "/" separators included. Any thread. */
const char* getSkinResource (const juce::String& name, int& size);

/** The built-in skin's resource names, in list order. Any thread. */
const char* const* getSkinResourceNames();

/** The number of the built-in skin's resources. Any thread. */
int getNumSkinResources();

} // namespace torvane_program
