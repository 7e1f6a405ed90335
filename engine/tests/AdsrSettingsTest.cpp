/*
 * Checks that an envelope region stays valid while its ends and segments are edited, and that it
 * converts to times and back. Positions and lengths are fractions of a unit range, so the expected
 * numbers can be worked out by hand. The setter tests start from region(), whose segments are the
 * same each time; the conversion tests start from default or explicit parameters.
 */
#include "engine/pads/AdsrSettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using torvane_engine::AdsrParameters;
using torvane_engine::AdsrSettings;

// After start and end the constructor takes attack, decay, level and release, in that order.
AdsrSettings region (float start, float end, bool snap)
{
    AdsrSettings s (AdsrParameters (start, end, 0.02f, 0.04f, 0.8f, 0.02f));
    s.setSnapToBeat (snap);
    return s;
}

} // namespace

TEST (AdsrSettings, DefaultsAreValidAndNeedNoChange)
{
    AdsrSettings s;
    EXPECT_TRUE (s.isValid());
    EXPECT_TRUE (s.normalise (true));
    EXPECT_TRUE (s.getSnapToBeat());
    EXPECT_FLOAT_EQ (s.getBeatStep(), 0.01f);
    EXPECT_FLOAT_EQ (s.decay, 0.5f);
}

TEST (AdsrSettings, RegionShorterThanABeatIsLengthened)
{
    AdsrSettings s = region (0.2f, 0.8f, false);
    // The length asked for, 0.004, is below the beat step of 0.01, so the end moves to 0.2 + 0.01
    // = 0.21.
    EXPECT_FALSE (s.setEnd (0.204f));
    EXPECT_NEAR (s.end, 0.21f, 1e-6);
    EXPECT_TRUE (s.setEnd (0.5f));
    EXPECT_FLOAT_EQ (s.end, 0.5f);
}

TEST (AdsrSettings, SnappedEndKeepsPowerOfTwoLengthsAndScalesTheSegments)
{
    AdsrSettings s = region (0.0f, 1.0f, true);
    // Length 0.6 snaps to 0.5, half the old length, so the segments halve too (attack 0.02 to
    // 0.01); level is a height and stays.
    EXPECT_FALSE (s.setEnd (0.6f));
    EXPECT_FLOAT_EQ (s.start, 0.0f);
    EXPECT_FLOAT_EQ (s.end, 0.5f);
    EXPECT_FLOAT_EQ (s.attack, 0.01f);
    EXPECT_FLOAT_EQ (s.decay, 0.02f);
    EXPECT_FLOAT_EQ (s.release, 0.01f);
    EXPECT_FLOAT_EQ (s.level, 0.8f);

    EXPECT_TRUE (s.setEnd (0.45f)); // the snapped length stays 0.5
    EXPECT_FLOAT_EQ (s.end, 0.5f);
}

TEST (AdsrSettings, SnappedStartMovesTheRegionAndShrinksItToFit)
{
    AdsrSettings s = region (0.6f, 0.85f, true);
    // The old length 0.25 would end at 1.05, past 1. Halved to 0.125 it ends at 0.925, and the
    // segments halve with it.
    EXPECT_FALSE (s.setStart (0.8f));
    EXPECT_FLOAT_EQ (s.start, 0.8f);
    EXPECT_FLOAT_EQ (s.end, 0.925f);
    EXPECT_FLOAT_EQ (s.attack, 0.01f);
    EXPECT_FLOAT_EQ (s.decay, 0.02f);
    EXPECT_FLOAT_EQ (s.release, 0.01f);
}

TEST (AdsrSettings, AttackPastTheEndIsRepaired)
{
    AdsrSettings s (AdsrParameters (0.2f, 0.8f, 0.7f, 0.0f, 1.0f, 0.0f));
    EXPECT_FALSE (s.normalise (true));
    // The region is 0.6 long, so the attack is cut from 0.7 to 0.6; a second pass must find
    // nothing left to repair.
    EXPECT_NEAR (s.attack, 0.6f, 1e-6);
    EXPECT_TRUE (s.normalise (true));
}

