/*
 * Feeds constant blocks through a unit that mixes band-passed noise with a scaled dry signal. A
 * constant input makes any dry share show up as an offset, apart from the noise. Setters come
 * before prepare and process, and process also brings the filters up to date after a frequency
 * change.
 */
#include "effects/NoiseUnit.h"
#include "effects/tests/support/UnitSignals.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace noise_unit_test
{

TEST (NoiseUnit, DryZeroLeavesBandPassedNoiseAroundZero)
{
    audio::NoiseUnit unit (2);
    unit.setFrequency (1000.0);
    unit.setQ (1.0);
    unit.prepare ({44100.0, 4096});
    // A first block lets the filters settle, so that their start doesn't distort the mean measured
    // on the second.
    auto warm = fx_test::constantBlock (2, 4096, 0.5f);
    unit.process (warm);
    auto block = fx_test::constantBlock (2, 4096, 0.5f);
    {
        testing_support::ScopedRealtimeCheck realtime;
        unit.process (block);
    }
    double mean = 0.0, rms = 0.0;
    fx_test::meanAndRms (block, 1, mean, rms);
    EXPECT_LT (std::abs (mean), 0.01);
    EXPECT_GT (rms, 0.02); // noise is there
}

TEST (NoiseUnit, WithoutNoiseTheInputComesOutScaledAndNegativeDryActsAsZero)
{
    struct Case
    {
        const char* name;
        double dry, noiseGain, level;
        float expected;
    };
    // With the noise silenced, by either its gain or the level, the output is 0.5 times the dry
    // gain: 0.5 gives 0.25 and 0.8 gives 0.4. Level 0 leaves the dry part alone, and -1 counts as
    // 0.
    for (const auto& c : {Case{"noise gain 0", 0.5, 0.0, 1.0, 0.25f}, Case{"level 0", 0.8, 1.0, 0.0, 0.4f},
                          Case{"negative dry", -1.0, 0.0, 1.0, 0.0f}})
    {
        SCOPED_TRACE (c.name);
        audio::NoiseUnit unit (1);
        unit.setDryGain (c.dry);
        unit.setNoiseGain (c.noiseGain);
        unit.setLevel (c.level);
        unit.prepare ({44100.0, 512});
        auto block = fx_test::constantBlock (1, 512, 0.5f);
        unit.process (block);
        EXPECT_FLOAT_EQ (block.getSample (0, 300), c.expected);
    }
}

TEST (NoiseUnit, TheSameFrequencyDoesNotRecomputeTheFilters)
{
    audio::NoiseUnit unit (1);
    unit.prepare ({44100.0, 64});
    auto block = fx_test::constantBlock (1, 64, 0.0f);
    unit.process (block);
    EXPECT_FALSE (unit.isDirty());
    // 50 is the frequency the unit already has, so nothing is marked for recomputing; 60 does mark
    // it.
    unit.setFrequency (50.0);
    EXPECT_FALSE (unit.isDirty());
    unit.setFrequency (60.0);
    EXPECT_TRUE (unit.isDirty());
}

} // namespace noise_unit_test
