/*
 * Checks the OSC packet encoder and decoder against bytes written out by hand, then against
 * damaged input. Small helpers build the expected packets from zero-padded texts and raw number
 * bytes, so each case shows its layout. The first test fixes the encoding and decodes it again,
 * the second pairs each kind of damage with the result it must give, and the third feeds thousands
 * of random mutations of a good packet to the decoder.
 */
#include "osc/PacketCodec.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{

std::vector<uint8_t> bytesOf (const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const uint8_t*> (block.getData());
    return {data, data + block.getSize()};
}

// Pads with zeros as OSC strings need. The padded size must be a multiple of four and greater than
// the length of the text, so that at least one zero ends it: "/abc" takes 8, not 4.
std::vector<uint8_t> text (const char* s, size_t paddedSize)
{
    std::vector<uint8_t> bytes (paddedSize, 0);
    std::memcpy (bytes.data(), s, std::strlen (s));
    return bytes;
}

std::vector<uint8_t> join (std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const auto& p : parts)
        all.insert (all.end(), p.begin(), p.end());
    return all;
}

TEST (OscPacketCodec, EncodesMessagesByteForByte)
{
    // The address has 20 characters, already a multiple of four, so its closing zero forces a
    // whole further word and it takes 24 bytes.
    juce::OSCMessage m{juce::OSCAddressPattern ("/fam(Pad)[0x1].State")};
    m.addInt32 (-2);
    m.addFloat32 (0.5f);
    // The text must be marked as UTF-8 because it holds a two-byte character, which makes four
    // characters into five bytes.
    m.addString (juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9")));
    m.addBlob (juce::MemoryBlock ("\x01\x02\x03\x04\x05", 5));

    // Numbers are big-endian: -2 is ff ff ff fe and 0.5 is 3f 00 00 00. The blob's length word
    // says 5 and leaves out the three padding bytes after the data. The whole packet is 24 + 8 + 4
    // + 4 + 8 + 12 = 60 bytes.
    const auto expected = join ({
        text ("/fam(Pad)[0x1].State", 24),
        text (",ifsb", 8),
        {0xff, 0xff, 0xff, 0xfe},
        {0x3f, 0x00, 0x00, 0x00},
        {'c', 'a', 'f', 0xc3, 0xa9, 0, 0, 0}, // five UTF-8 bytes, a zero, padded to eight
        {0, 0, 0, 5, 1, 2, 3, 4, 5, 0, 0, 0},
    });
    EXPECT_EQ (bytesOf (osc::encodePacket (m)), expected);

    // An address of exactly four bytes still gets its zero and a full word of padding.
    juce::OSCMessage bare{juce::OSCAddressPattern ("/abc")};
    // A message without arguments still carries a type tag string, the lone comma.
    EXPECT_EQ (bytesOf (osc::encodePacket (bare)), join ({text ("/abc", 8), text (",", 4)}));

    const auto packet = osc::encodePacket (m);
    const auto decoded = osc::decodePacket (packet.getData(), packet.getSize());
    // The kind and the size are asserted, not just expected, because the lines below dereference
    // the message and index its arguments.
    ASSERT_EQ (decoded.kind, osc::DecodedPacket::Kind::message);
    ASSERT_EQ (decoded.message->size(), 4);
    EXPECT_EQ ((*decoded.message)[0].getInt32(), -2);
    EXPECT_EQ ((*decoded.message)[1].getFloat32(), 0.5f);
    EXPECT_EQ ((*decoded.message)[2].getString(), m[2].getString());
    EXPECT_EQ ((*decoded.message)[3].getBlob(), m[3].getBlob());
}

TEST (OscPacketCodec, DropsMalformedPacketsAndRecognisesBundles)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        osc::DecodedPacket::Kind kind;
    };
    const auto address = text ("/a", 4);
    // Each malformed row breaks one rule. The blob past the end claims nine bytes where four
    // follow, the negative one has a length that reads as -1, and in the bad string 0xc3 opens a
    // two-byte character that 0x28 cannot continue. The last row uses the same building blocks
    // undamaged and must decode.
    const Case cases[] = {
        {"empty", {}, osc::DecodedPacket::Kind::malformed},
        {"truncated string", {'/', 'a', 'b'}, osc::DecodedPacket::Kind::malformed},
        {"missing padding", join ({address, {',', 'i', 0}}), osc::DecodedPacket::Kind::malformed},
        {"no type tags", address, osc::DecodedPacket::Kind::malformed},
        {"tags without comma", join ({address, text ("i", 4), {0, 0, 0, 1}}),
         osc::DecodedPacket::Kind::malformed},
        {"unknown tag", join ({address, text (",x", 4), {0, 0, 0, 1}}), osc::DecodedPacket::Kind::malformed},
        {"number cut short", join ({address, text (",i", 4), {0, 0}}), osc::DecodedPacket::Kind::malformed},
        {"blob past the end", join ({address, text (",b", 4), {0, 0, 0, 9, 1, 2, 3, 4}}),
         osc::DecodedPacket::Kind::malformed},
        {"negative blob", join ({address, text (",b", 4), {0xff, 0xff, 0xff, 0xff}}),
         osc::DecodedPacket::Kind::malformed},
        {"address with a space", join ({text ("/a b", 8), text (",", 4)}),
         osc::DecodedPacket::Kind::malformed},
        {"string not UTF-8", join ({address, text (",s", 4), {0xc3, 0x28, 0, 0}}),
         osc::DecodedPacket::Kind::malformed},
        {"address without slash", join ({text ("ab", 4), text (",", 4)}),
         osc::DecodedPacket::Kind::malformed},
        {"bundle", join ({text ("#bundle", 8), {0, 0, 0, 0, 0, 0, 0, 1}}), osc::DecodedPacket::Kind::bundle},
        {"valid", join ({address, text (",i", 4), {0, 0, 0, 1}}), osc::DecodedPacket::Kind::message},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto packet = osc::decodePacket (c.bytes.data(), c.bytes.size());
        EXPECT_EQ (packet.kind, c.kind);
        // A message is present just for its own kind and an error text just for malformed input,
        // so a bundle has neither.
        EXPECT_EQ (packet.message.has_value(), c.kind == osc::DecodedPacket::Kind::message);
        EXPECT_EQ (packet.error.isNotEmpty(), c.kind == osc::DecodedPacket::Kind::malformed);
    }
}

