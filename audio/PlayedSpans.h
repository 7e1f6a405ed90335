#pragma once

#include "foundation/vice/Interval.h"

#include <array>
#include <cstdint>

namespace brio
{

/** The media positions a media source played, in order: each span is a start and a signed length
    (negative when the media played backwards), in output-rate frames. The media source appends the
    spans of every block; the player cursor consumes them from the front. The list has a fixed capacity
    and never allocates: when it is full, the oldest span is dropped, so the newest positions (and the
    end, where the next block starts) always stay exact. One thread at a time (the audio thread). */
class PlayedSpans
{
public:
    /** How many spans the list holds at most. */
    static constexpr int capacity = 256;

    using Span = vice::Int64Interval;

    /** Empty. Any thread. */
    PlayedSpans() noexcept = default;

    /** Appends a span: it replaces a zero-length last span, extends a last span that ends where it
        starts, or is added after it. Audio thread. */
    void append (Span span) noexcept;

    /** True when the list holds no span. Audio thread. */
    bool isEmpty() const noexcept { return count == 0; }

    /** The number of spans. Audio thread. */
    int size() const noexcept { return count; }

    /** The span at the index (0 is the oldest). Audio thread. */
    const Span& operator[] (int index) const noexcept { return spans[static_cast<size_t> (index)]; }

    /** Start plus length of the last span; 0 when empty. Audio thread. */
    int64_t getEnd() const noexcept;

    /** Makes the end the only span, of length 0, and returns it. Audio thread, or under the session lock. */
    int64_t collapse() noexcept;

    /** Makes one zero-length span at the position the only span, and returns the position. Audio thread,
        or under the session lock. */
    int64_t resetTo (int64_t position) noexcept;

    /** Consumes that many frames from the front and returns the media position reached: the first
        span's start for 0, 0 for an empty list, and the end (left as one zero-length span) when the
        frames run past the spans or the count is negative. Audio thread. */
    int64_t consume (int frames) noexcept;

private:
    void dropFront (int numToDrop) noexcept;

    std::array<Span, capacity> spans{};
    int count = 0;
};

} // namespace brio
