#pragma once

#include "audio/FrameLength.h"

#include <cstdint>

namespace brio
{

/** A position in a source's sample frames: loop start and end, the play position. Mixes only with lengths
    and plain counts as listed; the difference of two positions is a position, which becomes a length by
    assignment. Neither clamps nor checks. Every assignment answers a copy of the new value. Any thread; a
    plain value, free of cost next to the 64-bit count it holds. */
class FramePosition
{
public:
    /** The position at that frame. */
    constexpr explicit FramePosition (int64_t frames) noexcept : frame (frames) {}

    constexpr FramePosition (const FramePosition&) noexcept = default;

    /** The frame. */
    constexpr int64_t value() const noexcept { return frame; }

    /** Takes the other's frame. */
    constexpr FramePosition operator= (const FramePosition& other) noexcept
    {
        frame = other.frame;
        return *this;
    }

    /** Takes the count. */
    constexpr FramePosition operator= (int64_t frames) noexcept
    {
        frame = frames;
        return *this;
    }

    /** Takes the count, sign-extended (-1 stays -1). */
    constexpr FramePosition operator= (int32_t frames) noexcept
    {
        frame = frames;
        return *this;
    }

    /** The difference of two positions (negative when the other lies further on). */
    constexpr FramePosition operator- (FramePosition other) const noexcept
    {
        return FramePosition (frame - other.frame);
    }

    /** The position moved by a length. */
    constexpr FramePosition operator+ (FrameLength length) const noexcept
    {
        return FramePosition (frame + length.value());
    }
    constexpr FramePosition operator- (FrameLength length) const noexcept
    {
        return FramePosition (frame - length.value());
    }

    /** The frame plus or minus a plain count. */
    constexpr int64_t operator+ (int64_t frames) const noexcept { return frame + frames; }
    constexpr int64_t operator- (int64_t frames) const noexcept { return frame - frames; }

    /** Against another position. */
    constexpr bool operator> (FramePosition other) const noexcept { return frame > other.frame; }
    constexpr bool operator<(FramePosition other) const noexcept { return frame < other.frame; }
    constexpr bool operator>= (FramePosition other) const noexcept { return frame >= other.frame; }
    constexpr bool operator<= (FramePosition other) const noexcept { return frame <= other.frame; }

    /** Whether the position has not yet reached the bound in the direction of play (reverse non-zero:
        backwards), or sits on it when inclusive. */
    constexpr bool isBefore (FramePosition bound, bool inclusive, int reverse) const noexcept
    {
        if (reverse != 0)
            return inclusive ? frame >= bound.frame : frame > bound.frame;
        return inclusive ? frame <= bound.frame : frame < bound.frame;
    }

    /** Whether the position lies past the bound in the direction of play, or on it when inclusive. */
    constexpr bool isAfter (FramePosition bound, bool inclusive, bool reverse) const noexcept
    {
        if (reverse)
            return inclusive ? frame <= bound.frame : frame < bound.frame;
        return inclusive ? frame >= bound.frame : frame > bound.frame;
    }

private:
    int64_t frame;
};

constexpr FrameLength FrameLength::operator= (const FramePosition& position) noexcept
{
    count = position.value();
    return *this;
}

} // namespace brio
