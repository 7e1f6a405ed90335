#include "foundation/vice/TextHelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
juce::StringArray textHelpersArray (std::initializer_list<const char*> items)
{
    juce::StringArray result;

    for (auto* item : items)
        result.add (juce::String::fromUTF8 (item));

    return result;
}
} // namespace

TEST (TextHelpers, ByteOrderMarkIsSkippedOnlyAtTheStart)
{
    const char withMark[] = "\xef\xbb\xbf"
                            "abc";
    EXPECT_EQ (vice::stringFromUTF8WithoutBOM (withMark, 6), "abc");
    EXPECT_EQ (vice::stringFromUTF8WithoutBOM (withMark, 3), "");
    EXPECT_EQ (vice::stringFromUTF8WithoutBOM (nullptr, 0), "");

    const char markInside[] = "a\xef\xbb\xbf";
    EXPECT_EQ (vice::stringFromUTF8WithoutBOM (markInside, 4), juce::String::fromUTF8 ("a\xef\xbb\xbf"));

    const char* data = withMark;
    size_t size = 6;
    EXPECT_TRUE (vice::skipUTF8BOM (data, size));
    EXPECT_EQ (size, 3u);
    EXPECT_FALSE (vice::skipUTF8BOM (data, size));

    juce::MemoryBlock block (withMark, 6);
    EXPECT_TRUE (vice::removeUTF8BOM (block));
    EXPECT_EQ (block.toString(), "abc");
    juce::MemoryBlock tooShort ("\xef\xbb", 2);
    EXPECT_FALSE (vice::removeUTF8BOM (tooShort));
}

TEST (TextHelpers, MalformedUTF8DecodesWithinItsBytes)
{
    // A lead byte at the very end announces bytes that are not there; "abc" after it must stay unread.
    const char bytes[] = "x\xe2"
                         "abc";
    EXPECT_EQ (vice::stringFromUTF8WithoutBOM (bytes, 2).length(), 2);
    EXPECT_EQ (vice::stringFromUTF8WithoutBOM ("\xff\xfe", 2).length(), 2);
}

TEST (TextHelpers, ReadStreamAsStringDropsTheMark)
{
    juce::MemoryInputStream stream ("\xef\xbb\xbf"
                                    "abc",
                                    6, false);
    const auto text = vice::readStreamAsString (stream);
    EXPECT_EQ (text, "abc");
    EXPECT_EQ (text.length(), 3);
}

TEST (TextHelpers, LinesAreTrimmedAndEmptyOnesDropped)
{
    juce::StringArray lines;
    vice::splitLines ("one\r\n\r\ntwo", lines, true, false);
    EXPECT_EQ (lines, textHelpersArray ({"one", "two"}));

    juce::StringArray kept;
    vice::splitLines ("a\r\nb\n", kept, false, true);
    EXPECT_EQ (kept, textHelpersArray ({"a", "", "b", ""}));

    const char list[] = "\xef\xbb\xbf"
                        "en\n  fr \r\n\nde";
    juce::StringArray codes ("existing");
    vice::linesFromUTF8 (list, sizeof (list) - 1, codes);
    EXPECT_EQ (codes, textHelpersArray ({"existing", "en", "fr", "de"}));

    juce::MemoryInputStream stream (list, sizeof (list) - 1, false);
    juce::StringArray read;
    vice::readLines (stream, read);
    EXPECT_EQ (read, textHelpersArray ({"en", "fr", "de"}));
}

TEST (TextHelpers, SplitTextUsesAnyOfTheSeparators)
{
    juce::StringArray pieces;
    vice::splitText ("a,b;;c", pieces, ",;", true);
    EXPECT_EQ (pieces, textHelpersArray ({"a", "b", "", "c"}));

    juce::StringArray nonEmpty;
    vice::splitText ("a, ;c", nonEmpty, ",;", false);
    EXPECT_EQ (nonEmpty, textHelpersArray ({"a", "c"}));
}

