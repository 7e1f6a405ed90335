#pragma once

#include "foundation/lube/TextSource.h"

#include <juce_core/juce_core.h>

namespace lube
{

/** The characters of a string, from a start index up to an end index (in characters, not bytes). The
    string is copied, so the caller's string may change afterwards. One thread at a time. */
class StringTextSource : public TextSource
{
public:
    /** Delivers the characters from start up to end; a negative end means the text's length, and an end
        beyond the text is taken as the text's length. Reading thread. */
    explicit StringTextSource (const juce::String& textToRead, int start = 0, int end = -1);

    /** Returns the character at the current index and moves to the next one. Reading thread. */
    wchar_t next() override;

    /** True while the current index is below the end. Reading thread. */
    bool hasMore() override;

private:
    int32_t position;
    int32_t end;
    juce::String text;

    // Walks the text along with position, so reading stays linear in the text's length.
    juce::CharPointer_UTF8 cursor;

    JUCE_LEAK_DETECTOR (StringTextSource)
};

} // namespace lube
