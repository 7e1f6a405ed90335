#pragma once

#include <array>
#include <chrono>
#include <cstdint>

namespace ableton_link_wrapper
{

/** The moment an audio block begins, taken from the line that the device's frame count and the clock's
    readings at the blocks' starts fit. A reading alone is off by however late the audio thread woke for
    that block (a tenth of a millisecond here and there on an idle machine, more on a busy one); frames
    play at the device's steady rate, so the line through many readings is where each block really
    begins. A new rate or a frame count that goes back starts the line again, and a reading that leaves it
    by more than kJumpMicros (periods the device lost, a stall) moves the line onto it. Audio thread: no
    locks or allocation. */
class BlockTimeFilter
{
public:
    /** The readings the line is fitted to: a few seconds of blocks at the usual sizes. */
    static constexpr int kPoints = 512;

    /** How far a reading may stand from the line before the line is taken to have moved. */
    static constexpr std::int64_t kJumpMicros = 2000;

    /** The moment of the block beginning at frame (counted at sampleRate), read as measured. */
    std::chrono::microseconds blockTime (std::int64_t frame, double sampleRate,
                                         std::chrono::microseconds measured) noexcept;

    /** Forgets the line. */
    void reset() noexcept { count = 0; }

private:
    struct Point
    {
        double frames, micros; // from the origin's
    };

    double fittedAt (double frames) const noexcept;

    std::array<Point, kPoints> points{};
    int count = 0;
    int next = 0;
    std::int64_t originFrame = 0;
    std::int64_t originMicros = 0;
    std::int64_t lastFrame = 0;
    double rate = 0.0;
};

} // namespace ableton_link_wrapper
