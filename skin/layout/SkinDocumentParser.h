#pragma once

#include "foundation/vice/GuardedXmlParser.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace maquillage
{

/** Parses every document of a skin: manifests, application and style documents, includes and drawings,
    through the guarded parser (vice::GuardedXmlParser): a document whose DOCTYPE declares entities, or
    one nested deeper than kMaxDepth elements, is refused before JUCE's recursive parser sees it, and an
    error carries the line and the innermost open element, as "line 12, in <style>: " followed by JUCE's
    text. */
class SkinDocumentParser
{
public:
    /** The deepest element nesting a skin document may have. */
    static constexpr int kMaxDepth = vice::GuardedXmlParser::kMaxDepth;

    /** The document's root element, or null with the located error text filled in. An empty text gives
        null with JUCE's "not enough input". Any thread. */
    static std::unique_ptr<juce::XmlElement> parse (const juce::String& text, juce::String& error);

    /** Parses the text; on failure logs name + ", " + the located error at level 4 on the developer console
        and gives null. Any thread. */
    static std::unique_ptr<juce::XmlElement> parseAndLog (const juce::String& text, const juce::String& name);

    /** What the guarded parser makes of a text: whether it is refused or expat found an error, on which
        line, inside which element. */
    using Survey = vice::GuardedXmlParser::Survey;

    /** The guarded parser's survey of the text. Any thread. */
    static Survey survey (const juce::String& text) { return vice::GuardedXmlParser::survey (text); }
};

} // namespace maquillage
