#pragma once

#include <juce_osc/juce_osc.h>

#include <cstddef>
#include <optional>

namespace osc
{

/** What one received packet held. */
struct DecodedPacket
{
    enum class Kind
    {
        message,
        bundle,
        malformed
    };

    Kind kind = Kind::malformed;

    /** The message, for a packet of kind message. */
    std::optional<juce::OSCMessage> message;

    /** Why the packet did not decode, for a malformed one. */
    juce::String error;
};

/** Encodes the message as one OSC 1.0 packet: address, type tags, then 'i', 'f', 's' and 'b' arguments
    big-endian and padded to 4 bytes; an argument of any other type is left out. Any thread. */
juce::MemoryBlock encodePacket (const juce::OSCMessage& message);

/** Decodes one OSC 1.0 packet with 'i', 'f', 's' and 'b' arguments. A bundle is recognised and not
    opened; anything truncated, unpadded, untagged, of an unknown tag or with an invalid address is
    malformed. Never reads past size. Any thread. */
DecodedPacket decodePacket (const void* data, size_t size);

} // namespace osc
