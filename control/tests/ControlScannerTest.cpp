/*
 * Checks how control texts are split into tokens, how number tokens become values, and that
 * parsing works on several threads at once. The helpers run the scanner through readControlText
 * and collect its tokens until the end token, so a case needs only a text and the expected ids.
 * The threaded test goes one level higher and parses whole commands, comparing each with a result
 * obtained beforehand on a single thread.
 */
#include "control/ControlScanner.h"

#include "control/ControlCommand.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using control::ControlScanner;
using Token = control::ControlScanner::Token;

namespace
{
std::vector<std::pair<int32_t, juce::String>> scanAll (const juce::String& text)
{
    // The token stream is handed to the callback, and whatever the callback returns becomes the
    // result of readControlText, so the tokens are copied out here.
    return control::readControlText (text,
                                     [] (lube::TokenStream& tokens)
                                     {
                                         std::vector<std::pair<int32_t, juce::String>> found;
                                         // The limit keeps a scanner that never reports the end
                                         // from hanging the test. It also means a text with more
                                         // than 100 tokens would come back cut short.
                                         for (int guard = 0; guard < 100; ++guard)
                                         {
                                             juce::String tokenText;
                                             auto id = tokens.nextToken (tokenText);
                                             if (id == Token::end)
                                                 break;
                                             found.emplace_back (id, tokenText);
                                         }
                                         return found;
                                     });
}

std::vector<int32_t> idsOf (const juce::String& text)
{
    std::vector<int32_t> ids;
    for (auto& token : scanAll (text))
        ids.push_back (token.first);
    return ids;
}
} // namespace

TEST (ControlScanner, ScansControlTextsIntoTheirTokens)
{
    struct Case
    {
        const char* text;
        std::vector<int32_t> ids;
    };
    // A keyword counts only as a whole word: "ctlx" and "the" are identifiers, although they begin
    // with "ctl" and "th". "1." is already a real and "0x" a hexadecimal without digits. An error
    // is the last token, so "a = b" gives an identifier and an error but nothing for "b". The
    // channel keywords are numbered from firstChannelKeyword, with app at +1 and grp at +8.
    const Case cases[]{
        {"@ctl[0x1][@][][0x21]",
         {Token::at, Token::ctlKeyword, Token::openBracket, Token::hexadecimal, Token::closeBracket,
          Token::openBracket, Token::at, Token::closeBracket, Token::openBracket, Token::closeBracket,
          Token::openBracket, Token::hexadecimal, Token::closeBracket}},
        {"@mod[0x3] .= SetModifier(3)",
         {Token::at, Token::firstChannelKeyword + 4, Token::openBracket, Token::hexadecimal,
          Token::closeBracket, Token::assign, Token::identifier, Token::openParenthesis, Token::integer,
          Token::closeParenthesis}},
        {".{-0.25}", {Token::dotBrace, Token::real, Token::closeBrace}},
        {"0.05 -0.5 1. 1 0x", {Token::real, Token::real, Token::real, Token::integer, Token::hexadecimal}},
        {"ctlx ctl[", {Token::identifier, Token::ctlKeyword, Token::openBracket}},
        {"nil true falsey th the",
         {Token::nilKeyword, Token::trueKeyword, Token::identifier, Token::thKeyword, Token::identifier}},
        {"== .= . ~ * \"",
         {Token::equals, Token::assign, Token::dot, Token::tilde, Token::star, Token::quote}},
        {"1e+06 -2.5e-07 3E5", {Token::real, Token::real, Token::real}},
        {"cat fam dev grp app reg cmd",
         {Token::firstChannelKeyword + 2, Token::firstChannelKeyword + 6, Token::firstChannelKeyword + 7,
          Token::firstChannelKeyword + 8, Token::firstChannelKeyword + 1, Token::firstChannelKeyword + 5,
          Token::firstChannelKeyword + 3}},
        {"a = b", {Token::identifier, Token::error}},
        {"-0", {Token::error}},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (idsOf (c.text), c.ids);
    }
}

TEST (ControlScanner, NumbersConvertFromTheirTokenTextsAndSaturate)
{
    // Numbers outside the range stop at its nearest end instead of wrapping: the last hexadecimal
    // text needs 65 bits and gives the largest 64-bit value. Reals overflow to infinity and
    // underflow to zero.
    EXPECT_EQ (ControlScanner::decimalValue ("-12"), -12);
    EXPECT_EQ (ControlScanner::decimalValue ("99999999999999999999"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ (ControlScanner::decimalValue ("-99999999999999999999"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ (ControlScanner::hexadecimalValue ("0x"), 0u);
    EXPECT_EQ (ControlScanner::hexadecimalValue ("0x1F"), 31u);
    EXPECT_EQ (ControlScanner::hexadecimalValue ("0x1ffffffffffffffff"),
               std::numeric_limits<uint64_t>::max());
    EXPECT_EQ (ControlScanner::realValue ("1."), 1.0);
    EXPECT_EQ (ControlScanner::realValue ("-2.5e-07"), -2.5e-07);
    EXPECT_EQ (ControlScanner::realValue ("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ (ControlScanner::realValue ("1e-999"), 0.0);
}

TEST (ControlScanner, TextsReadOnSeveralThreadsGiveTheSameResultsAsReadInTurn)
{
    const juce::String texts[]{"@ctl[0x1][0x2][][0x21] .= SetNormal(.[0.5])",
                               "@mod[0x3] .= ToggleModifier(3)", "@app[0x1001] .= Trigger",
                               "[1][2][3][4] .= AddReal(-0.125)"};

    // The expected texts are made before any thread starts and are only read afterwards, so the
    // threads can share them without a lock.
    std::vector<juce::String> expected;
    for (auto& text : texts)
    {
        control::ControlCommand command;
        EXPECT_TRUE (command.parse (text));
        expected.push_back (command.toString());
    }

    std::vector<std::thread> readers;
    // Each thread counts in its own element and the vector is not resized while they run, so plain
    // integers are enough.
    std::vector<int> mismatches (4, 0);
    for (size_t t = 0; t < 4; ++t)
        readers.emplace_back (
            [&, t]
            {
                for (int i = 0; i < 500; ++i)
                {
                    // Each thread starts at a different text, so different texts tend to be parsed
                    // at the same moment: thread 1 goes through 1, 2, 3, 0 and round again.
                    auto index = (t + (size_t)i) % 4;
                    control::ControlCommand command;
                    if (!command.parse (texts[index]) || command.toString() != expected[index])
                        ++mismatches[t];
                }
            });
    // The joins must come before the counts are read, since they make the threads' writes visible
    // here.
    for (auto& reader : readers)
        reader.join();

    EXPECT_EQ (mismatches, std::vector<int> (4, 0));
}
