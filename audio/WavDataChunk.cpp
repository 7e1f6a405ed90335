#include "audio/WavDataChunk.h"

#include <algorithm>
#include <cstring>

namespace brio
{

namespace
{
    juce::int64 readLittleEndian32 (const juce::uint8* bytes) noexcept
    {
        return (juce::int64)bytes[0] | ((juce::int64)bytes[1] << 8) | ((juce::int64)bytes[2] << 16) |
               ((juce::int64)bytes[3] << 24);
    }
} // namespace

std::optional<WavDataChunk> findWavDataChunk (const juce::File& file)
{
    juce::MemoryBlock head;
    {
        juce::FileInputStream in (file);
        if (!in.openedOk() || in.readIntoMemoryBlock (head, 4096) < 12)
            return std::nullopt;
    }

    const auto* bytes = static_cast<const juce::uint8*> (head.getData());
    const auto size = (juce::int64)head.getSize();
    WavDataChunk chunk;
    chunk.riff64 = std::memcmp (bytes, "RF64", 4) == 0;
    if ((!chunk.riff64 && std::memcmp (bytes, "RIFF", 4) != 0) || std::memcmp (bytes + 8, "WAVE", 4) != 0)
        return std::nullopt;

    for (juce::int64 at = 12; at + 8 <= size;)
    {
        const auto chunkSize = readLittleEndian32 (bytes + at + 4);
        if (std::memcmp (bytes + at, "fmt ", 4) == 0 && at + 22 <= size)
            chunk.blockAlign = (juce::int64)bytes[at + 20] | ((juce::int64)bytes[at + 21] << 8);
        if (std::memcmp (bytes + at, "data", 4) == 0)
        {
            chunk.sizeFieldAt = at + 4;
            chunk.start = at + 8;
            chunk.claimedBytes = chunkSize;
            const auto onDisk = std::max<juce::int64> (0, file.getSize() - chunk.start);
            chunk.wholeBytesOnDisk = chunk.blockAlign > 0 ? onDisk - onDisk % chunk.blockAlign : onDisk;
            return chunk;
        }
        at += 8 + chunkSize + (chunkSize & 1);
    }
    return std::nullopt;
}

} // namespace brio