TEST (TextHelpers, QuoteStrippingTokenizerKeepsEmptyTokensAndQuotedSeparators)
{
    struct TokenCase
    {
        const char* name;
        const char* text;
        std::vector<const char*> expected;
    };

    const std::vector<TokenCase> cases{
        {"empty text", "", {}},
        {"plain words", "a b", {"a", "b"}},
        {"two separators give an empty token", "a  b", {"a", "", "b"}},
        {"quoted separators belong to the token", "a  \"b c\"", {"a", "", "b c"}},
        {"tabs and line breaks separate", "a\tb\nc\rd", {"a", "b", "c", "d"}},
        {"trailing separator ends an empty token", "a ", {"a", ""}},
        {"empty quotes give an empty token", "\"\"", {""}},
        {"unterminated quote keeps what follows", "a \"b c", {"a", "b c"}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::StringArray tokens;
        const int count = vice::tokenize (tokens, c.text, true, false);
        EXPECT_EQ (count, static_cast<int> (c.expected.size()));
        ASSERT_EQ (tokens.size(), static_cast<int> (c.expected.size()));

        for (int i = 0; i < tokens.size(); ++i)
            EXPECT_EQ (tokens[i], juce::String (c.expected[(size_t)i]));
    }
}

TEST (TextHelpers, PlainTokenizingIsJuceStandardTokenizing)
{
    juce::StringArray tokens;
    EXPECT_EQ (vice::tokenize (tokens, "a  \"b c\"", true, true), 3);
    EXPECT_EQ (tokens, textHelpersArray ({"a", "", "\"b c\""}));

    juce::StringArray unquoted;
    EXPECT_EQ (vice::tokenize (unquoted, "a  \"b c\"", false, false), 4);
    EXPECT_EQ (unquoted, textHelpersArray ({"a", "", "\"b", "c\""}));
}

TEST (TextHelpers, LineAndWhitespaceFlattening)
{
    EXPECT_EQ (vice::toSingleLine ("a\r\nb\nc"), "a  b c");
    EXPECT_EQ (vice::collapseWhitespace ("  a \t\n b  "), " a b ");
    EXPECT_EQ (vice::collapseWhitespace (""), "");
}

TEST (TextHelpers, QuoteAndUnquoteRoundTrip)
{
    for (const juce::String text : {"plain", "say \"hi\"", "back\\slash", "\\\"both\\\"", ""})
    {
        SCOPED_TRACE (text);
        const auto quoted = vice::quote (text, '"', '\\');
        EXPECT_TRUE (quoted.startsWithChar ('"') && quoted.endsWithChar ('"'));
        EXPECT_EQ (vice::unquote (quoted, '"', '\\'), text);
    }

    EXPECT_EQ (vice::quote ("a\"b", '"', '\\'), "\"a\\\"b\"");
}

TEST (TextHelpers, TrailingCharactersAreTrimmed)
{
    EXPECT_EQ (vice::trimCharactersAtEnd ("name. . ", ". "), "name");
    EXPECT_EQ (vice::trimCharactersAtEnd ("...", "."), "");
    EXPECT_EQ (vice::trimCharactersAtEnd ("name", "."), "name");
}

TEST (TextHelpers, IdentifiersAndNames)
{
    EXPECT_TRUE (vice::isIdentifier ("abc12"));
    EXPECT_FALSE (vice::isIdentifier ("1abc"));
    EXPECT_FALSE (vice::isIdentifier ("ab_c"));
    EXPECT_TRUE (vice::isName ("a1_b-c"));
    EXPECT_FALSE (vice::isName (""));
    EXPECT_FALSE (vice::isName ("-a"));
    EXPECT_TRUE (vice::isNameCharacter ('-'));
    EXPECT_TRUE (vice::isLetterOrDigitRange ("ab-c", 0, 2));
    EXPECT_FALSE (vice::isLetterOrDigitRange ("ab-c", 0, -1));
    EXPECT_TRUE (vice::isLetterOrDigitRange ("ab-c", 2, 2));
    EXPECT_TRUE (vice::isNameCharacterRange ("ab-c", 0, 100));
}

TEST (TextHelpers, ZeroPadding)
{
    EXPECT_EQ (vice::zeroPadded (7, 3), "007");
    EXPECT_EQ (vice::zeroPadded (1234, 3), "1234");
    EXPECT_EQ (vice::zeroPadded (0, 1), "0");
    EXPECT_EQ (vice::zeroPadded (-5, 12), "-5");
    EXPECT_EQ (vice::zeroPadded (7.9, 2), "07");
    EXPECT_EQ (vice::zeroPadding (1, 40).length(), 16);
}

TEST (TextHelpers, RandomLettersHaveTheDocumentedShape)
{
    for (int i = 0; i < 50; ++i)
    {
        const auto letters = vice::randomLetters();
        EXPECT_GE (letters.length(), 10);
        EXPECT_LE (letters.length(), 29);
        EXPECT_TRUE (letters.containsOnly ("abcdefghijklmnopqrstuvwxy"));
    }
}

TEST (TextHelpers, StringArrayHelpers)
{
    auto strings = textHelpersArray ({"a", "b", "a", "c"});
    EXPECT_EQ (vice::countOccurrences (strings, "a"), 2);
    EXPECT_EQ (vice::countOccurrences (strings, "A"), 0);

    vice::reverseStrings (strings);
    EXPECT_EQ (strings, textHelpersArray ({"c", "a", "b", "a"}));
    vice::swapStrings (strings, 0, 2);
    vice::swapStrings (strings, 0, 9);
    EXPECT_EQ (strings, textHelpersArray ({"b", "a", "c", "a"}));

    juce::StringArray result ("stale");
    vice::withoutStrings (result, strings, textHelpersArray ({"a", "C"}));
    EXPECT_EQ (result, textHelpersArray ({"b", "c"}));
    EXPECT_TRUE (vice::isEmpty (juce::StringArray()));
    EXPECT_FALSE (vice::isEmpty (result));
}
