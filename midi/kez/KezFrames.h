#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/** The frames the tablet link library and the tablet exchange over the device tunnel (KezFrames.md). Plain
    C++ without JUCE: the library is loaded into the program and keeps no copy of the program's code. */
namespace kez_frames
{

/** The tablet side's port on the device, where the link library connects through the device hub. */
constexpr std::uint16_t tabletPort = 49170;

/** The largest body (kind byte and payload) either side sends or accepts. */
constexpr std::uint32_t maxBodySize = 64 * 1024;

/** The length prefix before each body. */
constexpr std::size_t headerSize = 4;

/** What a frame carries. */
enum class Kind : std::uint8_t
{
    midi = 0x01,             // both ways: one MIDI message of 1 to 3 bytes or one complete sysex
    title = 0x02,            // int32 slot, text
    bpm = 0x03,              // int32 deck, float
    totalTime = 0x04,        // int32 deck, float seconds
    pitch = 0x05,            // int32 deck, float
    elapsedTime = 0x06,      // int32 deck, float seconds
    locatorTime = 0x07,      // int32 locator, int32 deck, float seconds
    locatorLength = 0x08,    // int32 locator, int32 deck, float seconds
    peaks = 0x09,            // int32 deck, uint32 count, count bytes
    effect = 0x0A,           // text name, int32 value, int32 deck
    hello = 0x10,            // tablet to library, first frame: text name
    disconnectRequest = 0x11 // tablet to library: asks the program to end the link
};

/** One decoded body. */
struct Frame
{
    Kind kind{};
    std::vector<std::uint8_t> payload;
};

/** Appends little-endian numbers and texts with their length to a body. */
class Writer
{
public:
    explicit Writer (Kind kind)
    {
        bytes.resize (headerSize);
        bytes.push_back (static_cast<std::uint8_t> (kind));
    }

    Writer& u32 (std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back (static_cast<std::uint8_t> (v >> (8 * i)));
        return *this;
    }

    Writer& i32 (std::int32_t v) { return u32 (static_cast<std::uint32_t> (v)); }

    Writer& f32 (float v)
    {
        std::uint32_t bits = 0;
        std::memcpy (&bits, &v, sizeof bits);
        return u32 (bits);
    }

    Writer& text (std::string_view s)
    {
        u32 (static_cast<std::uint32_t> (s.size()));
        return raw (s.data(), s.size());
    }

    Writer& raw (const void* data, std::size_t size)
    {
        const auto* p = static_cast<const std::uint8_t*> (data);
        if (size > 0)
            bytes.insert (bytes.end(), p, p + size);
        return *this;
    }

    /** The whole frame with its length prefix; empty when the body would exceed maxBodySize. */
    std::vector<std::uint8_t> finish()
    {
        const auto body = bytes.size() - headerSize;
        if (body > maxBodySize)
            return {};
        for (std::size_t i = 0; i < 4; ++i)
            bytes[i] = static_cast<std::uint8_t> (body >> (8 * i));
        return std::move (bytes);
    }

private:
    std::vector<std::uint8_t> bytes;
};

/** Reads the fields of a payload in order; any read past the end fails and every later read fails too. */
class Reader
{
public:
    explicit Reader (const std::vector<std::uint8_t>& p) : payload (p) {}

    std::optional<std::uint32_t> u32()
    {
        if (!ok || payload.size() - pos < 4)
            return fail<std::uint32_t>();
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t> (payload[pos++]) << (8 * i);
        return v;
    }

    std::optional<std::int32_t> i32()
    {
        const auto v = u32();
        return v ? std::optional<std::int32_t> (static_cast<std::int32_t> (*v)) : std::nullopt;
    }

    std::optional<float> f32()
    {
        const auto v = u32();
        if (!v)
            return std::nullopt;
        float f = 0;
        std::memcpy (&f, &*v, sizeof f);
        return f;
    }

    std::optional<std::string> text()
    {
        const auto size = u32();
        if (!size || payload.size() - pos < *size)
            return fail<std::string>();
        std::string s (reinterpret_cast<const char*> (payload.data() + pos), *size);
        pos += *size;
        return s;
    }

