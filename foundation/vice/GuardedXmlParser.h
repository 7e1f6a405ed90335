#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace vice
{

/** The one way outside XML reaches JUCE's parser: skin documents, downloaded SVG pictures and the update
    server's reply. JUCE's parser recurses once per nested element and expands a DOCTYPE's entities
    recursively, so a hostile text could end the process; this parser refuses such texts first.

    A text whose DOCTYPE declares entities is refused (none of these documents needs them), and so is one
    nested deeper than kMaxDepth elements, measured by a scan that reads the text the way JUCE's parser
    does and does not stop at the first error. What passes is read by JUCE's parser, whose error texts and
    tolerance of undefined entities its users rely on. Because that parser reports no position, a failing
    text is read once more by expat, and the error then carries the line and the innermost open element,
    as "line 12, in <style>: " followed by the error. */
class GuardedXmlParser
{
public:
    /** The deepest element nesting a document may have. */
    static constexpr int kMaxDepth = 256;

    /** What the scan and expat make of a text: whether it is refused or expat found an error, on which
        line, inside which element, and why. */
    struct Survey
    {
        bool failed = false;
        bool refused = false; // too deep, entities declared, or a reference that runs off the end
        bool tooDeep = false;
        int line = 0;
        juce::String element;
        juce::String expatError;
    };

    /** The document's root element, or null with the located error text filled in. An empty text gives
        null with "line 1: not enough input". Any thread. */
    static std::unique_ptr<juce::XmlElement> parse (const juce::String& text, juce::String& error);

    /** The document's root element, or null. Any thread. */
    static std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

    /** Scans the text for what is refused, then reads it with expat, stopping at expat's first error.
        Any thread. */
    static Survey survey (const juce::String& text);
};

} // namespace vice
