/*
 * Drives the phaser unit directly with sine blocks and inspects its per-channel state after
 * processing. The tests cover the default sweep limits, the untouched signal of a disabled unit,
 * and the moment at which a new rate takes effect. Setters only record a value; the channel state
 * follows when a later block is processed.
 */
#include "effects/PhaserUnit.h"
#include "effects/tests/support/UnitSignals.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace phaser_unit_test
{

TEST (PhaserUnit, DefaultsSweepBetweenTheirNormalisedLimitsOnceEveryTwoSeconds)
{
    audio::PhaserUnit unit (2);
    unit.prepare ({44100.0, 512});
    unit.enable();
    auto block = fx_test::sineBlock (2, 512, 440.0, 44100.0);
    {
        testing_support::ScopedRealtimeCheck realtime;
        unit.process (block);
    }
    const auto& ch = unit.getChannel (0);
    // The limits are fractions of half the sample rate: 80 / 22050 = 0.003628 and 12000 / 22050 =
    // 0.544218.
    EXPECT_NEAR (ch.minNorm, 0.003628f, 1e-6f);
    EXPECT_NEAR (ch.maxNorm, 0.544218f, 1e-6f);
    EXPECT_NEAR (ch.lfoIncrement * 44100.0f * 2.0f, 6.2831855f, 1e-3f); // a cycle in 2 s
}

TEST (PhaserUnit, ADisabledUnitLeavesTheBlockBitIdentical)
{
    audio::PhaserUnit unit (2);
    unit.prepare ({44100.0, 512});
    // The unit has not been enabled yet, so this also pins down that a new unit starts disabled.
    auto block = fx_test::sineBlock (2, 512, 440.0, 44100.0);
    const juce::AudioBuffer<float> original (block);
    unit.process (block);
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ (std::memcmp (block.getReadPointer (c), original.getReadPointer (c), 512 * sizeof (float)),
                   0);

    unit.enable();
    unit.process (block);
    unit.disable();
    auto again = fx_test::sineBlock (2, 512, 440.0, 44100.0);
    unit.process (again);
    EXPECT_EQ (std::memcmp (again.getReadPointer (0), original.getReadPointer (0), 512 * sizeof (float)), 0);
}

TEST (PhaserUnit, ChangesWaitForTheNextChunk)
{
    audio::PhaserUnit unit (1);
    unit.prepare ({44100.0, 512});
    unit.enable();
    auto block = fx_test::sineBlock (1, 40, 440.0, 44100.0);
    unit.process (block);
    unit.setRate (2.0);
    // The increment is in radians per sample and still belongs to the default 0.5 Hz, although
    // setRate has already returned.
    EXPECT_NEAR (unit.getChannel (0).lfoIncrement, 0.5f * 6.2831855f / 44100.0f, 1e-9f);
    unit.process (block);
    EXPECT_NEAR (unit.getChannel (0).lfoIncrement, 2.0f * 6.2831855f / 44100.0f, 1e-9f);
}

} // namespace phaser_unit_test
