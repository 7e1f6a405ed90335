/*
 * Each stage guards the next: readObject checks existence and size before loading, and parseObject
 * measures nesting before parsing. A refusal at any stage gives the same void var, so callers need
 * only one test.
 */
#include "packs/DocumentJson.h"

namespace torvane_engine
{

juce::var DocumentJson::readObject (const juce::File& file)
{
    if (!file.existsAsFile() || file.getSize() > kMaximumBytes)
        return {};

    return parseObject (file.loadFileAsString());
}

juce::var DocumentJson::parseObject (const juce::String& text)
{
    // JUCE's parser recurses once per level: the depth is checked before it runs.
    if (!isWithinDepth (text))
        return {};

    juce::var value;
    if (juce::JSON::parse (text, value).failed() || value.getDynamicObject() == nullptr)
        return {};

    return value;
}

// A flat scan without recursion of its own. With a maximum of 2, "[[1]]" passes, while "[[[" stops
// at the third bracket.
bool DocumentJson::isWithinDepth (const juce::String& text, int maximumDepth)
{
    auto depth = 0;
    auto inString = false;
    auto escaped = false;

    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (inString)
        {
            // The character after a backslash is skipped, so an escaped quote doesn't end the
            // string and brackets after it stay uncounted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
        {
            inString = true;
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > maximumDepth)
                return false;
        }
        else if (c == ']' || c == '}')
        {
            --depth;
        }
    }

    return true;
}

} // namespace torvane_engine
