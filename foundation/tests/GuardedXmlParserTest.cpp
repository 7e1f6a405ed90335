/*
 * Tests an XML parser that surveys a text before JUCE reads it and refuses what JUCE cannot
 * survive. A refusal gives a null result and a message with the line and, where one is open, the
 * element. Ordinary documents must still pass, including some that strict XML would reject.
 */
#include "foundation/vice/GuardedXmlParser.h"

#include <gtest/gtest.h>

using vice::GuardedXmlParser;

namespace
{
juce::String nested (const juce::String& open, int count)
{
    return juce::String::repeatedString (open, count);
}
} // namespace

TEST (GuardedXmlParser, HostileTextsAreRefusedWithALocatedMessage)
{
    struct Case
    {
        const char* name;
        juce::String text;
        const char* error;
    };

    // Each of these ends the process when JUCE's parser is given it.
    const Case cases[] = {
        {"recursive entity", "<!DOCTYPE r [<!ENTITY a \"&xa;\">]><r>&a;</r>",
         "line 1: entity declarations are not accepted"},
        {"entity on a later line", "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n<!entity a \"b\">]>\n<r/>",
         "line 2: entity declarations are not accepted"},
        {"deep after a doubled attribute", "<r a=\"1\" a=\"2\">" + nested ("<n>", 200000),
         "line 1, in <n>: nesting deeper than 256 elements"},
        {"deep after a control character", "<r>\x01\n" + nested ("<n>", 200000),
         "line 2, in <n>: nesting deeper than 256 elements"},
        {"deep inside attributes JUCE reads", nested ("<g x=\"/>\">", 300),
         "line 1, in <g>: nesting deeper than 256 elements"},
        {"deep inside an unknown entity's name", "<r>&" + nested ("<e>", 300) + ";</r>",
         "line 1, in <e>: nesting deeper than 256 elements"},
        {"a character reference cut off", "<r>\n&#x4", "line 2, in <r>: character reference cut off"},
        {"one cut off in an attribute", "<r a=\"&#x", "line 1: character reference cut off"},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::String error;
        // The survey is also called by itself below, so both entry points have to agree on the
        // refusal.
        EXPECT_EQ (GuardedXmlParser::parse (c.text, error), nullptr);
        EXPECT_TRUE (error.startsWith (c.error)) << error;
        EXPECT_TRUE (GuardedXmlParser::survey (c.text).refused);
    }
}

TEST (GuardedXmlParser, WhatJuceReadsSafelyStillParses)
{
    // Each text comes close to a refusal: nesting at exactly the allowed depth, undeclared
    // entities, tags inside CDATA and comments that must not count as open, and 5000 siblings that
    // add no depth.
    const juce::String texts[] = {
        "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"svg11.dtd\"><svg width=\"2\"/>",
        nested ("<n>", GuardedXmlParser::kMaxDepth) + nested ("</n>", GuardedXmlParser::kMaxDepth),
        "<a text=\"x&nbsp;y&#x41;&amp;\">&copy;<![CDATA[<b><b>]]><!-- <c> --></a>",
        "<a href=\"x?y=1&z=2;\"><b/></a>",
        "<a>" + nested ("<b/>", 5000) + "</a>",
    };

    for (auto& text : texts)
    {
        SCOPED_TRACE (text.substring (0, 60));
        juce::String error;
        EXPECT_NE (GuardedXmlParser::parse (text, error), nullptr) << error;
        EXPECT_FALSE (GuardedXmlParser::survey (text).refused);
    }
}

TEST (GuardedXmlParser, JucesOwnErrorsAreLocatedByExpat)
{
    juce::String error;
    EXPECT_EQ (GuardedXmlParser::parse ("<a>\n<b>\n</a>", error), nullptr);
    EXPECT_TRUE (error.startsWith ("line 3, in <b>: unmatched tags")) << error;

    EXPECT_EQ (GuardedXmlParser::parse ("", error), nullptr);
    // No element is open in an empty text, so only the line is given.
    EXPECT_EQ (error, "line 1: not enough input");
}
