/*
 * Tests addresses made of a space, such as control, modifier or command, and the channels that
 * space uses. Text is parsed into channels and printed back, with empty brackets for 0, "@" for
 * the current channel and "*" for all. The two highest numbers of each channel width stand for
 * those last two, and clamping, wildcard tests and stepping all depend on that. The later tests
 * cover comparison, levels, channel writes and counting on addresses built directly or read from
 * text.
 */
#include "control/ControlAddress.h"

#include <gtest/gtest.h>

#include <vector>

using control::ControlAddress;

namespace
{
ControlAddress controlAddress (uint32_t family, uint32_t device, uint32_t group, uint32_t controlId)
{
    return ControlAddress (ControlAddress::controlTag, family, device, group, controlId);
}

ControlAddress readAddress (const char* text)
{
    ControlAddress address;
    // EXPECT is used because ASSERT macros only work in functions returning void. After a failure
    // the address is still returned, so the caller's checks run as well.
    EXPECT_TRUE (address.parse (juce::String (text))) << text;
    return address;
}
} // namespace

TEST (ControlAddress, ChannelConstantsFollowEachWidth)
{
    using control::Channel;
    // All is the largest number a width can hold, Current is one less and Last, the highest
    // ordinary channel, two less. For 8 bits that gives 255, 254 and 253, for 4 bits 15, 14 and
    // 13.
    EXPECT_EQ (Channel<control::Fam>::Last, 253u);
    EXPECT_EQ (Channel<control::Fam>::Current, 254u);
    EXPECT_EQ (Channel<control::Mod>::Last, 13u);
    EXPECT_EQ (Channel<control::Reg>::All, 15u);
    EXPECT_EQ (Channel<control::Ctl>::Current, 65534u);
    EXPECT_EQ (Channel<control::App>::Last, 0xffffffdu);
    EXPECT_EQ (ControlAddress::channelMax (9), 65535);
    // Indexes 9 and 10 mark the boundary: past the last channel the maximum is -1 and the keyword
    // is empty.
    EXPECT_EQ (ControlAddress::channelMax (10), -1);
    EXPECT_EQ (ControlAddress::channelKeyword (6), "fam");
    EXPECT_EQ (ControlAddress::channelKeyword (10), "");
}

TEST (ControlAddress, PrintsEverySpaceInItsOwnForm)
{
    EXPECT_EQ (controlAddress (1, 2, 0, 33).toString(), "@ctl[0x1][0x2][][0x21]");
    EXPECT_EQ (ControlAddress (ControlAddress::modifierTag, 3).toString(), "@mod[0x3]");
    EXPECT_EQ (ControlAddress (ControlAddress::applicationTag, 0x1001).toString(), "@app[0x1001]");
    EXPECT_EQ (ControlAddress (ControlAddress::commandTag, 2, 0xab).toString(), "@cmd[0x2][0xab]");
    // 14 is the Current number of a 4-bit channel, so it prints as "@" and not as 0xe.
    EXPECT_EQ (ControlAddress (ControlAddress::registerTag, 14).toString(), "@reg[@]");
    EXPECT_EQ (ControlAddress().toString(), "@nil");

    const std::pair<const ControlAddress*, const char*> predefined[]{
        {&ControlAddress::allApplication, "@app[*]"},
        {&ControlAddress::allCategory, "@cmd[*][]"},
        {&ControlAddress::allCommand, "@cmd[*][*]"},
        {&ControlAddress::allModifier, "@mod[*]"},
        {&ControlAddress::allRegister, "@reg[*]"},
        {&ControlAddress::currentFamily, "@ctl[@][][][]"},
        {&ControlAddress::allFamily, "@ctl[*][][][]"},
        {&ControlAddress::currentDevice, "@ctl[@][@][][]"},
        {&ControlAddress::allDevice, "@ctl[*][*][][]"},
        {&ControlAddress::currentGroup, "@ctl[@][@][@][]"},
        {&ControlAddress::allGroup, "@ctl[*][*][*][]"},
        {&ControlAddress::currentControl, "@ctl[@][@][@][@]"},
        {&ControlAddress::allControl, "@ctl[*][*][*][*]"},
    };
    for (auto& [address, text] : predefined)
    {
        EXPECT_EQ (address->toString(), text);
        // Reading the text back must give the same constant, so the wildcard signs have to map to
        // the right number for each width.
        EXPECT_EQ (readAddress (text), *address) << text;
    }
}

