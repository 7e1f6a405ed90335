/*
 * Finds where the samples of a WAV or AIFF file begin and counts the whole frames from there to
 * the end of the file. Both entry points load the head of the file once and walk its chunks in
 * that memory; the file itself is asked only for its size. The frame count rests on that size and
 * on the header's bytes per frame, not on the length the header claims. WAV is tried first, and
 * AIFF only when no WAV data chunk was found.
 */
#include "audio/WavDataChunk.h"

#include <algorithm>
#include <cstring>

namespace brio
{

namespace
{
    juce::int64 readLittleEndian32 (const juce::uint8* bytes) noexcept
    {
        // Each byte is widened before its shift, so a top byte of 0x80 or more gives a large
        // positive size, not a negative one.
        return (juce::int64)bytes[0] | ((juce::int64)bytes[1] << 8) | ((juce::int64)bytes[2] << 16) |
               ((juce::int64)bytes[3] << 24);
    }

    juce::int64 readBigEndian32 (const juce::uint8* bytes) noexcept
    {
        return ((juce::int64)bytes[0] << 24) | ((juce::int64)bytes[1] << 16) | ((juce::int64)bytes[2] << 8) |
               (juce::int64)bytes[3];
    }

    /** The file's first 4 KiB; empty when it holds less than a header's 12 bytes. */
    juce::MemoryBlock readHead (const juce::File& file)
    {
        juce::MemoryBlock head;
        juce::FileInputStream in (file);
        // Twelve bytes let the callers compare the tags at 0 and 8 without checking the size
        // again.
        if (!in.openedOk() || in.readIntoMemoryBlock (head, 4096) < 12)
            head.reset();
        return head;
    }

    /** The data chunk of a RIFF or RF64 WAV file whose first bytes are in head. */
    std::optional<WavDataChunk> wavDataChunk (const juce::File& file, const juce::MemoryBlock& head)
    {
        if (head.isEmpty())
            return std::nullopt;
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
                // A partial last frame is dropped: 1003 bytes at 4 a frame give 1000. With no
                // frame size known yet, the raw byte count stays.
                chunk.wholeBytesOnDisk = chunk.blockAlign > 0 ? onDisk - onDisk % chunk.blockAlign : onDisk;
                return chunk;
            }
            // Chunks are padded to even lengths: one of 5 bytes at 12 puts the next at 26. Sizes
            // are never negative, so the walk always moves on.
            at += 8 + chunkSize + (chunkSize & 1);
        }
        return std::nullopt;
    }

    /** The whole frames of an AIFF or AIFC file's sound data on disk: its common chunk gives the frame's
        bytes, its sound data chunk where the samples start. */
    std::optional<juce::int64> aiffFramesOnDisk (const juce::File& file, const juce::MemoryBlock& head)
    {
        // Needs a head that is not empty; wholeFramesOnDisk returns before the call otherwise.
        const auto* bytes = static_cast<const juce::uint8*> (head.getData());
        const auto size = (juce::int64)head.getSize();
        if (std::memcmp (bytes, "FORM", 4) != 0 ||
            (std::memcmp (bytes + 8, "AIFF", 4) != 0 && std::memcmp (bytes + 8, "AIFC", 4) != 0))
            return std::nullopt;

        juce::int64 frameBytes = 0, start = -1;
        // The two chunks may come in either order, so the walk goes on until both are known.
        for (juce::int64 at = 12; at + 8 <= size && (frameBytes == 0 || start < 0);)
        {
            const auto chunkSize = readBigEndian32 (bytes + at + 4);
            if (std::memcmp (bytes + at, "COMM", 4) == 0 && at + 16 <= size)
            {
                const auto channels = ((juce::int64)bytes[at + 8] << 8) | bytes[at + 9];
                const auto bits = ((juce::int64)bytes[at + 14] << 8) | bytes[at + 15];
                // Two channels of 24 bits make 6 bytes.
                frameBytes = channels * bits / 8;
            }
            if (std::memcmp (bytes + at, "SSND", 4) == 0 && at + 12 <= size)
                start = at + 16 + readBigEndian32 (bytes + at + 8);
            at += 8 + chunkSize + (chunkSize & 1);
        }
        if (frameBytes <= 0 || start < 0)
            return std::nullopt;
        return std::max<juce::int64> (0, file.getSize() - start) / frameBytes;
    }
} // namespace

std::optional<WavDataChunk> findWavDataChunk (const juce::File& file)
{
    return wavDataChunk (file, readHead (file));
}

std::optional<juce::int64> wholeFramesOnDisk (const juce::File& file)
{
    const auto head = readHead (file);
    if (head.isEmpty())
        return std::nullopt;
    if (const auto wav = wavDataChunk (file, head); wav.has_value())
        return wav->blockAlign > 0 ? std::optional<juce::int64> (wav->wholeBytesOnDisk / wav->blockAlign)
                                   : std::nullopt;
    return aiffFramesOnDisk (file, head);
}

} // namespace brio
