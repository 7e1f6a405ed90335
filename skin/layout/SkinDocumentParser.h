#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace maquillage
{

/** Parses every document of a skin: manifests, application and style documents, includes and drawings.

    The text is read by JUCE's XML parser, whose error texts and tolerance of undefined entities the skin
    engine relies on. Because that parser reports no position, a failing text is read once more by expat,
    and the error then carries the line and the innermost open element, as "line 12, in <style>: " followed
    by JUCE's text. Documents nested deeper than kMaxDepth elements are refused before JUCE's recursive
    parser sees them. */
class SkinDocumentParser
{
public:
    /** The deepest element nesting a skin document may have. */
    static constexpr int kMaxDepth = 256;

    /** The document's root element, or null with the located error text filled in. An empty text gives
        null with JUCE's "not enough input". Any thread. */
    static std::unique_ptr<juce::XmlElement> parse (const juce::String& text, juce::String& error);

    /** Parses the text; on failure logs name + ", " + the located error at level 4 on the developer console
        and gives null. Any thread. */
    static std::unique_ptr<juce::XmlElement> parseAndLog (const juce::String& text, const juce::String& name);

    /** What expat makes of a text: whether it found an error, on which line, inside which element, and the
        deepest nesting it reached before stopping. Any thread. */
    struct Survey
    {
        bool failed = false;
        bool tooDeep = false;
        int line = 0;
        juce::String element;
        juce::String expatError;
    };

    /** Reads the text with expat, stopping at the first error or once the nesting passes kMaxDepth. Any
        thread. */
    static Survey survey (const juce::String& text);
};

} // namespace maquillage
