/*
 * Builds small scanners from a few token rules each and compares the full token sequence of short
 * texts with the expected one. makeScanner sets up the rules, scanAll feeds a text through until
 * the end token, and expectScans compares the ids and texts for a list of cases. The last test
 * covers the scanner's own checking calls.
 */
#include "foundation/lube/Scanner.h"

#include "foundation/lube/StringTextSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace scanner_test
{

using Tokens = std::vector<std::pair<int32_t, juce::String>>;

// Both special ids are negative and so cannot collide with the token ids, which count up from 1.
constexpr int32_t endId = -1;
constexpr int32_t errorId = -2;

enum Id : int32_t
{
    integer = 1,
    real,
    hexadecimal,
    hexadecimalByte,
    unsignedInteger,
    identifier,
    quoted,
    months,
    keyword,
    symbol
};

// Scans the whole text, up to and including the end token.
Tokens scanAll (lube::Scanner& scanner, const juce::String& input)
{
    lube::StringTextSource source (input);
    Tokens tokens;
    juce::String text;
    // The limit ends the loop for a scanner that never reaches the end token. The list then lacks
    // that token, so the comparison fails instead of the test hanging.
    for (int guard = 0; guard < 100; ++guard)
    {
        // The id is returned and the matched text is written into the string, which is reused for
        // each token.
        auto token = scanner.scan (source, text);
        tokens.emplace_back (token, text);
        if (token == endId)
            break;
    }
    return tokens;
}

// A scanner built by the given steps, with blanks skipped.
std::unique_ptr<lube::Scanner> makeScanner (const std::function<void (lube::Scanner&)>& addRules)
{
    auto scanner = std::make_unique<lube::Scanner> (endId, errorId);
    // Blanks separate tokens but produce none, so the expected lists do not mention them.
    scanner->addIgnoredCharacters (" \t\n");
    addRules (*scanner);
    return scanner;
}

struct Case
{
    juce::String input;
    Tokens expected;
};

void expectScans (lube::Scanner& scanner, const std::vector<Case>& cases)
{
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.input);
        auto expected = c.expected;
        // The end token is added here, so a case lists only its real tokens, and anything left
        // over after them makes the case fail.
        expected.emplace_back (endId, juce::String());
        EXPECT_EQ (scanAll (scanner, c.input), expected);
    }
}

TEST (Scanner, IntegersHaveNoLeadingZeroAndNoMinusZero)
{
    auto scanner = makeScanner ([] (lube::Scanner& s) { s.addIntegerToken (integer); });
    // After a 0 no further digit may join the number, so 007 falls apart into 0, 0 and 7. The
    // minus belongs to the number and is no operator: 5-3 is 5 followed by -3.
    expectScans (*scanner, {
                               {"0", {{integer, "0"}}},
                               {"7", {{integer, "7"}}},
                               {"-12", {{integer, "-12"}}},
                               {"007", {{integer, "0"}, {integer, "0"}, {integer, "7"}}},
                               {"-0", {{errorId, "-0"}}},
                               {"5-3", {{integer, "5"}, {integer, "-3"}}},
                           });
}

TEST (Scanner, UnsignedIntegersRefuseTheMinus)
{
    auto scanner = makeScanner ([] (lube::Scanner& s) { s.addUnsignedIntegerToken (unsignedInteger); });
    // The refused text comes back as one error token holding -1, not as an error followed by the
    // number 1.
    expectScans (*scanner, {
                               {"0 42", {{unsignedInteger, "0"}, {unsignedInteger, "42"}}},
                               {"-1", {{errorId, "-1"}}},
                           });
}

TEST (Scanner, RealsNeedTheirPointAndSplitBeforeAnExponent)
{
    auto scanner = makeScanner (
        [] (lube::Scanner& s)
        {
            s.addIntegerToken (integer);
            s.addRealToken (real);
            s.addIdentifierToken (identifier);
        });
    // The longest match wins, so 1.5 is one real and not the integer 1 with a rest. A point
    // without digits after it is enough, as in 1. with nothing behind. In the last case the
    // integer rule gives up at -0 while the real rule still hopes for a point, so the blank that
    // disappoints it ends up in the error text.
    expectScans (*scanner, {
                               {"1.5", {{real, "1.5"}}},
                               {"1.", {{real, "1."}}},
                               {"0.05", {{real, "0.05"}}},
                               {"-0.5", {{real, "-0.5"}}},
                               {"10.250", {{real, "10.250"}}},
                               {"1", {{integer, "1"}}},
                               {"1e5", {{integer, "1"}, {identifier, "e5"}}},
                               // After "-0" only the real is alive, and it dies one character late.
                               {"-0 ", {{errorId, "-0 "}}},
                           });
}

