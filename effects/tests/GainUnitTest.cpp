/*
 * Tests a gain stage that moves towards its target a quarter of the remaining distance per block,
 * and leaves a block untouched once it is at unity. The blocks are filled with ones, so each
 * output sample shows the gain applied to it. Bypassing makes unity the target, with no sudden
 * jump.
 */
#include "effects/GainUnit.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace gain_unit_test
{

juce::AudioBuffer<float> ones (int n = 512)
{
    juce::AudioBuffer<float> block (2, n);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (block.getWritePointer (c), 1.0f, n);
    return block;
}

TEST (GainUnit, AtUnityTheBlockStaysBitIdenticalAndFlaggedClear)
{
    audio::GainUnit unit (2);
    unit.prepare ({44100.0, 512});
    juce::AudioBuffer<float> silent (2, 512);
    silent.clear();
    unit.process (silent);
    // Asking a JUCE buffer for a write pointer drops its cleared flag, so the flag only survives
    // if the unit does not touch the samples at unity.
    EXPECT_TRUE (silent.hasBeenCleared());

    auto block = ones();
    unit.process (block);
    EXPECT_EQ (block.getSample (1, 511), 1.0f);
}

TEST (GainUnit, EachBlockRampsAQuarterOfTheWayAndHoldsTheRest)
{
    audio::GainUnit unit (2);
    unit.prepare ({44100.0, 512});
    // From 1 towards 0 the first block moves by 0.25 and ramps over 0.25 × 512 = 128 samples, then
    // holds 0.75. Sample 127 is one step short of the end.
    unit.setGain (0.0);
    auto block = ones();
    {
        testing_support::ScopedRealtimeCheck realtime;
        unit.process (block);
    }
    EXPECT_EQ (block.getSample (0, 0), 1.0f);
    EXPECT_NEAR (block.getSample (0, 127), 1.0f - 0.25f * 127.0f / 128.0f, 1e-5);
    for (int i : {128, 300, 511})
        EXPECT_EQ (block.getSample (1, i), 0.75f);
    EXPECT_EQ (unit.getCurrentGain(), 0.75);

    // The block is refilled so that the gains do not multiply. A quarter of 0.75 is 0.1875, so the
    // ramp is now 0.1875 × 512 = 96 samples long and ends at 0.5625.
    block = ones();
    unit.process (block);
    EXPECT_EQ (block.getSample (0, 0), 0.75f);
    EXPECT_NEAR (block.getSample (0, 95), 0.75f - 0.1875f * 95.0f / 96.0f, 1e-5);
    EXPECT_EQ (block.getSample (0, 96), 0.5625f);
}

TEST (GainUnit, BypassedItClimbsBackToUnityAndThenLeavesBlocksAlone)
{
    audio::GainUnit unit (2);
    unit.prepare ({44100.0, 512});
    unit.setGain (0.5);
    auto block = ones();
    // The distance shrinks to three quarters each block, so from 0.5 it falls below 1e-7 after
    // about 54 blocks. The limit of 200 only stops an endless loop.
    for (int i = 0; i < 200 && unit.getCurrentGain() > 0.5000001; ++i)
        unit.process (block);

    unit.setBypassed (true);
    int blocks = 0;
    for (; blocks < 200; ++blocks)
    {
        block = ones();
        unit.process (block);
        // Both ends must be exactly 1, since a last sample of 1 alone could be the end of a ramp.
        // Needing more than five blocks proves that the bypass climbs instead of jumping.
        if (block.getSample (0, 511) == 1.0f && block.getSample (0, 0) == 1.0f)
            break;
    }
    EXPECT_LT (blocks, 200);
    EXPECT_GT (blocks, 5);
    block = ones();
    unit.process (block);
    EXPECT_EQ (block.getSample (1, 0), 1.0f);
    EXPECT_EQ (block.getSample (1, 511), 1.0f);
}

} // namespace gain_unit_test