    std::optional<std::vector<std::uint8_t>> bytes (std::uint32_t count)
    {
        if (!ok || payload.size() - pos < count)
            return fail<std::vector<std::uint8_t>>();
        std::vector<std::uint8_t> v (payload.begin() + static_cast<std::ptrdiff_t> (pos),
                                     payload.begin() + static_cast<std::ptrdiff_t> (pos + count));
        pos += count;
        return v;
    }

    /** Whether every read succeeded and the payload holds nothing more. */
    bool finishedExactly() const noexcept { return ok && pos == payload.size(); }

private:
    template <typename T> std::optional<T> fail()
    {
        ok = false;
        return std::nullopt;
    }

    const std::vector<std::uint8_t>& payload;
    std::size_t pos = 0;
    bool ok = true;
};

/** Collects a byte stream and cuts it into frames. */
class Assembler
{
public:
    enum class Result
    {
        frame,    // next() filled a frame
        needMore, // the bytes so far end inside a frame
        badLength // a length of 0 or over maxBodySize: the stream cannot be followed further
    };

    void append (const void* data, std::size_t size)
    {
        const auto* p = static_cast<const std::uint8_t*> (data);
        buffer.insert (buffer.end(), p, p + size);
    }

    Result next (Frame& frame)
    {
        if (buffer.size() - start < headerSize)
            return compact (Result::needMore);
        std::uint32_t length = 0;
        for (std::size_t i = 0; i < 4; ++i)
            length |= static_cast<std::uint32_t> (buffer[start + i]) << (8 * i);
        if (length == 0 || length > maxBodySize)
            return Result::badLength;
        if (buffer.size() - start - headerSize < length)
            return compact (Result::needMore);
        const auto body = buffer.begin() + static_cast<std::ptrdiff_t> (start + headerSize);
        frame.kind = static_cast<Kind> (*body);
        frame.payload.assign (body + 1, body + static_cast<std::ptrdiff_t> (length));
        start += headerSize + length;
        return Result::frame;
    }

    /** Bytes held that no frame has taken yet. */
    std::size_t pending() const noexcept { return buffer.size() - start; }

private:
    Result compact (Result r)
    {
        buffer.erase (buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t> (start));
        start = 0;
        return r;
    }

    std::vector<std::uint8_t> buffer;
    std::size_t start = 0;
};

/** Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF). */
inline bool isValidUtf8 (std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size())
    {
        const auto c = static_cast<std::uint8_t> (s[i]);
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80)
        {
            ++i;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF)
            extra = 1, cp = c & 0x1Fu;
        else if (c >= 0xE0 && c <= 0xEF)
            extra = 2, cp = c & 0x0Fu;
        else if (c >= 0xF0 && c <= 0xF4)
            extra = 3, cp = c & 0x07u;
        else
            return false;
        if (s.size() - i <= extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k)
        {
            const auto d = static_cast<std::uint8_t> (s[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3Fu);
        }
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += extra + 1;
    }
    return true;
}

/** Whether the bytes are one complete MIDI message: a status byte with exactly its data bytes, or one sysex
    from F0 to F7 with data bytes between. */
inline bool isCompleteMidiMessage (const std::uint8_t* data, std::size_t size)
{
    if (data == nullptr || size == 0)
        return false;
    const auto status = data[0];
    for (std::size_t i = 1; i + 1 < size; ++i)
        if (data[i] >= 0x80)
            return false;
    if (status == 0xF0)
        return size >= 2 && data[size - 1] == 0xF7;
    if (size > 1 && data[size - 1] >= 0x80)
        return false;
    std::size_t expected = 0;
    if (status < 0x80)
        return false;
    if (status < 0xC0 || (status >= 0xE0 && status < 0xF0))
        expected = 3;
    else if (status < 0xE0)
        expected = 2;
    else if (status == 0xF1 || status == 0xF3)
        expected = 2;
    else if (status == 0xF2)
        expected = 3;
    else if (status == 0xF6 || status >= 0xF8)
        expected = 1;
    else
        return false; // F4, F5, and F7 without its F0
    return size == expected;
}

} // namespace kez_frames
