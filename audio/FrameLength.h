#pragma once

#include <cstdint>

namespace brio
{

class FramePosition;

/** A number of sample frames: the length of a block to render or of a fade. Mixes only with plain counts
    and, by assignment, with a frame position (a difference of two positions). Neither clamps nor checks:
    a negative length stays negative. Every assignment answers a copy of the new value. Any thread; a plain
    value, free of cost next to the 64-bit count it holds. */
class FrameLength
{
public:
    /** The length of that many frames. */
    constexpr explicit FrameLength (int64_t frames) noexcept : count (frames) {}

    constexpr FrameLength (const FrameLength&) noexcept = default;

    /** The number of frames. */
    constexpr int64_t value() const noexcept { return count; }

    /** Takes the other's count. */
    constexpr FrameLength operator= (const FrameLength& other) noexcept
    {
        count = other.count;
        return *this;
    }

    /** Takes the position's value (a difference of two positions); defined in FramePosition.h. */
    constexpr FrameLength operator= (const FramePosition& position) noexcept;

    /** Takes the count. */
    constexpr FrameLength operator= (int64_t frames) noexcept
    {
        count = frames;
        return *this;
    }

    /** Takes the count, sign-extended (-1 stays -1). */
    constexpr FrameLength operator= (int32_t frames) noexcept
    {
        count = frames;
        return *this;
    }

    /** The length plus or minus a plain count. */
    constexpr int64_t operator+ (int64_t frames) const noexcept { return count + frames; }
    constexpr int64_t operator- (int64_t frames) const noexcept { return count - frames; }

    /** Against a plain count. */
    constexpr bool operator> (int64_t frames) const noexcept { return count > frames; }
    constexpr bool operator<(int64_t frames) const noexcept { return count < frames; }

    /** Against another length. */
    constexpr bool operator>= (FrameLength other) const noexcept { return count >= other.count; }
    constexpr bool operator<= (FrameLength other) const noexcept { return count <= other.count; }

private:
    int64_t count;
};

} // namespace brio
