/*
 * Turns a juce::OSCMessage into one OSC 1.0 packet and a received packet back into a message. Both
 * directions share one layout: address, type-tag string, then the arguments in tag order, each
 * field filled up to a multiple of 4 bytes. Decoding runs through a PacketReader that moves past
 * bytes only after checking them; its first failure ends the decoding, and malformed() wraps the
 * reason into the result. No state outlives a call.
 */
#include "osc/PacketCodec.h"

#include <cstring>

namespace osc
{

namespace
{

    // written is the number of bytes already out: 5 adds three zeros, 8 adds none.
    void writePadding (juce::MemoryOutputStream& out, size_t written)
    {
        while ((written++ % 4) != 0)
            out.writeByte (0);
    }

    // The closing zero is part of the count to pad: "abc" takes 4 bytes with no padding, "abcd"
    // takes 5 and is filled up to 8.
    void writeString (juce::MemoryOutputStream& out, const juce::String& text)
    {
        const auto bytes = text.getNumBytesAsUTF8();
        out.write (text.toRawUTF8(), bytes);
        out.writeByte (0);
        writePadding (out, bytes + 1);
    }

    // Reads the fields of one packet front to back, refusing to step past its end.
    class PacketReader
    {
    public:
        // The bytes are not copied, so they have to outlive the reader.
        PacketReader (const char* packetData, size_t packetSize) : data (packetData), size (packetSize) {}

        bool atEnd() const noexcept { return position >= size; }

        bool readString (juce::String& text)
        {
            // At the end of the packet zero bytes are left to search, so memchr finds nothing and
            // the read fails without touching memory.
            const auto* start = data + position;
            const auto* zero = static_cast<const char*> (std::memchr (start, 0, size - position));

            if (zero == nullptr)
                return fail ("a string has no end");

            const auto length = (size_t)(zero - start);
            // Adding 4 rather than 3 makes room for the closing zero: lengths 0 and 3 give 4,
            // length 4 gives 8.
            const auto padded = (length + 4) & ~(size_t)3;

            if (padded > size - position)
                return fail ("a string lacks its padding");

            // JUCE's UTF-8 reading trusts its input: anything else is refused before it reads.
            if (!juce::CharPointer_UTF8::isValidString (start, (int)length))
                return fail ("a string is not UTF-8");

            text = juce::String::fromUTF8 (start, (int)length);
            position += padded;
            return true;
        }

        bool readInt (int32_t& value)
        {
            // position does not exceed size, as each read checks before it advances, so this
            // unsigned subtraction cannot wrap.
            if (size - position < 4)
                return fail ("a number is cut short");

            uint32_t raw = 0;
            std::memcpy (&raw, data + position, 4);
            value = (int32_t)juce::ByteOrder::swapIfLittleEndian (raw);
            position += 4;
            return true;
        }

        bool readFloat (float& value)
        {
            int32_t bits = 0;

            if (!readInt (bits))
                return false;

            // The bits are copied, since reading an int through a float pointer would break the
            // aliasing rules.
            std::memcpy (&value, &bits, 4);
            return true;
        }

        bool readBlob (juce::MemoryBlock& blob)
        {
            int32_t length = 0;

            if (!readInt (length))
                return false;

            if (length < 0 || (size_t)length > size - position)
                return fail ("a blob runs past the end");

            // A blob has no closing zero, so 3 is added here: length 4 stays 4, 5 becomes 8 and an
            // empty blob takes nothing after its length.
            const auto padded = ((size_t)length + 3) & ~(size_t)3;

            if (padded > size - position)
                return fail ("a blob lacks its padding");

            blob.replaceAll (data + position, (size_t)length);
            position += padded;
            return true;
        }

        // Returns false so that a check can record its reason and leave in one statement.
        bool fail (const juce::String& why)
        {
            error = why;
            return false;
        }

        juce::String error;

    private:
        const char* data;
        size_t size;
        size_t position = 0;
    };

    DecodedPacket malformed (const juce::String& why)
    {
        DecodedPacket packet;
        packet.error = "The OSC packet is malformed: " + why + ".";
        return packet;
    }

} // namespace

juce::MemoryBlock encodePacket (const juce::OSCMessage& message)
{
    juce::MemoryOutputStream out (256);
    writeString (out, message.getAddressPattern().toString());

    // A message without arguments still gets the lone comma, because decodePacket() refuses a
    // packet that has no type tags.
    juce::String tags (",");

    for (const auto& argument : message)
        if (argument.isInt32() || argument.isFloat32() || argument.isString() || argument.isBlob())
            tags += juce::String::charToString ((juce::juce_wchar)argument.getType());

    writeString (out, tags);

    // This loop has to accept the same types as the one that wrote the tags, or the reader would
    // match tags to the wrong bytes.
    for (const auto& argument : message)
    {
        if (argument.isInt32())
            out.writeIntBigEndian (argument.getInt32());
        else if (argument.isFloat32())
            out.writeFloatBigEndian (argument.getFloat32());
        else if (argument.isString())
            writeString (out, argument.getString());
        else if (argument.isBlob())
        {
            const auto& blob = argument.getBlob();
            // The length counts the blob's own bytes, without the padding after them.
            out.writeIntBigEndian ((int)blob.getSize());
            out.write (blob.getData(), blob.getSize());
            writePadding (out, blob.getSize());
        }
    }

    return out.getMemoryBlock();
}

DecodedPacket decodePacket (const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return malformed ("it is empty");

    PacketReader reader (static_cast<const char*> (data), size);
    juce::String address;

    if (!reader.readString (address))
        return malformed (reader.error);

    // Tested before the tags are read, since in a bundle a time tag follows this name and no type
    // tags do.
    if (address == "#bundle")
    {
        DecodedPacket packet;
        packet.kind = DecodedPacket::Kind::bundle;
        return packet;
    }

    juce::String tags;

    if (reader.atEnd())
        return malformed ("it has no type tags");

    if (!reader.readString (tags))
        return malformed (reader.error);

    if (!tags.startsWithChar (','))
        return malformed ("its type tags do not start with a comma");

    // juce::OSCAddressPattern throws on an address it cannot take; the catch turns that into a
    // malformed result.
    try
    {
        juce::OSCMessage message{juce::OSCAddressPattern (address)};

        // Starts behind the comma, so ",if" reads an int32 and then a float. Bytes left after the
        // last tagged argument are not looked at.
        for (auto tag = tags.getCharPointer() + 1; !tag.isEmpty(); ++tag)
        {
            switch (*tag)
            {
            case 'i':
            {
                int32_t value = 0;
                if (!reader.readInt (value))
                    return malformed (reader.error);
                message.addInt32 (value);
                break;
            }
            case 'f':
            {
                float value = 0.0f;
                if (!reader.readFloat (value))
                    return malformed (reader.error);
                message.addFloat32 (value);
                break;
            }
            case 's':
            {
                juce::String value;
                if (!reader.readString (value))
                    return malformed (reader.error);
                message.addString (value);
                break;
            }
            case 'b':
            {
                juce::MemoryBlock value;
                if (!reader.readBlob (value))
                    return malformed (reader.error);
                message.addBlob (std::move (value));
                break;
            }
            default:
                // An unknown tag does not tell how many bytes to skip, so the arguments after it
                // could not be found.
                return malformed ("it has an unknown type tag");
            }
        }

        DecodedPacket packet;
        packet.kind = DecodedPacket::Kind::message;
        packet.message.emplace (std::move (message));
        return packet;
    }
    catch (const juce::OSCFormatError&)
    {
        return malformed ("its address is not valid");
    }
}

} // namespace osc