TEST (Scanner, HexadecimalNumbersTakeAnyDigitsAndBytesExactlyTwo)
{
    auto scanner = makeScanner (
        [] (lube::Scanner& s)
        {
            s.addIntegerToken (integer);
            s.addHexadecimalToken (hexadecimal);
            s.addIdentifierToken (identifier);
        });
    // The prefix alone already counts as a number, and digits of either case are taken. G is no
    // hexadecimal digit, so 0x1G ends after the 1 and G starts an identifier.
    expectScans (*scanner, {
                               {"0x", {{hexadecimal, "0x"}}},
                               {"0x1F", {{hexadecimal, "0x1F"}}},
                               {"0xfff", {{hexadecimal, "0xfff"}}},
                               {"0x1G", {{hexadecimal, "0x1"}, {identifier, "G"}}},
                           });

    auto bytes = makeScanner (
        [] (lube::Scanner& s)
        {
            s.addHexadecimalByteToken (hexadecimalByte);
            s.addUnsignedIntegerToken (unsignedInteger);
        });
    // The byte rule stops after two digits, which leaves the 3 of 0xA93 as a number of its own.
    // With one digit too few the scanner does not fall back to the shorter match 0: the whole of
    // 0x1 is an error.
    expectScans (*bytes, {
                             {"0x1f", {{hexadecimalByte, "0x1f"}}},
                             {"0xA93", {{hexadecimalByte, "0xA9"}, {unsignedInteger, "3"}}},
                             {"0x1", {{errorId, "0x1"}}},
                         });
}

TEST (Scanner, KeywordListsGiveOneIdForEveryText)
{
    auto scanner = makeScanner (
        [] (lube::Scanner& s)
        {
            s.addKeywordsToken (months, juce::StringArray{"M", "months", "month"});
            s.addKeywordToken (keyword, "th");
            s.addIdentifierToken (identifier);
        });
    // The texts of the list also fit the identifier rule, yet the keyword rules, added before it,
    // win. A longer match beats a keyword, so the is an identifier although it begins with th, and
    // an unfinished keyword such as mon is an identifier too.
    expectScans (*scanner, {
                               {"M months month", {{months, "M"}, {months, "months"}, {months, "month"}}},
                               {"mon", {{identifier, "mon"}}},
                               {"th the", {{keyword, "th"}, {identifier, "the"}}},
                           });
}

TEST (Scanner, QuotedStringsKeepTheirQuotesAndEscapes)
{
    auto scanner = makeScanner (
        [] (lube::Scanner& s)
        {
            // The second character given is the quote, the third the escape. An escaped quote does
            // not close the string, and the token text keeps the backslash instead of being
            // unescaped.
            s.addQuotedStringToken (quoted, '"', '\\');
            s.addIdentifierToken (identifier);
        });
    expectScans (*scanner, {
                               {"\"a\\\"b\" c", {{quoted, "\"a\\\"b\""}, {identifier, "c"}}},
                               {"\"open", {{errorId, "\"open"}}},
                           });
}

TEST (Scanner, SymbolTokensTakeAnyCodePoint)
{
    // Building the characters from their numbers keeps the test independent of the encoding of the
    // source. Both lie outside ASCII, so a scanner working byte by byte in UTF-8 would split them.
    const auto eAcute = juce::String::charToString ((juce::juce_wchar)0xE9);
    auto scanner = makeScanner (
        [&] (lube::Scanner& s)
        {
            s.addSymbolToken (symbol, 0x20AC);
            s.addKeywordToken (keyword, eAcute);
        });
    expectScans (*scanner,
                 {
                     {juce::String::charToString ((juce::juce_wchar)0x20AC) + " " + eAcute,
                      {{symbol, juce::String::charToString ((juce::juce_wchar)0x20AC)}, {keyword, eAcute}}},
                 });
}

TEST (Scanner, CheckScansStopsAtTheFirstFailure)
{
    auto scanner = makeScanner (
        [] (lube::Scanner& s)
        {
            s.addIntegerToken (integer);
            s.addIdentifierToken (identifier);
        });

    EXPECT_TRUE (scanner->checkScan ("a 1", {identifier, integer, endId}));
    // The first token of the text is an identifier, so the expected integer does not match.
    EXPECT_FALSE (scanner->checkScan ("a 1", {integer}));

    // A check may stop short of the end token: the second one lists only the integer and still
    // passes.
    const lube::Scanner::ScanCheck good[] = {lube::Scanner::ScanCheck ("x") << identifier << endId,
                                             lube::Scanner::ScanCheck ("-3") << integer};
    EXPECT_TRUE (scanner->checkScans (good, 2));
    // With a count of 0 there is nothing that could fail, so the result is true.
    EXPECT_TRUE (scanner->checkScans (good, 0));

    // x is an identifier, so the first check fails, and the correct second one cannot rescue the
    // result.
    const lube::Scanner::ScanCheck bad[] = {lube::Scanner::ScanCheck ("x") << integer,
                                            lube::Scanner::ScanCheck ("-3") << integer};
    EXPECT_FALSE (scanner->checkScans (bad, 2));
    EXPECT_TRUE (scanner->selfTest());
}

} // namespace scanner_test