TEST (AdsrSettings, SettersIgnoreValuesOutsideTheUnitRange)
{
    // NaN needs its own case because every ordered comparison with it is false.
    for (float bad : {-0.1f, 1.5f, std::nanf ("")})
    {
        AdsrSettings s = region (0.2f, 0.8f, true);
        const AdsrSettings before = s;
        s.setStart (bad);
        s.setEnd (bad);
        s.setAttack (bad);
        s.setDecay (bad);
        s.setLevel (bad);
        s.setRelease (bad);
        s.setBeatStep (bad);
        EXPECT_FLOAT_EQ (s.start, before.start) << bad;
        EXPECT_FLOAT_EQ (s.end, before.end) << bad;
        EXPECT_FLOAT_EQ (s.attack, before.attack) << bad;
        EXPECT_FLOAT_EQ (s.level, before.level) << bad;
        EXPECT_TRUE (std::isfinite (s.getBeatStep())) << bad;
    }
}

TEST (AdsrSettings, SnappingEndsForAZeroBeatStep)
{
    AdsrSettings s = region (0.0f, 1.0f, true);
    s.setBeatStep (0.0f);
    s.setEnd (0.0f);
    EXPECT_GE (s.end, s.start);
    s.setStart (1.0f);
    EXPECT_LE (s.start, s.end);
    EXPECT_TRUE (std::isfinite (s.end));
}

TEST (AdsrParameters, TimesOfTheDefaults)
{
    // As times, attack, decay and release are points and not lengths: the release value is where
    // the release begins, here the end at 1000.
    const AdsrParameters t = AdsrParameters().toTimes (1000.0f);
    EXPECT_FALSE (t.relative);
    EXPECT_FLOAT_EQ (t.start, 0.0f);
    EXPECT_FLOAT_EQ (t.attack, 0.0f);
    EXPECT_FLOAT_EQ (t.decay, 500.0f);
    EXPECT_FLOAT_EQ (t.release, 1000.0f);
    EXPECT_FLOAT_EQ (t.end, 1000.0f);
    EXPECT_TRUE (t.isValid());
    EXPECT_FLOAT_EQ (AdsrParameters().toTimes (10.0f, 0.5f).level, 0.5f);
}

TEST (AdsrParameters, FromTimesRepairsAnAttackAfterTheReleaseStart)
{
    AdsrParameters absolute = AdsrParameters().toTimes (1000.0f);
    absolute.attack = 800.0f;
    absolute.decay = 900.0f;
    absolute.release = 500.0f;
    EXPECT_FALSE (absolute.isValid());

    AdsrSettings s;
    // The call repairs its argument as well as filling the settings, hence the check on both.
    s.fromTimes (absolute, true, 1000.0f, 1.0f);
    EXPECT_TRUE (absolute.isValid());
    EXPECT_TRUE (s.relative);
    EXPECT_TRUE (s.isValid());
    EXPECT_TRUE (s.normalise (false));
}

TEST (AdsrParameters, FromTimesWithoutLengthOrGainChangesNothing)
{
    AdsrParameters absolute = AdsrParameters (0.1f, 0.9f, 0.1f, 0.1f, 0.5f, 0.1f).toTimes (100.0f);
    // A zero length or gain gives no scale to convert back with, so p keeps its default start 0
    // and decay 0.5 and takes nothing from the source.
    for (auto [length, gain] : {std::pair{0.0f, 1.0f}, std::pair{100.0f, 0.0f}})
    {
        AdsrParameters p;
        p.fromTimes (absolute, true, length, gain);
        EXPECT_FLOAT_EQ (p.start, 0.0f);
        EXPECT_FLOAT_EQ (p.decay, 0.5f);
    }
    AdsrParameters back;
    back.fromTimes (absolute, false, 100.0f, 1.0f);
    EXPECT_NEAR (back.end, 0.9f, 1e-6);
    EXPECT_NEAR (back.attack, 0.1f, 1e-6);
    EXPECT_NEAR (back.release, 0.1f, 1e-6);

    back.setDefaults();
    EXPECT_FLOAT_EQ (back.end, 1.0f);
}
