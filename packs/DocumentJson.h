#pragma once

#include <juce_core/juce_core.h>

namespace torvane_engine
{

/** The one JSON reader of the import walk and the document readers: a file read whole and parsed, with
    bounds that keep a hostile file from exhausting memory or the stack. Any thread. */
struct DocumentJson
{
    /** Files larger than this are no document. */
    static constexpr juce::int64 kMaximumBytes = 64 * 1024 * 1024;

    /** Arrays and objects nested deeper than this are no document. */
    static constexpr int kMaximumDepth = 256;

    /** The file's JSON value when it is a JSON object within the bounds, else a void value. */
    static juce::var readObject (const juce::File& file);

    /** The text's JSON value when it is a JSON object within the depth bound, else a void value. */
    static juce::var parseObject (const juce::String& text);

    /** True when no array or object of the text (outside strings) nests deeper than the bound. */
    static bool isWithinDepth (const juce::String& text, int maximumDepth = kMaximumDepth);
};

} // namespace torvane_engine
