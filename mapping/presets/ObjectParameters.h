#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace mapping
{

/** The option values of one circuit object: port name to value text, ordered by code point. Inserting a
    key that is present keeps the present value (`emplace`); code that must overwrite assigns through the
    key. A plain value, copied freely. */
using ObjectParameters = std::map<juce::String, juce::String>;

} // namespace mapping
