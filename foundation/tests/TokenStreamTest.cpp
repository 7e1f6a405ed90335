#include "foundation/lube/TokenStream.h"

#include "foundation/lube/StringTextSource.h"

#include <gtest/gtest.h>

namespace token_stream_test
{

constexpr int32_t endId = -1;
constexpr int32_t errorId = -2;
constexpr int32_t integerId = 1;
constexpr int32_t identifierId = 2;

// A string source that counts the characters taken from it.
class CountingSource : public lube::StringTextSource
{
public:
    using lube::StringTextSource::StringTextSource;

    wchar_t next() override
    {
        ++reads;
        return lube::StringTextSource::next();
    }

    int reads = 0;
};

struct Fixture
{
    explicit Fixture (const juce::String& text) : source (text)
    {
        scanner.addIgnoredCharacters (" ");
        scanner.addIntegerToken (integerId);
        scanner.addIdentifierToken (identifierId);
    }

    lube::Scanner scanner{endId, errorId};
    CountingSource source;
};

TEST (TokenStream, LookAheadBuffersTokensThatNextTokenThenReturnsWithoutRescanning)
{
    Fixture f ("a 12 b");
    lube::TokenStream stream (f.source, f.scanner);

    EXPECT_EQ (stream.lookAhead (2), integerId);
    EXPECT_EQ (stream.lookAhead (1), identifierId);
    const auto readsAfterLookAhead = f.source.reads;

    juce::String text;
    EXPECT_EQ (stream.nextToken (text), identifierId);
    EXPECT_EQ (text, "a");
    EXPECT_EQ (stream.nextToken (text), integerId);
    EXPECT_EQ (text, "12");
    EXPECT_EQ (f.source.reads, readsAfterLookAhead);

    EXPECT_EQ (stream.nextToken (text), identifierId);
    EXPECT_EQ (text, "b");
}

TEST (TokenStream, CopiesShareOneBuffer)
{
    Fixture f ("a 1 b");
    lube::TokenStream first (f.source, f.scanner);
    EXPECT_EQ (first.lookAhead (1), identifierId);

    auto second = first;
    EXPECT_EQ (second.getInternals(), first.getInternals());
    EXPECT_EQ (first.getInternals()->getReferenceCount(), 2);

    juce::String text;
    EXPECT_EQ (second.nextToken (text), identifierId);
    EXPECT_EQ (first.lookAhead (1), integerId);
    EXPECT_EQ (first.nextToken (text), integerId);
    EXPECT_EQ (second.nextToken (text), identifierId);
    EXPECT_EQ (text, "b");
}

TEST (TokenStream, AfterTheEndOrAnErrorEveryFurtherReadIsTheEnd)
{
    Fixture f ("7 & more");
    lube::TokenStream stream (f.source, f.scanner);

    juce::String text;
    EXPECT_EQ (stream.nextToken (text), integerId);
    EXPECT_EQ (stream.nextToken (text), errorId);
    EXPECT_EQ (text, "& more");
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (stream.lookAhead (2), endId);
        EXPECT_EQ (stream.nextToken (text), endId);
    }
}

} // namespace token_stream_test
