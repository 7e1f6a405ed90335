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
    begins. A new rate or a frame count that goes back starts the line again. A reading more than
    kJumpMicros from the line is taken for a wake-up out of step (a late one, or one of a burst as the
    device starts or catches up) and left out, unless the next reading stands as far from it the same way
    (periods the device lost, a stall) or kMostLeftOut readings in a row were left out: then the line
    moves onto that one. No block begins before the one before it. Audio thread: no locks or
    allocation. */
class BlockTimeFilter
{
public:
    /** The readings the line is fitted to: a few seconds of blocks at the usual sizes. */
    static constexpr int kPoints = 512;

    /** How far a reading may stand from the line before the line is taken to have moved. */
    static constexpr double kJumpMicros = 2000.0;

    /** How close a reading far from the line must come to the one before it for the two to move it (and
        no closer than half a block, which a burst's readings are). */
    static constexpr double kConfirmMicros = 1000.0;

    /** The readings in a row left out after which the line moves onto the next one far from it. */
    static constexpr int kMostLeftOut = 8;

    /** How far from its nominal rate a device's clock may run: the line's slope stays within it, so a few
        scattered readings after a start cannot tilt it. */
    static constexpr double kRateTolerance = 1.0e-3;

    /** The moment of the block beginning at frame (counted at sampleRate), read as measured. A block at
        the frame of the one before (an empty block before it) begins when that one did. */
    std::chrono::microseconds blockTime (std::int64_t frame, double sampleRate,
                                         std::chrono::microseconds measured) noexcept;

private:
    struct Point
    {
        double frames, micros; // from the origin's
    };

    double fittedAt (double frames) const noexcept;
    void shiftBy (double micros) noexcept;

    std::array<Point, kPoints> points{};
    int count = 0;
    int next = 0;
    std::int64_t originFrame = 0;
    std::int64_t originMicros = 0;
    std::int64_t lastFrame = 0;
    std::int64_t lastMoment = 0;
    double rate = 0.0;
    int leftOut = 0; // readings in a row left out, the last awayBy from the line
    double awayBy = 0.0;
};

} // namespace ableton_link_wrapper