TEST (ControlAddress, ReadsChannelsInHexOrDecimalClampedToTheirWidth)
{
    struct Case
    {
        const char* text;
        ControlAddress expected;
    };
    // Out-of-range numbers are clamped, not wrapped: -5 becomes 0, and 0x1FF, which is 511,
    // becomes 255. Clamping can therefore produce All, as "@mod[0x20]" and "@mod[*]" give the same
    // address. Four channels without a prefix are read as a control address, "0x" without digits
    // counts as 0, and text after the last bracket is ignored.
    const Case cases[]{
        {"@ctl[0x1][0x2][][0x21]", controlAddress (1, 2, 0, 33)},
        {"[0x1][0x2][][0x21]", controlAddress (1, 2, 0, 33)},
        {"@ctl[1][2][][33]", controlAddress (1, 2, 0, 33)},
        {"@ctl[-5][1][1][1]", controlAddress (0, 1, 1, 1)},
        {"@ctl[0x1FF][0x][99999999999999999999999][@]", controlAddress (255, 0, 255, 65534)},
        {"@mod[0x20]", ControlAddress (ControlAddress::modifierTag, 15)},
        {"@mod[*]", ControlAddress (ControlAddress::modifierTag, 15)},
        {"@mod[@]", ControlAddress (ControlAddress::modifierTag, 14)},
        {"@app[0x10] rest", ControlAddress (ControlAddress::applicationTag, 16)},
        {"@app[0xffffffffffff]", ControlAddress (ControlAddress::applicationTag, 0xfffffff)},
        {"@cmd[3][]", ControlAddress (ControlAddress::commandTag, 3, 0)},
        {"@reg[0x2]", ControlAddress (ControlAddress::registerTag, 2)},
        {" @nil ", ControlAddress()},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        auto read = readAddress (c.text);
        EXPECT_EQ (read.getSpace(), c.expected.getSpace());
        EXPECT_EQ (read, c.expected);
    }

    EXPECT_EQ (readAddress ("@ctl[1][2][][33]").toString(), "@ctl[0x1][0x2][][0x21]");
}

TEST (ControlAddress, BadTextFailsAndLeavesTheAddressAsItWas)
{
    // Each space needs its exact number of channels, and a bare list must have all four. A channel
    // holds one whole number or one sign, so "1.5" and "@@" are refused.
    const char* texts[]{"@cat[1]",           "@fam[1]",        "a = b",     "@ctl[1][2]", "@ctl[1][2][3][x]",
                        "@mod[0x3",          "@mod",           "[1][2][3]", "@app[1.5]",  "",
                        "@ctl[@@][1][1][1]", "ctl[1][1][1][1]"};

    for (auto* text : texts)
    {
        SCOPED_TRACE (text);
        auto address = controlAddress (9, 8, 7, 6);
        EXPECT_FALSE (address.parse (juce::String (text)));
        EXPECT_EQ (address, controlAddress (9, 8, 7, 6));
        EXPECT_EQ (address.toString(), "@ctl[0x9][0x8][0x7][0x6]");
    }
}

TEST (ControlAddress, AWholeTextChannelMustBeOneChannelAlone)
{
    uint32_t value = 7;
    EXPECT_TRUE (ControlAddress::parseChannel (juce::String ("[0x21]"), value, 255));
    EXPECT_EQ (value, 33u);
    EXPECT_TRUE (ControlAddress::parseChannel (juce::String ("[*]"), value, 15));
    EXPECT_EQ (value, 15u);
    // Unlike parse(), this call accepts nothing after the bracket. Both failures must leave the 15
    // from the previous success in value.
    EXPECT_FALSE (ControlAddress::parseChannel (juce::String ("[1] x"), value, 255));
    EXPECT_FALSE (ControlAddress::parseChannel (juce::String ("1"), value, 255));
    EXPECT_EQ (value, 15u);
    EXPECT_EQ (ControlAddress::channelToString (33, 255), "[0x21]");
    EXPECT_EQ (ControlAddress::channelToString (0, 255), "[]");
}

