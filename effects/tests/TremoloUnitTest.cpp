/*
 * Feeds flat blocks through a tremolo unit; at a level of 1.0 the output samples are the applied
 * gain itself. Settings are made before or after prepare, and blocks are processed in place. At 10
 * Hz and 44100 Hz a cycle is 4410 frames, so one block holds exactly one cycle and its frame
 * numbers stand for phases.
 */
#include "effects/TremoloUnit.h"
#include "effects/tests/support/UnitSignals.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace tremolo_unit_test
{

TEST (TremoloUnit, ANewUnitsLfoRunsAtItsReportedRate)
{
    audio::TremoloUnit unit (2);
    EXPECT_EQ (unit.getRate(), 0.5);
    EXPECT_EQ (unit.getLfoFrequency (0), 0.5);
    // Shapes outside 0 to 3 are clamped to the nearer end rather than refused: 9 becomes 3 and -2
    // becomes 0.
    unit.setShape (9);
    EXPECT_EQ (unit.getShape(), 3);
    unit.setShape (-2);
    EXPECT_EQ (unit.getShape(), 0);
}

TEST (TremoloUnit, DepthZeroAndClearBlocksAreLeftAloneAndNothingRunsBeforePrepare)
{
    audio::TremoloUnit unit (2);
    auto block = fx_test::constantBlock (2, 512, 0.7f);
    unit.process (block); // not prepared: passes
    EXPECT_EQ (block.getSample (0, 100), 0.7f);

    unit.prepare ({44100.0, 512});
    unit.setDepth (0.0);
    unit.process (block);
    EXPECT_EQ (block.getSample (1, 511), 0.7f);

    unit.setDepth (1.0);
    juce::AudioBuffer<float> silent (2, 512);
    silent.clear();
    unit.process (silent);
    // JUCE drops the clear flag once a write pointer is requested, so a surviving flag shows the
    // samples were not even opened for writing.
    EXPECT_TRUE (silent.hasBeenCleared());
}

TEST (TremoloUnit, AFullSquareIsSilentForTheFirstHalfCycleWithShortRamps)
{
    audio::TremoloUnit unit (1);
    unit.setRate (10.0); // 100 ms cycles: 4410 frames
    unit.setDepth (1.0);
    unit.prepare ({44100.0, 512});
    auto block = fx_test::constantBlock (1, 4410, 1.0f);
    {
        testing_support::ScopedRealtimeCheck realtime;
        unit.process (block);
    }
    // The first chunk ramps from unity down to silence, the first half then stays silent.
    EXPECT_EQ (block.getSample (0, 0), 1.0f);
    EXPECT_EQ (block.getSample (0, 40), 0.0f);
    EXPECT_EQ (block.getSample (0, 2100), 0.0f);
    EXPECT_EQ (block.getSample (0, 2500), 1.0f);
    int rampFrames = 0;
    for (int i = 2000; i < 2500; ++i)
        if (block.getSample (0, i) > 0.0f && block.getSample (0, i) < 1.0f)
            ++rampFrames;
    // 31 samples strictly between 0 and 1 mean the step back to unity near frame 2205 takes 32
    // equal increments.
    EXPECT_EQ (rampFrames, 31);
}

TEST (TremoloUnit, AnInvertedSawtoothFallsFromOneToZeroOverEachCycle)
{
    audio::TremoloUnit unit (1);
    unit.setShape (3);
    unit.setRate (10.0);
    unit.setDepth (1.0);
    unit.setInverted (true);
    unit.prepare ({44100.0, 512});
    auto block = fx_test::constantBlock (1, 4410, 1.0f);
    unit.process (block);
    EXPECT_GT (block.getSample (0, 100), 0.95f);
    EXPECT_NEAR (block.getSample (0, 2205), 0.5f, 0.02f);
    EXPECT_LT (block.getSample (0, 4350), 0.03f);
    // Samples 64 frames apart must not rise. The last one compared is 4352, short of the wrap at
    // 4410 where the gain jumps back to one.
    for (int i = 64; i < 4400; i += 64)
        EXPECT_LE (block.getSample (0, i), block.getSample (0, i - 64));
}

} // namespace tremolo_unit_test
