#pragma once

#include "foundation/lube/LineWriter.h"

#include <juce_core/juce_core.h>

namespace lube
{

// Writing a list of texts through a line writer. A list is reached through a pointer-like handle (a raw
// pointer, a core::Ref, ...) to anything that answers size() and the text of item i through [i].

/** Writes one line: start, then each item between its prefix and suffix with the separator between
    consecutive items, then end; also for an empty list. Writer's thread. */
template <typename ListHandle>
void writeJoined (LineWriter& writer, const ListHandle& list, const juce::String& separator,
                  const juce::String& start, const juce::String& end, const juce::String& itemPrefix,
                  const juce::String& itemSuffix)
{
    juce::String line (start);
    const auto& items = *list;

    for (int i = 0; i < static_cast<int> (items.size()); ++i)
    {
        if (i > 0)
            line << separator;

        line << itemPrefix << juce::String (items[i]) << itemSuffix;
    }

    writer.writeLine (line + end);
}

/** One line of the items separated by tabs, after the start text. Writer's thread. */
template <typename ListHandle>
void writeTabSeparated (LineWriter& writer, const ListHandle& list, const juce::String& start)
{
    writeJoined (writer, list, "\t", start, {}, {}, {});
}

/** One line of the items separated by commas, after the start text. Writer's thread. */
template <typename ListHandle>
void writeCommaSeparated (LineWriter& writer, const ListHandle& list, const juce::String& start)
{
    writeJoined (writer, list, ",", start, {}, {}, {});
}

/** One line per item, in order; nothing for an empty list. Writer's thread. */
template <typename ListHandle> void writeEachLine (LineWriter& writer, const ListHandle& list)
{
    const auto& items = *list;

    for (int i = 0; i < static_cast<int> (items.size()); ++i)
        writer.writeLine (juce::String (items[i]));
}

} // namespace lube