TEST (ControlAddress, EqualityAndOrderGoBySpaceThenChannels)
{
    ControlAddress invalidA, invalidB;
    // Setting a family does not make an address valid, and channels of invalid addresses do not
    // count in comparisons.
    invalidA.setFamily (3);
    EXPECT_EQ (invalidA, invalidB);
    EXPECT_TRUE (invalidA < ControlAddress (ControlAddress::applicationTag, 0));
    // The space decides first, so modifier 15 sorts before register 1.
    EXPECT_TRUE (ControlAddress (ControlAddress::modifierTag, 15) <
                 ControlAddress (ControlAddress::registerTag, 1));
    EXPECT_TRUE (controlAddress (1, 2, 0, 33) < controlAddress (1, 3, 0, 0));
    EXPECT_FALSE (controlAddress (1, 3, 0, 0) < controlAddress (1, 2, 0, 33));
    // The control channel is wider than a byte and must compare as a number. Comparing its bytes
    // in little-endian order would put 256 (00 01) before 255 (ff 00).
    EXPECT_TRUE (controlAddress (1, 2, 0, 255) < controlAddress (1, 2, 0, 256));
    EXPECT_NE (ControlAddress (ControlAddress::modifierTag, 1),
               ControlAddress (ControlAddress::registerTag, 1));
}

TEST (ControlAddress, LevelNamesTheMostSpecificChannelGiven)
{
    // The level is the index of the last channel that is not 0, and zeros before it do not matter:
    // a control id alone still gives 9. Without any channel it is 0.
    EXPECT_EQ (controlAddress (1, 2, 0, 0).level(), 7);
    EXPECT_EQ (controlAddress (0, 0, 0, 5).level(), 9);
    EXPECT_EQ (controlAddress (0, 0, 0, 0).level(), 0);
    EXPECT_EQ (ControlAddress (ControlAddress::commandTag, 0, 4).level(), 3);
    EXPECT_EQ (ControlAddress (ControlAddress::commandTag, 4, 0).level(), 2);
    EXPECT_EQ (ControlAddress (ControlAddress::registerTag, 2).level(), 5);
    EXPECT_EQ (ControlAddress().level(), 0);
}

TEST (ControlAddress, WildcardTestsSeeCurrentAllAndDefault)
{
    EXPECT_TRUE (readAddress ("@ctl[0x1][@][][0x2]").hasCurrentOrAll());
    // A channel left at 0 does not stop an address from being resolved, but hasWildcard() does
    // count it, as the empty family two lines below shows.
    EXPECT_TRUE (readAddress ("@ctl[][0x1][][0x2]").isResolved());
    EXPECT_FALSE (readAddress ("@ctl[0x1][0x1][0x1][*]").isResolved());
    EXPECT_TRUE (readAddress ("@ctl[][0x1][0x1][0x2]").hasWildcard());
    EXPECT_FALSE (readAddress ("@ctl[0x1][0x1][0x1][0x2]").hasWildcard());
    // A modifier address counts as resolved even when its channel is All.
    EXPECT_FALSE (ControlAddress::allModifier.hasCurrentOrAll());
    EXPECT_TRUE (ControlAddress::allModifier.isResolved());
}

TEST (ControlAddress, SetChannelWritesTheSharedChannelBytes)
{
    auto address = controlAddress (1, 2, 3, 4);
    // The index picks the storage to write, not the space: category shares its byte with family,
    // so the address stays a control address and its family becomes 9.
    address.setChannel (2, 9); // category: the first byte
    address.setChannel (7, 8);
    address.setChannel (8, 7);
    address.setChannel (9, 600);
    // An index with no channel behind it is ignored.
    address.setChannel (12, 1);
    EXPECT_EQ (address, controlAddress (9, 8, 7, 600));
    // Index 0 is the space itself, so writing 0 there makes the address invalid.
    address.setChannel (0, 0);
    EXPECT_FALSE (address.isValid());
}

TEST (ControlAddress, IncrementStepsLikeAnOdometerAndCountMultipliesAllChannels)
{
    // The control id is at Last, so it restarts at 1 and carries into the group. Stepping skips 0
    // and the Current and All numbers, since those do not name one channel.
    auto address = controlAddress (1, 1, 1, 65533);
    address.increment();
    EXPECT_EQ (address, controlAddress (1, 1, 2, 1));

    // With every channel at Last the carry runs off the front and the address starts over at all
    // ones.
    address = controlAddress (253, 253, 253, 65533);
    address.increment();
    EXPECT_EQ (address, controlAddress (1, 1, 1, 1));

    ControlAddress modifier (ControlAddress::modifierTag, 13);
    modifier.increment();
    EXPECT_EQ (modifier.getModifier(), 1u);

    EXPECT_EQ (controlAddress (1, 2, 3, 4).count(), 1);
    // Only the two All channels multiply; the group and control left at 0 count as a factor of
    // one.
    EXPECT_EQ (ControlAddress::allDevice.count(), 252 * 252);
    EXPECT_EQ (ControlAddress::allModifier.count(), 12);
    EXPECT_EQ (ControlAddress().count(), 0);
}
