#pragma once

#include <juce_core/juce_core.h>

#include <random>
#include <string>

namespace skin_testing
{

/** The text with one to four random edits (a byte replaced, inserted or a run of up to 8 removed), the
    bytes decoded again as the skin sources decode them. */
inline juce::String mutateText (const juce::String& text, std::mt19937& random)
{
    auto bytes = std::string (text.toRawUTF8());
    const char alphabet[] = "<>/=\"'&;{}! ?-x\n\xff";
    const auto edits = 1 + random() % 4;

    for (unsigned e = 0; e < edits && !bytes.empty(); ++e)
    {
        const auto at = random() % bytes.size();

        switch (random() % 3)
        {
        case 0:
            bytes[at] = alphabet[random() % (sizeof (alphabet) - 1)];
            break;
        case 1:
            bytes.insert (at, 1, alphabet[random() % (sizeof (alphabet) - 1)]);
            break;
        default:
            bytes.erase (at, 1 + random() % 8);
            break;
        }
    }

    return juce::String::createStringFromData (bytes.data(), (int)bytes.size());
}

} // namespace skin_testing
