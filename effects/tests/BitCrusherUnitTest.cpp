/*
 * Tests the bit crusher on its own and inside the unit that adds a mix control. The crusher keeps
 * its held sample and its phase between process calls, so the order of the calls in its test
 * matters.
 */
#include "effects/BitCrusherUnit.h"
#include "effects/tests/support/UnitSignals.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace bit_crusher_unit_test
{

TEST (BitCrusherUnit, MixZeroReturnsTheInputAndNothingRunsBeforePrepare)
{
    audio::BitCrusherUnit unit (2);
    auto block = fx_test::sineBlock (2, 512, 440.0, 44100.0);
    const juce::AudioBuffer<float> original (block);
    unit.process (block);
    EXPECT_EQ (block.getSample (0, 100), original.getSample (0, 100));

    unit.prepare ({44100.0, 512});
    unit.setMix (0.0);
    {
        testing_support::ScopedRealtimeCheck realtime;
        unit.process (block);
    }
    for (int i : {0, 100, 511})
        EXPECT_EQ (block.getSample (1, i), original.getSample (1, i));
}

TEST (BitCrusher, OneBitHoldsHalvesAndTheHeldValueCarriesOver)
{
    audio::BitCrusher crusher;
    crusher.setBits (1);
    crusher.setRate (44100.0);
    crusher.prepare (44100.0, 2);
    float left[4] = {0.3f, 0.3f, -0.3f, -0.3f};
    float right[4] = {0.9f, -0.3f, 0.3f, 0.3f};
    audio::ProcessBuffer<float> view;
    view.allocate (2);
    float* channels[2] = {left, right};
    view.refer (channels, 2, 4);
    crusher.process (view);
    // Ratio 1: the first frame reaches a phase of exactly 1 and keeps the old held value.
    EXPECT_EQ (left[0], 0.0f);
    // One bit gives steps of 0.5 by round (2x + 0.5) / 2: 0.3 becomes round (1.1) / 2 = 0.5, and
    // -0.3 becomes round (-0.1) / 2 = 0.
    EXPECT_EQ (left[1], 0.5f);
    EXPECT_EQ (left[2], 0.0f);
    EXPECT_EQ (right[1], 0.0f);
    EXPECT_EQ (right[2], 0.5f);

    crusher.setRate (100.0); // held far longer than a block
    float more[4] = {-0.9f, -0.9f, -0.9f, -0.9f};
    float* next[1] = {more};
    view.refer (next, 1, 4);
    crusher.process (view);
    EXPECT_EQ (more[0], -0.5f); // the phase left at 1 re-samples at once: round (−1.3) = −1
    // At 100 Hz a value is held for 441 frames, so these four inputs are ignored; re-sampling 0.9
    // would give a positive result.
    float later[4] = {0.9f, 0.9f, 0.9f, 0.9f};
    float* last[1] = {later};
    view.refer (last, 1, 4);
    crusher.process (view);
    EXPECT_EQ (later[3], -0.5f); // held over from the block before
}

TEST (BitCrusherUnit, ABlockLongerThanPreparedIsProcessedInPieces)
{
    audio::BitCrusherUnit unit (1);
    unit.prepare ({44100.0, 64});
    unit.setMix (0.0);
    // 1000 frames are 15 pieces of 64 and a rest of 40, and frame 999 lies in that short last
    // piece.
    auto block = fx_test::constantBlock (1, 1000, 0.25f);
    unit.process (block);
    EXPECT_EQ (block.getSample (0, 999), 0.25f);
}

} // namespace bit_crusher_unit_test
