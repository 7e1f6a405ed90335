#pragma once

#include <juce_core/juce_core.h>

namespace windows_testing
{

/** The folder the built-in skin's files are kept in, as text. */
inline juce::File skinFolder()
{
    return juce::File (SELKIRT_TEST_DATA_DIR).getParentDirectory().getParentDirectory().getChildFile ("skin");
}

/** The names of the skin's resource list, in its order, with "\" separators as the table spells them. */
inline juce::StringArray listedSkinNames()
{
    juce::StringArray lines;
    lines.addLines (skinFolder().getChildFile ("resources.list").loadFileAsString());
    juce::StringArray names;

    for (auto& line : lines)
        if (line.trim().isNotEmpty() && !line.startsWithChar ('#'))
            names.add (line.trim().replaceCharacter ('/', '\\'));

    return names;
}

} // namespace windows_testing
