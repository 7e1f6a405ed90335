/*
 * Tests a tokenizer that is built from matching rules and reads characters from a source. Rules
 * are added with an id, and each call of matchToken then skips ignored text, follows the rules as
 * far as they go and returns the id of the longest match along with its text. When a match ends
 * because the next character does not fit, that one character goes back to the source for the next
 * call. The helpers at the top build two small rule sets and collect tokens until the end id, so
 * most tests compare whole token lists.
 */
#include "foundation/lube/Automaton.h"

#include "foundation/core/IteratorRangeSource.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace automaton_test
{

using Automaton = lube::Automaton;
using Tokens = std::vector<std::pair<int32_t, std::u32string>>;

// Both are negative and so cannot clash with the positive rule ids used in these tests.
constexpr int32_t endId = -1;
constexpr int32_t errorId = -2;

// Scans the whole text (stopping after the end token) and returns every token with its text.
Tokens scanAll (Automaton& automaton, const std::u32string& input)
{
    // The automaton reads wchar_t, while the expected texts are written as char32_t strings. The
    // copy goes character by character and is exact for the ASCII inputs used here.
    std::vector<wchar_t> characters (input.begin(), input.end());
    core::IteratorRangeSource<const wchar_t*> source (characters.data(),
                                                      characters.data() + characters.size());

    Tokens tokens;
    std::vector<wchar_t> text;
    // An automaton without rules returns the error id even at the end of the input, so the end id
    // would never come. The guard stops such a scan after 100 tokens.
    for (int guard = 0; guard < 100; ++guard)
    {
        auto token = automaton.matchToken (source, text);
        tokens.emplace_back (token, std::u32string (text.begin(), text.end()));
        if (token == endId)
            break;
    }
    return tokens;
}

// Rules "a" (1) and "abc" (2), in that order.
void addAAndAbc (Automaton& automaton)
{
    automaton.addTokenRule (1, Automaton::literal ("a"));
    automaton.addTokenRule (2, Automaton::literal ("abc"));
}

// White space skipped, the keyword "true" (1), "-" (2), an optional minus and digits (3), then identifiers
// (4) as a secondary rule.
void addSmallLanguage (Automaton& automaton)
{
    automaton.addIgnoredRule (Automaton::repetition (Automaton::anyOf (" \t\n")));
    automaton.addTokenRule (1, Automaton::literal ("true"));
    // A lone minus is this token, but a minus directly followed by a digit is part of a number,
    // because the longer match wins: "-5" gives 3, and "- 5" gives 2 and then 3.
    automaton.addTokenRule (2, Automaton::symbol ('-'));
    // One digit followed by a repetition means at least one digit, as a repetition alone would
    // also accept none.
    automaton.addTokenRule (
        3, Automaton::concatenation (
               Automaton::optional (Automaton::symbol ('-')),
               Automaton::concatenation (Automaton::digit(), Automaton::repetition (Automaton::digit()))));
    // "true" fits this rule and the keyword at the same length. As this one is secondary, the
    // keyword wins the tie.
    automaton.addSecondaryTokenRule (
        4,
        Automaton::concatenation (Automaton::letter(), Automaton::repetition (Automaton::letterOrDigit())));
}

TEST (Automaton, EmptyInputAndInputOfOnlyIgnoredTextGiveTheEndToken)
{
    Automaton automaton (endId, errorId);
    addSmallLanguage (automaton);

    EXPECT_EQ (scanAll (automaton, U""), (Tokens{{endId, U""}}));
    EXPECT_EQ (scanAll (automaton, U" \t\n  ").front().first, endId);
}

TEST (Automaton, WithoutRulesEveryMatchIsAnError)
{
    Automaton automaton (endId, errorId);
    // With no rules even the empty input is an error, unlike the empty input above, which gives
    // the end token.
    EXPECT_EQ (scanAll (automaton, U"").front().first, errorId);
    EXPECT_EQ (scanAll (automaton, U"x").front().first, errorId);
}

TEST (Automaton, LongestMatchWithOneCharacterOfLookBack)
{
    struct Case
    {
        const char* name;
        std::u32string input;
        Tokens expected;
    };

    // For "aabc" the second "a" stops the match one character after "a" was accepted, so it is
    // given back and starts "abc". For "abx" the last accepted position is two characters back
    // when "x" fails, out of reach, so the whole text becomes one error token.
    const Case cases[] = {
        {"a then end", U"a", {{1, U"a"}, {endId, U""}}},
        {"abc is the longer rule", U"abc", {{2, U"abc"}, {endId, U""}}},
        // "a" accepted two characters before every path died: no look-back that far.
        {"abx dies too late", U"abx", {{errorId, U"abx"}, {endId, U""}}},
        {"ab then the end", U"ab", {{errorId, U"ab"}, {endId, U""}}},
        {"a then abc", U"aabc", {{1, U"a"}, {2, U"abc"}, {endId, U""}}},
        {"unknown first character takes the rest", U"xaabc", {{errorId, U"xaabc"}, {endId, U""}}},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Automaton automaton (endId, errorId);
        addAAndAbc (automaton);
        EXPECT_EQ (scanAll (automaton, c.input), c.expected);
    }
}

TEST (Automaton, PrimaryRulesWinTiesAndLongerSecondaryMatchesWinOverPrefixes)
{
    struct Case
    {
        std::u32string input;
        Tokens expected;
    };

    // For "truex" both rules follow "true", but only the identifier goes on to the "x" and wins
    // with five characters. For "a & b" the blank before "&" is skipped as ignored text, so the
    // error token starts at "&" and then takes the rest.
    const Case cases[] = {
        {U"true", {{1, U"true"}, {endId, U""}}},
        {U"truex", {{4, U"truex"}, {endId, U""}}},
        {U"true7", {{4, U"true7"}, {endId, U""}}},
        {U"tru", {{4, U"tru"}, {endId, U""}}},
        {U"t", {{4, U"t"}, {endId, U""}}},
        {U"true x", {{1, U"true"}, {4, U"x"}, {endId, U""}}},
        // A rule that loops back into states reachable from the start, right after skipped text.
        {U"  -5 -5", {{3, U"-5"}, {3, U"-5"}, {endId, U""}}},
        {U"- 5", {{2, U"-"}, {3, U"5"}, {endId, U""}}},
        {U"a & b", {{4, U"a"}, {errorId, U"& b"}, {endId, U""}}},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.input.begin(), c.input.end()));
        Automaton automaton (endId, errorId);
        addSmallLanguage (automaton);
        EXPECT_EQ (scanAll (automaton, c.input), c.expected);
    }
}

