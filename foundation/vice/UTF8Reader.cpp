#include "foundation/vice/UTF8Reader.h"

namespace vice
{

juce::juce_wchar readUTF8Character (juce::InputStream& stream)
{
    const auto lead = static_cast<uint32_t> (static_cast<uint8_t> (stream.readByte()));

    if (lead < 0x80)
        return static_cast<juce::juce_wchar> (lead);

    if ((lead & 0x40) == 0)
        return static_cast<juce::juce_wchar> (lead & 0x7f);

    uint32_t mask = 0x7f;
    uint32_t testBit = 0x40;
    int remaining = 0;

    while ((lead & testBit) != 0)
    {
        mask >>= 1;
        testBit >>= 1;
        ++remaining;
    }

    // Unsigned arithmetic: a malformed lead byte announcing more than three continuation bytes may
    // shift bits out of the top, which wraps instead of being undefined.
    uint32_t value = lead & mask;

    while (remaining > 0 && !stream.isExhausted())
    {
        const auto next = static_cast<uint32_t> (static_cast<uint8_t> (stream.readByte()));

        if ((next & 0xc0) != 0x80)
            break;

        value = (value << 6) + (next & 0x3f);
        --remaining;
    }

    return static_cast<juce::juce_wchar> (value);
}

} // namespace vice
