/*
 * Checks how Scratch limits a requested speed and moves towards it, either at once or along a
 * linear ramp. No audio is involved: a test sets a target with setSpeed, then advances the ramp by
 * hand with stepRamp, eight frames at a time, and reads the speed after each step.
 */
#include "audio/Scratch.h"

#include <gtest/gtest.h>

namespace
{

/** Exposes the ramp step for the tests. */
class SteppedScratch : public brio::Scratch
{
public:
    using brio::Scratch::stepRamp;
};

} // namespace

TEST (Scratch, RampsFromOneToZeroOverOneHundredMillisecondsInChunksOfEight)
{
    SteppedScratch scratch;
    scratch.setSampleRate (44100);
    scratch.setSpeed (0.0f, 100.0f);

    // R = 4410 frames; the chunk whose ramp position is 4408 reaches progress 1 and plays at speed 0.
    int chunk = 0;
    for (int position = 0; position < 4408; position += 8, ++chunk)
    {
        scratch.stepRamp (8);
        // The divisor is 4410 - 8 = 4402, so the second chunk, at position 8, plays at 1 - 8/4402,
        // about 0.9982. Position 4408 is the first multiple of 8 past 4402, where progress stops
        // at 1.
        ASSERT_NEAR (scratch.getSpeed(), 1.0 - position / 4402.0, 1e-6) << "chunk " << chunk;
    }
    scratch.stepRamp (8);
    EXPECT_EQ (scratch.getSpeed(), 0.0f);
    // The chunk before ran at 2/4402, about 0.00045, so the previous speed is still above zero.
    EXPECT_GT (scratch.getPreviousSpeed(), 0.0f);

    scratch.stepRamp (8); // ends the ramp
    EXPECT_EQ (scratch.getSpeed(), 0.0f);
    scratch.setSpeed (1.0f, 100.0f);
    scratch.stepRamp (8);
    EXPECT_EQ (scratch.getSpeed(), 0.0f) << "a new ramp starts where the last one ended";
}

TEST (Scratch, HoldsSpeedsWithinZeroAndTwenty)
{
    struct Case
    {
        float asked;
        float speed;
    };
    for (const Case c : {Case{25.0f, 20.0f}, Case{20.0f, 20.0f}, Case{-3.0f, 0.0f}, Case{0.5f, 0.5f}})
    {
        SCOPED_TRACE (c.asked);
        // A fresh object for each case keeps one speed from influencing the next.
        brio::Scratch scratch;
        scratch.setSpeed (c.asked, 0.0f);
        EXPECT_EQ (scratch.getSpeed(), c.speed);
        EXPECT_EQ (scratch.getTargetSpeed(), c.speed);
    }
}

TEST (Scratch, JumpsAtOnceWithoutARampTimeAndUsesTheDefaultOtherwise)
{
    SteppedScratch scratch;
    scratch.setSpeed (3.0f);
    EXPECT_EQ (scratch.getSpeed(), 3.0f) << "the default ramp time starts at 0";

    scratch.setDefaultRampTime (10.0f);
    EXPECT_EQ (scratch.getDefaultRampTime(), 10.0f);
    scratch.setSpeed (1.0f);
    EXPECT_EQ (scratch.getSpeed(), 3.0f);
    scratch.stepRamp (8);
    EXPECT_EQ (scratch.getSpeed(), 3.0f) << "progress 0 on the first chunk";
    // 100 steps cover 800 frames, more than the 441 that 10 ms takes at 44100 Hz, so the ramp has
    // ended and further steps must hold the target.
    for (int i = 0; i < 100; ++i)
        scratch.stepRamp (8);
    EXPECT_EQ (scratch.getSpeed(), 1.0f);
}
