/*
 * Checks the countdown that finds the audio block, and the place in it, where a grid point falls.
 * Each advance takes a block length and either reports the point as due, giving its offset in the
 * block and stopping, or subtracts the block and runs on. A point exactly on a block's end belongs
 * to the next block at offset 0. The same rule is tried in milliseconds, in frames and in samples.
 */
#include "audio/QuantizeCountdown.h"

#include <gtest/gtest.h>

TEST (QuantizeCountdown, IsDueInTheBlockThatHoldsTheGridPointAndAGridPointOnTheBlockEndIsTheNextBlocks)
{
    struct Case
    {
        const char* name;
        double remainingMs;
        double blockMs;
        double sampleRate;
        bool due;
        // For a due case this is the offset inside the block, otherwise the time left after it.
        double offsetOrRemaining;
    };

    // One sample at 44,100 Hz lasts about 0.0227 ms. With 10.0 ms left, a block of 9.995 ms leaves
    // 0.005 ms and is not due, while 9.98 ms left in a block of 10.0 ms is due at 9.98.
    const Case cases[] = {
        {"grid point on the block's end", 10.0, 10.0, 44100.0, false, 0.0},
        {"grid point within half a sample after the end", 10.0, 9.995, 44100.0, false, 0.005},
        {"grid point a sample before the end", 9.98, 10.0, 44100.0, true, 9.98},
        {"block longer than the time left", 4.0, 11.6, 44100.0, true, 4.0},
        {"block shorter by more than a sample", 10.0, 9.9, 44100.0, false, 0.1},
        {"no sample rate: an exact block leaves it for the next", 10.0, 10.0, 0.0, false, 0.0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        brio::QuantizeCountdown countdown;
        countdown.setSampleRate (c.sampleRate);
        countdown.setRemainingMs (c.remainingMs);
        double block = c.blockMs;

        // When due, advance overwrites block with the offset, which is why a copy of the length is
        // passed.
        EXPECT_EQ (countdown.advance (block), c.due);

        if (c.due)
        {
            EXPECT_NEAR (block, c.offsetOrRemaining, 1e-12);
            EXPECT_FALSE (countdown.isRunning());
            continue;
        }
        EXPECT_NEAR (countdown.getRemainingMs(), c.offsetOrRemaining, 1e-6);
        if (c.offsetOrRemaining < 0.01)
        {
            // Still running, and due at the first frame of the next block.
            double next = c.blockMs;
            EXPECT_TRUE (countdown.advance (next));
            EXPECT_NEAR (next, c.offsetOrRemaining, 1e-6);
        }
    }
}

TEST (QuantizeCountdown, CountsFramesSoTheGridPointLandsOnItsFrameInsideTheBlock)
{
    struct Case
    {
        const char* name;
        double rate;
        int frames;
        double remainingMs;
        bool due;
        int offset;
    };

    // At 48 kHz a block of 256 frames lasts 5.333 ms. A point at 100/48 ms is frame 100, and one
    // at 256/48 ms is just outside, so it comes due at frame 0 of the second block.
    const Case cases[] = {
        {"first frame", 48000.0, 256, 0.0, true, 0},
        {"frame 100 at 48 kHz", 48000.0, 256, 100.0 / 48.0, true, 100},
        {"last frame", 48000.0, 256, 255.0 / 48.0, true, 255},
        {"the block's end is the next block's frame 0", 48000.0, 256, 256.0 / 48.0, false, 0},
        {"frame 999 of a 1000-frame block at 44.1 kHz", 44100.0, 1000, 999.0 / 44.1, true, 999},
        {"frame 63 of a 64-frame block", 44100.0, 64, 63.0 / 44.1, true, 63},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        brio::QuantizeCountdown countdown;
        countdown.setSampleRate (c.rate);
        // A remaining time of 0 would leave the countdown stopped, so frame 0 is reached from a
        // tiny positive time.
        countdown.setRemainingMs (c.remainingMs > 0.0 ? c.remainingMs : 1.0e-12);
        const double stepMs = c.frames * 1000.0 / c.rate;
        int offset = -1;
        EXPECT_EQ (countdown.advanceFrames (stepMs, c.frames, offset), c.due);
        if (c.due)
        {
            EXPECT_EQ (offset, c.offset);
            continue;
        }
        EXPECT_TRUE (countdown.advanceFrames (stepMs, c.frames, offset));
        EXPECT_EQ (offset, c.offset);
    }
}

TEST (QuantizeCountdown, StoppedCountdownsAreNeverDueAndSamplesCountDownToAnOffset)
{
    brio::QuantizeCountdown countdown;
    countdown.setSampleRate (44100.0);
    EXPECT_NEAR (countdown.getToleranceMs(), 1.0 / 44.1, 1e-12);

    double block = 11.6;
    EXPECT_FALSE (countdown.advance (block));
    countdown.setRemainingMs (0.0);
    EXPECT_FALSE (countdown.isRunning());

    countdown.setRemainingSamples (1000);
    // The variable is the block length going in and the offset coming out: 1000 - 512 leaves 488,
    // and 488 lies inside the next 512.
    int samples = 512;
    EXPECT_FALSE (countdown.advanceSamples (samples));
    EXPECT_EQ (countdown.getRemainingSamples(), 488);
    EXPECT_TRUE (countdown.advanceSamples (samples));
    EXPECT_EQ (samples, 488);
    EXPECT_FALSE (countdown.isRunning());

    countdown.setRemainingMs (5.0);
    // A new sample rate stops a running countdown.
    countdown.setSampleRate (48000.0);
    EXPECT_FALSE (countdown.isRunning());
}
