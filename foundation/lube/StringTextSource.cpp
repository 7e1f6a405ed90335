#include "foundation/lube/StringTextSource.h"

namespace lube
{

StringTextSource::StringTextSource (const juce::String& textToRead, int start, int endIndex)
    : position (start), end (endIndex), text (textToRead), cursor (text.getCharPointer())
{
    // Reading past the terminator would leave the string's storage, so the end never exceeds the text.
    auto length = text.length();
    if (end < 0 || end > length)
        end = length;

    if (position < 0)
        position = 0;

    if (position < end)
        cursor += position;
}

wchar_t StringTextSource::next()
{
    jassert (hasMore());
    if (!hasMore())
        return 0;

    ++position;
    return (wchar_t)cursor.getAndAdvance();
}

bool StringTextSource::hasMore()
{
    return position < end;
}

} // namespace lube
