/*
 * Finds the picture size by trying three header readers in turn on the same bytes. Each checks its
 * format's signature, keeps its reads within the byte count and passes the raw sides to store, the
 * single place that writes the caller's size. A failed attempt therefore leaves that size
 * untouched.
 */
#include "packs/ImageHeader.h"

#include <cstring>

namespace torvane_engine
{

namespace
{
    juce::uint32 bigEndian16 (const juce::uint8* at)
    {
        return (juce::uint32) ((at[0] << 8) | at[1]);
    }

    juce::uint32 bigEndian32 (const juce::uint8* at)
    {
        return (bigEndian16 (at) << 16) | bigEndian16 (at + 2);
    }

    bool isJpegFrameMarker (juce::uint8 marker)
    {
        // Start-of-frame markers C0 to CF, without DHT (C4), JPG (C8) and DAC (CC).
        return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    }

    // The upper limit keeps the casts to int from turning negative. It matters for PNG, whose
    // sides are 32-bit; JPEG and GIF sides can't exceed 65535.
    bool store (juce::uint32 width, juce::uint32 height, ImageHeader::Size& size)
    {
        if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff)
            return false;
        size = {(int)width, (int)height};
        return true;
    }
} // namespace

bool ImageHeader::readSize (const void* data, size_t numBytes, Size& size)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);
    if (bytes == nullptr)
        return false;
    return readPng (bytes, numBytes, size) || readJpeg (bytes, numBytes, size) ||
           readGif (bytes, numBytes, size);
}

bool ImageHeader::readPng (const juce::uint8* data, size_t numBytes, Size& size)
{
    static const juce::uint8 signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The signature, then the first chunk, which must be IHDR: length, type, width, height.
    if (numBytes < 24 || std::memcmp (data, signature, sizeof (signature)) != 0 ||
        std::memcmp (data + 12, "IHDR", 4) != 0)
        return false;
    // Offset 16 follows the 8-byte signature, the 4-byte chunk length and the 4-byte type; the two
    // sides end at byte 24, the minimum checked above.
    return store (bigEndian32 (data + 16), bigEndian32 (data + 20), size);
}

bool ImageHeader::readJpeg (const juce::uint8* data, size_t numBytes, Size& size)
{
    if (numBytes < 4 || data[0] != 0xff || data[1] != 0xd8)
        return false;

    size_t at = 2;
    while (at + 1 < numBytes)
    {
        if (data[at] != 0xff)
            return false;
        // Fill bytes may precede a marker.
        while (at + 1 < numBytes && data[at + 1] == 0xff)
            ++at;
        if (at + 1 >= numBytes)
            return false;
        const auto marker = data[at + 1];
        at += 2;
        if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7))
            continue; // markers without a segment
        if (marker == 0xd9 || marker == 0xda)
            return false; // the end, or the scan, came before any frame
        if (at + 2 > numBytes)
            return false;
        const auto length = (size_t)bigEndian16 (data + at);
        if (length < 2)
            return false;
        if (isJpegFrameMarker (marker))
        {
            // Length, precision, height, width.
            if (length < 7 || at + 7 > numBytes)
                return false;
            return store (bigEndian16 (data + at + 5), bigEndian16 (data + at + 3), size);
        }
        // The length counts its own two bytes, so adding it lands on the next marker: from 4, a
        // length of 16 leads to 20. Lengths below 2 were refused, so the walk moves forward, and a
        // length past the end just ends the loop.
        at += length;
    }
    return false;
}

bool ImageHeader::readGif (const juce::uint8* data, size_t numBytes, Size& size)
{
    if (numBytes < 10 || (std::memcmp (data, "GIF87a", 6) != 0 && std::memcmp (data, "GIF89a", 6) != 0))
        return false;
    // GIF stores the low byte first: 0x40, 0x01 gives 0x40 | 0x100 = 320.
    return store ((juce::uint32) (data[6] | (data[7] << 8)), (juce::uint32) (data[8] | (data[9] << 8)), size);
}

} // namespace torvane_engine
