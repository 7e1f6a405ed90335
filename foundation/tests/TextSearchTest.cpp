#include "foundation/lube/StringTextSource.h"
#include "foundation/lube/TextSearch.h"
#include "foundation/lube/TextSearchMatching.h"
#include "foundation/lube/TokenStream.h"
#include "foundation/lube/Value.h"
#include "foundation/lube/ValueScanner.h"

#include <gtest/gtest.h>

#include <limits>

namespace text_search_test
{

using lube::TextSearch;

bool parseSearch (TextSearch& search, const juce::String& text, int32_t* nextToken = nullptr)
{
    lube::StringTextSource source (text);
    lube::TokenStream tokens (source, lube::ValueScanner::getInstance());
    const bool parsed = search.parse (tokens);
    if (nextToken != nullptr)
        *nextToken = tokens.lookAhead (1);
    return parsed;
}

TEST (TextSearch, DefaultIsInvalidAndMatchesOnlyThroughAnEmptyPattern)
{
    const TextSearch search;
    EXPECT_FALSE (search.isValid());
    EXPECT_FALSE (search.isCaseSensitive());
    EXPECT_FALSE (search.isWhitespaceSignificant());
    EXPECT_TRUE (search.matches ("anything"));
    EXPECT_FALSE (TextSearch ("a", TextSearch::none, false, false).matches ("a"));
}

TEST (TextSearch, EveryOperatorWithEitherFlag)
{
    struct Case
    {
        const char* pattern;
        int op;
        bool caseSensitive;
        bool whitespaceSignificant;
        const char* text;
        bool matches;
    };
    const Case cases[] = {
        {"ABC", TextSearch::equals, false, false, "abc", true},
        {"ABC", TextSearch::equals, true, false, "abc", false},
        {"abc", TextSearch::equals, true, false, "abc", true},
        {"a  b", TextSearch::equals, false, false, "a b", true},
        {"a  b", TextSearch::equals, false, true, "a b", false},
        {"He", TextSearch::startsWith, false, false, "hello", true},
        {"He", TextSearch::startsWith, true, false, "hello", false},
        {"el", TextSearch::startsWith, false, false, "hello", false},
        {" h", TextSearch::startsWith, false, false, "\t\thello", true},
        {" h", TextSearch::startsWith, false, true, "\t\thello", false},
        {"two  words", TextSearch::contains, false, false, "some two words here", true},
        {"two  words", TextSearch::contains, false, true, "some two words here", false},
        {"TWO", TextSearch::contains, true, false, "some two words", false},
        {"TWO", TextSearch::contains, false, false, "some two words", true},
        {"LO", TextSearch::endsWith, false, false, "hello", true},
        {"LO", TextSearch::endsWith, true, false, "hello", false},
        {"o ", TextSearch::endsWith, false, false, "hello\n\n", true},
        {"o ", TextSearch::endsWith, false, true, "hello\n\n", false},
        {"", TextSearch::endsWith, true, true, "anything", true},
        {"", TextSearch::equals, false, false, "", true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.pattern) + " / " + juce::String (c.op) + " / " + c.text);
        const TextSearch search (c.pattern, c.op, c.caseSensitive, c.whitespaceSignificant);
        EXPECT_TRUE (search.isValid());
        EXPECT_EQ (c.matches, search.matches (c.text));
    }
}

TEST (TextSearch, PrintsOperatorThenFlagsThenTheQuotedPattern)
{
    EXPECT_EQ ("*^-\"abc\"", TextSearch ("abc", TextSearch::startsWith, true, false).toString());
    EXPECT_EQ ("*=_\"a\"", TextSearch ("a", TextSearch::equals, false, true).toString());
    EXPECT_EQ ("*$_-\"\\\"\\\\\"", TextSearch ("\"\\", TextSearch::endsWith, true, true).toString());
    EXPECT_EQ ("*/\"\"", TextSearch ("", TextSearch::contains, false, false).toString());
    EXPECT_EQ ("\"x\"", TextSearch ("x", TextSearch::none, false, false).toString());
}

TEST (TextSearch, EveryCriterionReadsBackEqual)
{
    const juce::String patterns[] = {"a b", "", "say \"hi\\there\"", "5", "_"};

    for (int op = TextSearch::equals; op <= TextSearch::endsWith; ++op)
        for (int flags = 0; flags < 4; ++flags)
            for (const auto& pattern : patterns)
            {
                const TextSearch written (pattern, op, (flags & 1) != 0, (flags & 2) != 0);
                SCOPED_TRACE (written.toString());
                TextSearch read;
                int32_t next = 0;
                ASSERT_TRUE (parseSearch (read, written.toString() + " ,", &next));
                EXPECT_EQ (lube::ValueScanner::Comma, next);
                EXPECT_EQ (written.getOperator(), read.getOperator());
                EXPECT_EQ (written.isCaseSensitive(), read.isCaseSensitive());
                EXPECT_EQ (written.isWhitespaceSignificant(), read.isWhitespaceSignificant());
                EXPECT_EQ (written.getPattern(), read.getPattern());
            }
}

TEST (TextSearch, BarePatternIsTakenAsWritten)
{
    TextSearch search;
    ASSERT_TRUE (parseSearch (search, "*/ word"));
    EXPECT_EQ (TextSearch::contains, search.getOperator());
    EXPECT_EQ ("word", search.getPattern());
}

TEST (TextSearch, FailedParseKeepsTheCriterionAndTheTokens)
{
    const char* const texts[] = {"\"abc\"", "*= 5", "*^_- }", "*$", "- \"x\""};

    for (const auto* text : texts)
    {
        SCOPED_TRACE (text);
        TextSearch search ("kept", TextSearch::contains, true, false);
        int32_t next = 0;
        EXPECT_FALSE (parseSearch (search, text, &next));
        EXPECT_EQ ("kept", search.getPattern());
        EXPECT_EQ (TextSearch::contains, search.getOperator());
        EXPECT_TRUE (search.isCaseSensitive());
        EXPECT_FALSE (search.isWhitespaceSignificant());

        lube::StringTextSource source (text);
        lube::TokenStream untouched (source, lube::ValueScanner::getInstance());
        EXPECT_EQ (untouched.lookAhead (1), next);
    }
}

TEST (TextSearch, SearchableValuesMatchTheirTexts)
{
    const TextSearch contains ("o w", TextSearch::contains, false, false);
    EXPECT_TRUE (lube::searchMatchesText (contains, "Hello  World"));

    lube::Value text ("Hello  World");
    EXPECT_TRUE (text.getType()->matches (text.getValueData(), contains));

    const lube::Value number (int32_t (42));
    EXPECT_TRUE (
        number.getType()->matches (number.getValueData(), TextSearch ("42", TextSearch::equals, 0, 0)));
    EXPECT_FALSE (
        number.getType()->matches (number.getValueData(), TextSearch ("4", TextSearch::equals, 0, 0)));

    lube::Value duration;
    duration.setRelativeTime (3725.0);
    EXPECT_TRUE (duration.getType()->matches (duration.getValueData(),
                                              TextSearch ("01:02", TextSearch::startsWith, 0, 0)));

    const lube::Value notANumber (std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE (
        notANumber.getType()->matches (notANumber.getValueData(), TextSearch ("", TextSearch::equals, 0, 0)));
    EXPECT_FALSE (notANumber.getType()->matches (notANumber.getValueData(),
                                                 TextSearch ("n", TextSearch::contains, 0, 0)));
}

} // namespace text_search_test
