#include "foundation/vice/UTF8Reader.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace
{
struct Utf8ReaderCase
{
    const char* name;
    std::vector<uint8_t> bytes;
    std::vector<juce::juce_wchar> expected;
};

std::vector<juce::juce_wchar> readAllCharacters (const std::vector<uint8_t>& bytes)
{
    juce::MemoryInputStream stream (bytes.data(), bytes.size(), false);
    std::vector<juce::juce_wchar> result;

    while (!stream.isExhausted())
        result.push_back (vice::readUTF8Character (stream));

    return result;
}
} // namespace

TEST (UTF8Reader, DecodesWellFormedAndMalformedSequencesAsDocumented)
{
    const std::vector<Utf8ReaderCase> cases{
        {"ascii", {0x41}, {0x41}},
        {"two bytes", {0xc3, 0xa9}, {0xe9}},
        {"three bytes", {0xe2, 0x82, 0xac}, {0x20ac}},
        {"four bytes", {0xf0, 0x9f, 0x8e, 0xb5}, {0x1f3b5}},
        {"truncated after lead byte", {0xe2}, {2}},
        {"lone continuation byte", {0xa9}, {0x29}},
        {"interrupting byte is consumed", {0xc3, 0x41, 0x42}, {3, 0x42}},
        {"overlong form is returned as decoded", {0xc0, 0x80}, {0}},
        {"all-ones lead byte does not overrun", {0xff, 0x80, 0x80}, {0}},
        {"sequence of characters", {0x61, 0xc3, 0xa9, 0x62}, {0x61, 0xe9, 0x62}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (readAllCharacters (c.bytes), c.expected);
    }
}

TEST (UTF8Reader, ExhaustedStreamGivesZero)
{
    juce::MemoryInputStream empty (nullptr, 0, false);
    EXPECT_EQ (vice::readUTF8Character (empty), 0);
}

TEST (UTF8Reader, NeverReadsPastTheContinuationBytesItNeeds)
{
    const std::vector<uint8_t> bytes{0xc3, 0xa9, 0x41};
    juce::MemoryInputStream stream (bytes.data(), bytes.size(), false);
    EXPECT_EQ (vice::readUTF8Character (stream), 0xe9);
    EXPECT_EQ (stream.getPosition(), 2);
}
