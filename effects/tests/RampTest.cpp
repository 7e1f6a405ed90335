/*
 * Steps a linear glide by hand to check its step count, its exact landing on the target and its
 * handling of repeated targets.
 */
#include "effects/Ramp.h"

#include <gtest/gtest.h>

namespace ramp_test
{

TEST (Ramp, AGlideReachesItsTargetExactlyOnItsLastStep)
{
    xfx::Ramp ramp (0.0f);
    ramp.setRate (44100.0f);
    ramp.setDurationMs (10.0f);
    EXPECT_EQ (ramp.steps, 441);
    ramp.rampTo (1.0f);
    // 10 ms at 44100 Hz is 441 steps, so the first 440 ticks must stay short of the target.
    for (int i = 1; i < 441; ++i)
        EXPECT_LT (ramp.tick(), 1.0f);
    EXPECT_EQ (ramp.tick(), 1.0f);
    EXPECT_EQ (ramp.tick(), 1.0f);
    EXPECT_EQ (ramp.remaining, 0);
}

TEST (Ramp, AZeroDurationTakesOneStepAndTheSameTargetDoesNotRestart)
{
    xfx::Ramp ramp (0.5f);
    ramp.setRate (44100.0f);
    ramp.setDurationMs (0.0f);
    EXPECT_EQ (ramp.steps, 1);
    ramp.rampTo (0.25f);
    EXPECT_EQ (ramp.tick(), 0.25f);

    ramp.setDurationSteps (4);
    ramp.rampTo (1.25f);
    ramp.tick();
    ramp.rampTo (1.25f); // the current target: the glide goes on
    // One of four steps is used up; a restart would show 4 here.
    EXPECT_EQ (ramp.remaining, 3);
    ramp.setDurationSteps (0);
    EXPECT_EQ (ramp.steps, 1);
    ramp.jumpTo (2.0f);
    EXPECT_EQ (ramp.tick(), 2.0f);
    EXPECT_EQ (ramp.remaining, 0);
}

} // namespace ramp_test
