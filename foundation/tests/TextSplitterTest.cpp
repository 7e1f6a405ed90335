#include "foundation/vice/TextSplitter.h"
#include "foundation/vice/StringAppender.h"
#include "foundation/vice/StringArrayAppender.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST (TextSplitter, YieldsThePiecesBetweenSeparators)
{
    vice::TextSplitter splitter ("a,b;;c", ",;");
    EXPECT_EQ (splitter.getNumPieces(), 4);
    EXPECT_EQ (splitter.getPositions(), juce::Array<int> ({1, 3, 4}));

    juce::StringArray pieces;
    std::copy (splitter.begin(), splitter.end(), vice::StringArrayAppender (pieces));
    EXPECT_EQ (pieces, juce::StringArray ({"a", "b", "", "c"}));

    splitter.setSeparators (",");
    EXPECT_EQ (splitter.getNumPieces(), 2);
    EXPECT_EQ (splitter.getPiece (1), "b;;c");

    splitter.setText ("");
    EXPECT_EQ (splitter.getNumPieces(), 1);
    EXPECT_EQ (splitter.getPiece (0), "");
    EXPECT_EQ (splitter.getPiece (5), "");
}

TEST (TextSplitter, StringAppenderCollectsCharacters)
{
    const auto source = juce::String::fromUTF8 ("h\xc3\xa9llo");
    juce::String collected ("> ");
    vice::StringAppender out (collected);

    for (auto p = source.getCharPointer(); !p.isEmpty();)
        if (const auto c = p.getAndAdvance(); c != 'l')
            *out++ = c;

    *out = juce::String ("!");
    EXPECT_EQ (collected, juce::String::fromUTF8 ("> h\xc3\xa9o!"));
}
