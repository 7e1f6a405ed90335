/*
 * Splits short texts into typed tokens and compares them with a table, then checks the colour
 * scheme that belongs to those types. The helper drives the tokeniser over a code document much as
 * an editor would, one token per call until the text ends. Token types also serve as positions in
 * the scheme, which ties the two tests together.
 */
#include "skin/tools/XmlCodeTokeniser.h"

#include <gtest/gtest.h>

using maquillage::XmlCodeTokeniser;

namespace tokeniser_test
{
/** The types and texts of every token of the text. */
std::vector<std::pair<int, juce::String>> tokenise (const juce::String& text)
{
    juce::CodeDocument document;
    document.replaceAllContent (text);
    XmlCodeTokeniser tokeniser;
    // Reads from the document, which must outlive it.
    juce::CodeDocument::Iterator source (document);
    std::vector<std::pair<int, juce::String>> tokens;

    for (;;)
    {
        // Skipped before the end is tested, so that spaces at the end of the text give no extra
        // token and no token starts with one.
        source.skipWhitespace();

        if (source.isEOF())
            return tokens;

        // The token's text is cut from the original between the positions before and after the
        // call. Each call has to move the iterator on, or this loop would not end.
        const auto start = source.getPosition();
        const auto type = tokeniser.readNextToken (source);
        tokens.emplace_back (type, text.substring (start, source.getPosition()));
    }
}
} // namespace tokeniser_test

TEST (XmlCodeTokeniser, ReadsNumbersOperatorsAndWordsAsTheEditorColoursThem)
{
    using T = XmlCodeTokeniser;
    struct Case
    {
        const char* text;
        std::vector<std::pair<int, juce::String>> tokens;
    };

    const Case cases[] = {
        {"a-b", {{T::tokenIdentifier, "a"}, {T::tokenOperator, "-"}, {T::tokenIdentifier, "b"}}},
        {"-5", {{T::tokenIntegerLiteral, "-5"}}},
        {"0x1F 017", {{T::tokenIntegerLiteral, "0x1F"}, {T::tokenIntegerLiteral, "017"}}},
        {"1.5e3f .5 10L",
         {{T::tokenFloatLiteral, "1.5e3f"}, {T::tokenFloatLiteral, ".5"}, {T::tokenIntegerLiteral, "10L"}}},
        {"12abc", {{T::tokenError, "1"}, {T::tokenError, "2"}, {T::tokenIdentifier, "abc"}}},
        {"@interface wchar_t if",
         {{T::tokenKeyword, "@interface"}, {T::tokenIdentifier, "wchar_t"}, {T::tokenKeyword, "if"}}},
        {"a <<= b && c -- d != e",
         {{T::tokenIdentifier, "a"},
          {T::tokenOperator, "<<="},
          {T::tokenIdentifier, "b"},
          {T::tokenOperator, "&&"},
          {T::tokenIdentifier, "c"},
          {T::tokenOperator, "--"},
          {T::tokenIdentifier, "d"},
          {T::tokenOperator, "!="},
          {T::tokenIdentifier, "e"}}},
        {"x /= 2 // rest\n/* block */ #define Y",
         {{T::tokenIdentifier, "x"},
          {T::tokenOperator, "/="},
          {T::tokenIntegerLiteral, "2"},
          {T::tokenComment, "// rest\n"},
          {T::tokenComment, "/* block */"},
          {T::tokenPreprocessor, "#define Y"}}},
        {"f(\"a\\\"b\", 'c');",
         {{T::tokenIdentifier, "f"},
          {T::tokenBracket, "("},
          {T::tokenStringLiteral, "\"a\\\"b\""},
          {T::tokenPunctuation, ","},
          {T::tokenStringLiteral, "'c'"},
          {T::tokenBracket, ")"},
          {T::tokenPunctuation, ";"}}},
        {"\"open /* never closed", {{T::tokenStringLiteral, "\"open /* never closed"}}},
        {"a.b $",
         {{T::tokenIdentifier, "a"},
          {T::tokenPunctuation, "."},
          {T::tokenIdentifier, "b"},
          {T::tokenError, "$"}}},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // Compares types, texts and their number at once, so a missing or additional token fails
        // as well.
        EXPECT_EQ (tokeniser_test::tokenise (c.text), c.tokens);
    }
}

TEST (XmlCodeTokeniser, TheSchemeHasElevenEntriesInTypeOrder)
{
    XmlCodeTokeniser tokeniser;
    const auto scheme = tokeniser.getDefaultColourScheme();
    // The order matters as much as the colours: an editor looks up a token's colour by using its
    // type as the index, so a moved entry would colour the wrong tokens.
    const std::pair<const char*, juce::uint32> expected[] = {
        {"Error", 0xffcc0000},       {"Comment", 0xff00aa00},          {"Keyword", 0xff0000cc},
        {"Identifier", 0xff000000},  {"Integer literal", 0xff880000},  {"Float literal", 0xff885500},
        {"String", 0xff990099},      {"Operator", 0xff225500},         {"Bracket", 0xff000055},
        {"Punctuation", 0xff004400}, {"Preprocessor Text", 0xff660000}};

    // Stops the test on a wrong size, before the loop reads entries that may not exist.
    ASSERT_EQ (scheme.types.size(), 11);

    for (int i = 0; i < 11; ++i)
    {
        EXPECT_EQ (scheme.types[i].name, expected[i].first);
        EXPECT_EQ (scheme.types[i].colour.getARGB(), expected[i].second);
    }
}