TEST (Automaton, ExactlyOneCharacterIsPushedBackPerToken)
{
    Automaton automaton (endId, errorId);
    addSmallLanguage (automaton);

    const wchar_t input[] = {'a', 'b', ' ', 'c'};
    core::IteratorRangeSource<const wchar_t*> source (input, input + 4);
    std::vector<wchar_t> text;

    // The blank has to be read to learn that "ab" is over. It belongs to the next token and is
    // therefore pushed back.
    EXPECT_EQ (automaton.matchToken (source, text), 4);
    ASSERT_EQ (source.pushedBack.size(), 1u);
    EXPECT_EQ (source.pushedBack.back(), L' ');

    // This call takes the blank from the pushed-back characters, skips it and reads "c". The input
    // ends there, so nothing is given back, and the text holds only the new token.
    EXPECT_EQ (automaton.matchToken (source, text), 4);
    EXPECT_TRUE (source.pushedBack.empty());
    EXPECT_EQ (text, std::vector<wchar_t> ({'c'}));
}

TEST (Automaton, RulesThatMatchTheEmptyTextNeverYieldATokenByThemselves)
{
    Automaton automaton (endId, errorId);
    // The repetition also accepts the empty text. If that counted as a token, the scan of "b"
    // would return it without ever moving forward; it has to be an error instead.
    automaton.addTokenRule (1, Automaton::repetition (Automaton::symbol ('a')));

    EXPECT_EQ (scanAll (automaton, U"aa"), (Tokens{{1, U"aa"}, {endId, U""}}));
    EXPECT_EQ (scanAll (automaton, U"b").front(), (std::pair<int32_t, std::u32string>{errorId, U"b"}));
}

TEST (Automaton, AnyButCoversOnlyTheCharactersUpTo255)
{
    Automaton automaton (endId, errorId);
    // The rules overlap on purpose. A character such as "b" fits both and goes to the rule added
    // first, while "a" is refused by the first and so shows the second.
    automaton.addTokenRule (1, Automaton::anyBut ('a'));
    automaton.addTokenRule (2, Automaton::anyBut ('x', 'y'));

    const std::vector<std::pair<wchar_t, int32_t>> cases = {
        {0, 1}, {'b', 1}, {0xE9, 1}, {255, 1}, {'a', 2}, {256, errorId}, {0x20AC, errorId},
    };
    for (auto [character, expected] : cases)
    {
        SCOPED_TRACE ((int)character);
        std::vector<wchar_t> text;
        // 255 is the last character covered and 256 the first that no rule accepts.
        EXPECT_EQ (automaton.matchTokenInArray (&character, 1, text), expected);
    }

    Automaton pair (endId, errorId);
    // The two characters are given in descending order, and both must still be refused.
    pair.addTokenRule (1, Automaton::anyBut ('y', 'x'));
    std::vector<wchar_t> text;
    for (wchar_t refused : {L'x', L'y'})
        EXPECT_EQ (pair.matchTokenInArray (&refused, 1, text), errorId);
    // The direct neighbours of the refused pair and the lowest character, 0, are still accepted.
    for (wchar_t accepted : {L'w', L'z', (wchar_t)0})
        EXPECT_EQ (pair.matchTokenInArray (&accepted, 1, text), 1);
}

