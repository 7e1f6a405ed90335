/*
 * Feeds small documents to the parser and checks how it reports failure: a null root together with
 * an error text that gives a line and the innermost open element.
 */
#include "skin/layout/SkinDocumentParser.h"

#include <gtest/gtest.h>

using maquillage::SkinDocumentParser;

TEST (SkinDocumentParser, ErrorsNameTheLineAndTheInnermostElement)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* error;
    };

    const Case cases[] = {
        {"unmatched tag", "<application>\n<head>\n<style>\n<a/>\n</head>",
         "line 5, in <style>: unmatched tags"},
        {"truncated", "<application><body>", "line 1, in <body>: unmatched tags"},
        {"empty", "", "line 1: not enough input"},
        {"stray close", "<a>\n<b>\n</a>", "line 3, in <b>: unmatched tags"},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::String error;
        EXPECT_EQ (SkinDocumentParser::parse (c.text, error), nullptr);
        EXPECT_TRUE (error.startsWith (c.error)) << error;
    }
}

TEST (SkinDocumentParser, UndefinedEntitiesAreSkippedAsJuceDoes)
{
    juce::String error;
    auto root = SkinDocumentParser::parse ("<a text=\"x&nbsp;y\">&copy;</a>", error);
    ASSERT_NE (root, nullptr) << error;
    EXPECT_TRUE (error.isEmpty());

    auto survey = SkinDocumentParser::survey ("<a text=\"x&nbsp;y\">&copy;</a>");
    EXPECT_FALSE (survey.failed);
}

TEST (SkinDocumentParser, NestingDeeperThanTheLimitIsRefusedBeforeParsing)
{
    const auto deep = juce::String::repeatedString ("<n>\n", 100000);
    juce::String shallow;

    for (int i = 0; i < SkinDocumentParser::kMaxDepth; ++i)
        shallow << "<n>";

    for (int i = 0; i < SkinDocumentParser::kMaxDepth; ++i)
        shallow << "</n>";

    juce::String error;
    EXPECT_NE (SkinDocumentParser::parse (shallow, error), nullptr) << error;
    EXPECT_EQ (SkinDocumentParser::parse (deep, error), nullptr);
    EXPECT_EQ (error, "line 257, in <n>: nesting deeper than 256 elements");
}