TEST (OscPacketCodec, SurvivesMutatedPackets)
{
    juce::OSCMessage m{juce::OSCAddressPattern ("/data://list")};
    m.addString ("<list><item name=\"one\"/></list>");
    m.addInt32 (7);
    m.addFloat32 (0.25f);
    m.addBlob (juce::MemoryBlock ("\x00\x01\x02", 3));
    const auto seed = bytesOf (osc::encodePacket (m));

    // The fixed seed gives the same mutations on each run, so a failure can be repeated.
    std::mt19937 random (175175);
    for (int i = 0; i < 20000; ++i)
    {
        auto bytes = seed;
        const auto edits = 1 + random() % 4;
        for (unsigned e = 0; e < edits; ++e)
        {
            switch (random() % 3)
            {
            case 0:
                bytes[random() % bytes.size()] = (uint8_t)random();
                break;
            case 1:
                // The new size runs from 0 to the present one, so this edit cuts the packet or
                // leaves it as it is, but never lengthens it.
                bytes.resize (random() % (bytes.size() + 1));
                break;
            default:
                // The extra one in the range lets the byte go in after the last one too.
                bytes.insert (bytes.begin() + (long)(random() % (bytes.size() + 1)), (uint8_t)random());
                break;
            }
            // An empty packet ends the edits, since overwriting a byte would then take a remainder
            // by zero.
            if (bytes.empty())
                break;
        }
        // Decoded straight from an exact-size heap copy, so that the sanitizer sees any overread.
        std::unique_ptr<uint8_t[]> exact (new uint8_t[bytes.size()]);
        std::copy (bytes.begin(), bytes.end(), exact.get());
        const auto packet = osc::decodePacket (exact.get(), bytes.size());
        if (packet.kind == osc::DecodedPacket::Kind::message)
        {
            // Most mutants may be refused; one that still decodes must have kept a well-formed
            // address.
            EXPECT_TRUE (packet.message->getAddressPattern().toString().startsWithChar ('/'));
        }
    }
}

} // namespace