TEST (Automaton, DelimitedStringsNeedTheEscapeBeforeQuotesAndEscapes)
{
    Automaton automaton (endId, errorId);
    automaton.addTokenRule (1, Automaton::delimitedString ('"', '\\'));

    // Without the C++ escapes the text is "a\"b\\". The first backslash protects a quote and the
    // second protects a backslash, so the last quote closes the string.
    EXPECT_EQ (scanAll (automaton, U"\"a\\\"b\\\\\"").front().first, 1);
    EXPECT_EQ (scanAll (automaton, U"\"\"").front().first, 1);
    EXPECT_EQ (scanAll (automaton, U"\"abc").front().first, errorId);
    // A backslash before an ordinary letter is not a valid escape, so the string fails although it
    // is closed.
    EXPECT_EQ (scanAll (automaton, U"\"a\\b\"").front().first, errorId);
}

TEST (Automaton, CheckTokensComparesIdsInOrder)
{
    Automaton automaton (endId, errorId);
    addSmallLanguage (automaton);

    const std::u32string input = U"true 12 x";
    std::vector<wchar_t> characters (input.begin(), input.end());
    const auto length = (int)characters.size();

    const int32_t expected[] = {1, 3, 4, endId};
    // The end token may be part of the expected ids. With a count of 0 nothing is compared, and
    // the result is true.
    EXPECT_TRUE (automaton.checkTokens (characters.data(), length, expected, 4));
    EXPECT_TRUE (automaton.checkTokens (characters.data(), length, expected, 0));

    // Fails at the second id, since "12" is a number with id 3 and not an identifier.
    const int32_t wrong[] = {1, 4, 4};
    EXPECT_FALSE (automaton.checkTokens (characters.data(), length, wrong, 3));
}

TEST (Automaton, TokenIdsInUseAreNotFree)
{
    Automaton automaton (endId, errorId);
    addSmallLanguage (automaton);

    EXPECT_FALSE (automaton.isTokenFree (1));
    EXPECT_FALSE (automaton.isTokenFree (4));
    // The ignored rule was added under this id, so the id counts as taken like any other.
    EXPECT_FALSE (automaton.isTokenFree (Automaton::ignoredToken));
    EXPECT_TRUE (automaton.isTokenFree (5));

    automaton.clearRules();
    EXPECT_TRUE (automaton.isTokenFree (1));
    // Clearing must also reach the matching itself: a text that was a keyword before is now an
    // error.
    EXPECT_EQ (scanAll (automaton, U"true").front().first, errorId);
}

TEST (Automaton, AddingARuleAfterMatchingRecompiles)
{
    Automaton automaton (endId, errorId);
    automaton.addTokenRule (1, Automaton::literal ("ab"));
    // This first scan makes the automaton prepare itself for a single rule. The rule added next
    // must not be missed because of that earlier preparation.
    EXPECT_EQ (scanAll (automaton, U"b").front().first, errorId);

    automaton.addTokenRule (2, Automaton::symbol ('b'));
    // "ab" is accepted, the second "b" does not fit and is given back, and the new rule then
    // matches it as token 2.
    EXPECT_EQ (scanAll (automaton, U"abb"), (Tokens{{1, U"ab"}, {2, U"b"}, {endId, U""}}));
}

TEST (Automaton, PrintRulesWritesOneLinePerItemIndentedByOneSpace)
{
    Automaton automaton (endId, errorId);
    // Added first but printed last, because primary rules are listed before secondary ones. An
    // optional part is printed as a choice between its rule and the empty rule.
    automaton.addSecondaryTokenRule (7,
                                     Automaton::repetition (Automaton::optional (Automaton::symbol ('y'))));
    automaton.addTokenRule (3, Automaton::symbol ('x'));

    testing::internal::CaptureStdout();
    automaton.printRules();
    const auto printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ (printed, "TokenRule(\n"
                        " 3,\n"
                        " SymbolMatchingRule(x)\n"
                        ")\n"
                        "TokenRule(\n"
                        " 7,\n"
                        " RepetitionRule(\n"
                        "  AlternationRule(\n"
                        "   SymbolMatchingRule(y)\n"
                        "   ,\n"
                        "   EmptyRule\n"
                        "  )\n"
                        " )\n"
                        ")\n");
}

TEST (Automaton, ClonedRulesAreDeepCopiesThatMatchTheSame)
{
    auto original =
        Automaton::concatenation (Automaton::literal ("ab"), Automaton::repetition (Automaton::digit()));
    // The clone comes back as a raw pointer that the caller must own, hence the unique_ptr.
    std::unique_ptr<Automaton::Rule> copy (original->clone());
    // The original is destroyed before the copy is used, so a copy that still shared parts with it
    // would fail below.
    original.reset();

    Automaton automaton (endId, errorId);
    automaton.addTokenRule (1, std::move (copy));
    EXPECT_EQ (scanAll (automaton, U"ab12"), (Tokens{{1, U"ab12"}, {endId, U""}}));
}

} // namespace automaton_test
