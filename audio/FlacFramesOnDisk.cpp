#include "audio/FlacFramesOnDisk.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace brio
{

namespace
{
    /** What the stream information block says, and where the frames begin. */
    struct StreamInfo
    {
        int minBlock = 0, maxBlock = 0;
        juce::int64 maxFrameBytes = 0;
        juce::int64 totalSamples = 0;
        juce::int64 framesStart = 0;
    };

    struct FrameHeader
    {
        juce::int64 firstSample = 0;
        int blockSize = 0;
    };

    bool readExactly (juce::FileInputStream& in, juce::int64 at, juce::uint8* bytes, int count)
    {
        return in.setPosition (at) && in.read (bytes, count) == count;
    }

    std::optional<StreamInfo> readStreamInfo (juce::FileInputStream& in)
    {
        juce::uint8 magic[10];
        juce::int64 at = 0;
        if (!readExactly (in, 0, magic, 4))
            return std::nullopt;
        // An ID3v2 tag may come before the stream; its size is in 7-bit bytes.
        if (std::memcmp (magic, "ID3", 3) == 0)
        {
            if (!readExactly (in, 0, magic, 10))
                return std::nullopt;
            at = 10 + (((juce::int64)magic[6] & 0x7f) << 21 | ((juce::int64)magic[7] & 0x7f) << 14 |
                       ((juce::int64)magic[8] & 0x7f) << 7 | ((juce::int64)magic[9] & 0x7f));
            if ((magic[5] & 0x10) != 0)
                at += 10; // its footer
            if (!readExactly (in, at, magic, 4))
                return std::nullopt;
        }
        if (std::memcmp (magic, "fLaC", 4) != 0)
            return std::nullopt;
        at += 4;

        StreamInfo info;
        bool found = false;
        for (bool last = false; !last;)
        {
            juce::uint8 block[4];
            if (!readExactly (in, at, block, 4))
                return std::nullopt;
            last = (block[0] & 0x80) != 0;
            const int type = block[0] & 0x7f;
            const juce::int64 length = (juce::int64)block[1] << 16 | (juce::int64)block[2] << 8 | block[3];
            if (type == 127)
                return std::nullopt;
            if (type == 0 && length >= 34)
            {
                juce::uint8 s[34];
                if (!readExactly (in, at + 4, s, 34))
                    return std::nullopt;
                info.minBlock = s[0] << 8 | s[1];
                info.maxBlock = s[2] << 8 | s[3];
                info.maxFrameBytes = (juce::int64)s[7] << 16 | (juce::int64)s[8] << 8 | s[9];
                info.totalSamples = ((juce::int64)s[13] & 0x0f) << 32 | (juce::int64)s[14] << 24 |
                                    (juce::int64)s[15] << 16 | (juce::int64)s[16] << 8 | s[17];
                found = true;
            }
            at += 4 + length;
        }
        info.framesStart = at;
        return found && info.maxBlock > 0 ? std::optional<StreamInfo> (info) : std::nullopt;
    }

    juce::uint8 crc8 (const juce::uint8* bytes, size_t count) noexcept
    {
        juce::uint8 crc = 0;
        for (size_t i = 0; i < count; ++i)
        {
            crc ^= bytes[i];
            for (int bit = 0; bit < 8; ++bit)
                crc = (juce::uint8) ((crc & 0x80) != 0 ? (crc << 1) ^ 0x07 : crc << 1);
        }
        return crc;
    }

    juce::uint16 crc16 (const juce::uint8* bytes, size_t count) noexcept
    {
        juce::uint16 crc = 0;
        for (size_t i = 0; i < count; ++i)
        {
            crc ^= (juce::uint16) (bytes[i] << 8);
            for (int bit = 0; bit < 8; ++bit)
                crc = (juce::uint16) ((crc & 0x8000) != 0 ? (crc << 1) ^ 0x8005 : crc << 1);
        }
        return crc;
    }

    /** Whether the count bytes at frame are a whole frame: its checksum, in its last two bytes, holds. */
    bool isWholeFrame (const juce::uint8* frame, size_t count) noexcept
    {
        return count > 2 &&
               crc16 (frame, count - 2) == (juce::uint16) (frame[count - 2] << 8 | frame[count - 1]);
    }

    /** The frame header at b, when the bytes there are one (its sync code, valid fields and checksum). */
    std::optional<FrameHeader> parseFrameHeader (const juce::uint8* b, size_t available,
                                                 const StreamInfo& info)
    {
        if (available < 6 || b[0] != 0xff || (b[1] & 0xfe) != 0xf8)
            return std::nullopt;
        const bool variable = (b[1] & 1) != 0;
        const int blockCode = b[2] >> 4, rateCode = b[2] & 0x0f;
        const int channelCode = b[3] >> 4, sizeCode = (b[3] >> 1) & 7;
        if (blockCode == 0 || rateCode == 15 || channelCode > 10 || sizeCode == 3 || (b[3] & 1) != 0)
            return std::nullopt;

        size_t at = 4;
        const juce::uint8 lead = b[at++];
        int extra = 0;
        juce::uint64 number = 0;
        if (lead < 0x80)
            number = lead;
        else if ((lead & 0xe0) == 0xc0)
            number = lead & 0x1f, extra = 1;
        else if ((lead & 0xf0) == 0xe0)
            number = lead & 0x0f, extra = 2;
        else if ((lead & 0xf8) == 0xf0)
            number = lead & 0x07, extra = 3;
        else if ((lead & 0xfc) == 0xf8)
            number = lead & 0x03, extra = 4;
        else if ((lead & 0xfe) == 0xfc)
            number = lead & 0x01, extra = 5;
        else if (lead == 0xfe && variable)
            extra = 6;
        else
            return std::nullopt;
        if (at + (size_t)extra + 3 > available)
            return std::nullopt;
        for (int i = 0; i < extra; ++i, ++at)
        {
            if ((b[at] & 0xc0) != 0x80)
                return std::nullopt;
            number = number << 6 | (b[at] & 0x3f);
        }

        int blockSize = 0;
        if (blockCode == 1)
            blockSize = 192;
        else if (blockCode <= 5)
            blockSize = 576 << (blockCode - 2);
        else if (blockCode == 6)
            blockSize = b[at++] + 1;
        else if (blockCode == 7)
            blockSize = (b[at] << 8 | b[at + 1]) + 1, at += 2;
        else
            blockSize = 256 << (blockCode - 8);
        at += rateCode == 12 ? 1 : (rateCode == 13 || rateCode == 14 ? 2 : 0);
        if (at >= available || crc8 (b, at) != b[at] || blockSize > info.maxBlock)
            return std::nullopt;

        // A stream of fixed blocks numbers its frames; the last one alone may be shorter.
        const juce::int64 fixedBlock = info.minBlock == info.maxBlock ? info.maxBlock : blockSize;
        return FrameHeader{variable ? (juce::int64)number : (juce::int64)number * fixedBlock, blockSize};
    }
} // namespace

std::optional<juce::int64> flacFramesOnDisk (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (!in.openedOk())
        return std::nullopt;
    const auto info = readStreamInfo (in);
    if (!info.has_value() || info->totalSamples <= 0)
        return std::nullopt;

    // The file's end: far enough back for a few of the largest frames the stream has.
    const juce::int64 size = in.getTotalLength();
    const juce::int64 reach = std::clamp<juce::int64> (4 * info->maxFrameBytes, 1 << 20, 4 << 20);
    const juce::int64 from = std::max (info->framesStart, size - reach);
    if (from >= size)
        return 0;
    std::vector<juce::uint8> tail ((size_t)(size - from));
    if (!readExactly (in, from, tail.data(), (int)tail.size()))
        return std::nullopt;

    // The last header whose frame follows on from one before it (or that is the stream's first) is a
    // frame's, not the sync code's bytes found by chance in a frame's data. One pass, whatever the bytes.
    std::unordered_set<juce::int64> followed; // where the frames found so far end
    std::optional<FrameHeader> last;
    size_t lastAt = 0;
    for (size_t i = 0; i < tail.size(); ++i)
    {
        const auto header = parseFrameHeader (tail.data() + i, tail.size() - i, *info);
        if (!header.has_value() || header->firstSample >= info->totalSamples)
            continue;
        const bool first = from + (juce::int64)i == info->framesStart && header->firstSample == 0;
        if (first || followed.count (header->firstSample) > 0)
            last = header, lastAt = i;
        followed.insert (header->firstSample + header->blockSize);
    }
    if (!last.has_value())
    {
        // No frame at all after the stream information: nothing of the audio is there.
        return from == info->framesStart ? std::optional<juce::int64> (0) : std::nullopt;
    }

    // The stream's final frame on disk, whole or not, keeps the length claimed: cut, its end reads as
    // silence, where a length short of the claim would make a loop shorter than its beats.
    if (last->firstSample + last->blockSize >= info->totalSamples)
        return std::nullopt;
    // An earlier frame runs to the file's end, or to an ID3v1 tag there; whole, its samples count too.
    const auto* frame = tail.data() + lastAt;
    size_t count = tail.size() - lastAt;
    if (count >= 128 && std::memcmp (frame + count - 128, "TAG", 3) == 0 && !isWholeFrame (frame, count))
        count -= 128;
    return last->firstSample + (isWholeFrame (frame, count) ? last->blockSize : 0);
}

} // namespace brio
