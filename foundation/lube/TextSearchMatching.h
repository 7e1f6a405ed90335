#pragma once

#include <juce_core/juce_core.h>

namespace lube
{

class TextSearch;

/** Whether the text search matches the text: the one place through which the searchable value types
    apply a lube::TextSearch. Any thread that may read both. */
bool searchMatchesText (const TextSearch& search, const juce::String& text);

} // namespace lube
