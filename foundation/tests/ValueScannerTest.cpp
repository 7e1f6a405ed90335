#include "foundation/lube/ValueScanner.h"

#include "foundation/lube/StringTextSource.h"
#include "foundation/lube/TokenStream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace value_scanner_test
{

using V = lube::ValueScanner;
using Tokens = std::vector<std::pair<int32_t, juce::String>>;

// Every token of the text up to and including the end, read through a token stream.
Tokens valueTokens (const juce::String& input)
{
    lube::StringTextSource source (input);
    lube::TokenStream stream (source, V::getInstance());

    Tokens tokens;
    juce::String text;
    for (int guard = 0; guard < 100; ++guard)
    {
        auto token = stream.nextToken (text);
        tokens.emplace_back (token, text);
        if (token == V::End)
            break;
    }
    return tokens;
}

std::vector<int32_t> ids (const Tokens& tokens)
{
    std::vector<int32_t> result;
    for (auto& token : tokens)
        result.push_back (token.first);
    return result;
}

TEST (ValueScanner, EveryKeywordTextScansToItsOwnId)
{
    const std::vector<std::pair<const char*, int32_t>> cases = {
        {",", V::Comma},
        {"`", V::Backquote},
        {"#", V::Hash},
        {"@", V::At},
        {";", V::Semicolon},
        {"=", V::Equals},
        {"[", V::OpenBracket},
        {"]", V::CloseBracket},
        {"{", V::OpenBrace},
        {"}", V::CloseBrace},
        {".[", V::DotOpenBracket},
        {".]", V::DotCloseBracket},
        {".{", V::DotOpenBrace},
        {".}", V::DotCloseBrace},
        {"@[", V::AtOpenBracket},
        {"@]", V::AtCloseBracket},
        {"@{", V::AtOpenBrace},
        {"@}", V::AtCloseBrace},
        {"#{", V::HashOpenBrace},
        {"#}", V::HashCloseBrace},
        {"#[", V::HashOpenBracket},
        {"#]", V::HashCloseBracket},
        {"%{", V::PercentOpenBrace},
        {"%}", V::PercentCloseBrace},
        {"%[", V::PercentOpenBracket},
        {"%]", V::PercentCloseBracket},
        {"!=", V::NotEqual},
        {"==", V::EqualEqual},
        {">", V::Greater},
        {">=", V::GreaterOrEqual},
        {"<", V::Less},
        {"<=", V::LessOrEqual},
        {"*=", V::StarEquals},
        {"*^", V::StarCaret},
        {"*/", V::StarSlash},
        {"*$", V::StarDollar},
        {"**", V::StarStar},
        {"*.", V::StarDot},
        {"*~", V::StarTilde},
        {"_", V::Underscore},
        {"-", V::Minus},
        {"n", V::LetterN},
        {"past", V::Past},
        {"now", V::Now},
        {"next", V::Next},
        {"Y", V::Years},
        {"years", V::Years},
        {"M", V::Months},
        {"months", V::Months},
        {"month", V::Months},
        {"W", V::Weeks},
        {"weeks", V::Weeks},
        {"week", V::Weeks},
        {"D", V::Days},
        {"days", V::Days},
        {"day", V::Days},
        {"h", V::Hours},
        {"hours", V::Hours},
        {"hour", V::Hours},
        {"m", V::Minutes},
        {"minutes", V::Minutes},
        {"minute", V::Minutes},
        {"s", V::Seconds},
        {"seconds", V::Seconds},
        {"second", V::Seconds},
        {"ms", V::Milliseconds},
        {"milliseconds", V::Milliseconds},
        {"millisecond", V::Milliseconds},
        {"true", V::True},
        {"false", V::False},
    };

    for (auto& [text, id] : cases)
    {
        SCOPED_TRACE (text);
        EXPECT_EQ (valueTokens (text), (Tokens{{id, text}, {V::End, {}}}));
    }
}

TEST (ValueScanner, NumbersWordsAndStringsScanAsTheLanguageSays)
{
    struct Case
    {
        juce::String input;
        std::vector<int32_t> expected;
    };

    const Case cases[] = {
        {"@42", {V::At, V::Integer, V::End}},
        {"#7", {V::Hash, V::Integer, V::End}},
        {"true false", {V::True, V::False, V::End}},
        {"year", {V::Identifier, V::End}},
        {"mon", {V::Identifier, V::End}},
        {"name nowhere trueish", {V::Identifier, V::Identifier, V::Identifier, V::End}},
        {"0x1f", {V::Hexadecimal, V::End}},
        {"0.05 -0.5", {V::Real, V::Real, V::End}},
        {"1", {V::Integer, V::End}},
        {"-5 5-3", {V::Integer, V::Integer, V::Integer, V::End}},
        {"- x", {V::Minus, V::Identifier, V::End}},
        {"-0", {V::Error, V::End}},
        {"-0.", {V::Real, V::End}},
        {"past 3 days", {V::Past, V::Integer, V::Days, V::End}},
        {"3days", {V::Integer, V::Days, V::End}},
        {"1.5s", {V::Real, V::Seconds, V::End}},
        {"2ms 4m 1M", {V::Integer, V::Milliseconds, V::Integer, V::Minutes, V::Integer, V::Months, V::End}},
        {"\"a\\\"b\"", {V::QuotedString, V::End}},
        {"\"a\\\"b", {V::Error, V::End}},
        {"*=- *^_ x", {V::StarEquals, V::Minus, V::StarCaret, V::Underscore, V::Identifier, V::End}},
        {"&", {V::Error, V::End}},
        {"a & b", {V::Identifier, V::Error, V::End}},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.input);
        EXPECT_EQ (ids (valueTokens (c.input)), c.expected);
    }
}

TEST (ValueScanner, CharactersOutsideTheVocabularyTakeTheRestOfTheInput)
{
    for (auto* text : {"&", "|", "(", ")", "~", "!", "*", "%", "."})
    {
        SCOPED_TRACE (text);
        const juce::String input = juce::String (text) + " 1 x";
        EXPECT_EQ (valueTokens (input), (Tokens{{V::Error, input}, {V::End, {}}}));
    }

    EXPECT_EQ (valueTokens ("\"a\\\"b\"").front().second, "\"a\\\"b\"");
}

TEST (ValueScanner, ThreadsAskingAtOnceShareOneCompleteInstance)
{
    std::vector<std::thread> threads;
    std::vector<V*> seen (8, nullptr);
    std::vector<int> passed (8, 0);
    std::atomic<bool> go{false};

    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back (
            [&, i]
            {
                while (!go.load())
                    std::this_thread::yield();
                seen[i] = &V::getInstance();
                passed[i] =
                    seen[i]->getAutomaton().isTokenFree (61) && !seen[i]->getAutomaton().isTokenFree (60) ? 1
                                                                                                          : 0;
            });

    go = true;
    for (auto& thread : threads)
        thread.join();

    for (size_t i = 0; i < seen.size(); ++i)
    {
        EXPECT_EQ (seen[i], seen.front());
        EXPECT_TRUE (passed[i]);
    }
}

TEST (ValueScanner, TheSharedInstancePassesItsSelfTest)
{
    EXPECT_EQ (&V::getInstance(), &V::getInstance());
    EXPECT_TRUE (V::getInstance().selfTest());
}

} // namespace value_scanner_test
