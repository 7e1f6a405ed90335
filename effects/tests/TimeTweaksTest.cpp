/*
 * Checks how tempo-capable parameters get extra tweaks for following the beat, and how polled
 * tweaks notify listeners. The test effect has three own tweaks, two of them tempo-capable, and
 * its wrapper records the times applied to it, so the tests set tweaks or beat values and then
 * look at the last recorded entry. A synchronised time is the beat duration multiplied by the beat
 * length and the chosen division, then stepped up into the parameter's range. The poller tests
 * process blocks and then let the message thread run before counting notifications.
 */
#include "effects/AsyncTweakPoller.h"
#include "effects/InvalidTweak.h"
#include "effects/TimeTweaks.h"
#include "effects/tests/support/TimeTestFx.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using fx::MultiTweak;
using fx_test::TimeTestFx;
using fx_test::TimeTestWrapper;

// Tweak numbers of the test effect: own 0..2, then blocks of four for "Time" (3..6) and "Rate" (7..10).
constexpr int kTimeSync = 3, kTimeDiscard = 4, kTimeDivisions = 5, kTimeContinuous = 6;
constexpr int kRateDivisions = 9;

core::Ref<TimeTestFx> makeEffect (TimeTestWrapper* wrapper = new TimeTestWrapper())
{
    return core::Ref<TimeTestFx> (new TimeTestFx (wrapper));
}

TEST (TimeTweaks, AreNumberedAfterTheOwnTweaksWithTheirNamesAndDescriptors)
{
    auto effect = makeEffect();
    // Three own tweaks and two blocks of four make 11, so index 11 is the first invalid one.
    ASSERT_EQ (effect->getNumTweaks(), 11);
    const char* names[] = {"TimeSyncOnBeat",           "TimeDiscardOddBeats",     "TimeBeatDivisions",
                           "TimeSyncOnBeatContinuous", "RateSyncOnBeat",          "RateDiscardOddBeats",
                           "RateBeatDivisions",        "RateSyncOnBeatContinuous"};
    for (int i = 0; i < 8; ++i)
    {
        const auto& info = effect->getTweakInfo (3 + i);
        SCOPED_TRACE (names[i]);
        EXPECT_EQ (info.name, names[i]);
        // Only the beat divisions, third in each block, are of kind 1; the on/off tweaks are of
        // kind 0.
        EXPECT_EQ (info.kind, i % 4 == 2 ? 1 : 0);
        EXPECT_EQ (info.isTime, 1);
        EXPECT_EQ (info.valueCount, 0);
        EXPECT_EQ (info.defaultValue, i < 4 ? 0.25 : 0.75);
    }
    // Comparing addresses shows that an index past the end yields the shared invalid objects and
    // not merely equal ones.
    EXPECT_EQ (&effect->getTweak (11), &fx::InvalidTweak::get());
    EXPECT_EQ (&effect->getTweakInfo (11), &fx::TweakInfo::invalid());
    EXPECT_TRUE (effect->getTweakText (11, 0).isEmpty());
}

TEST (TimeTweaks, OwnTempoParametersAreReadAndWrittenThroughTheirBeatDivisions)
{
    auto effect = makeEffect();
    EXPECT_EQ (effect->redirectedIndex (0), kTimeDivisions);
    EXPECT_EQ (effect->redirectedIndex (1), kRateDivisions);
    EXPECT_EQ (effect->redirectedIndex (2), -1);
    // The own tweak and its beat divisions are the same object, so a write through either number
    // is seen through both. The descriptor is not redirected: number 0 keeps its own name.
    EXPECT_EQ (&effect->getTweak (0), &effect->getTweak (kTimeDivisions));
    EXPECT_EQ (&effect->getTweak (1), &effect->getTweak (kRateDivisions));
    EXPECT_NE (&effect->getTweak (2), &effect->getTweak (kTimeDivisions));
    EXPECT_EQ (effect->getTweakInfo (0).name, "Time");

    // The even table's last index is 9, so 2/9 selects entry 2, which is 1/4. The text puts the
    // beat length first, still 1/16 here, and the division second.
    effect->setTweak (0, MultiTweak<1u> (2.0 / 9.0));
    EXPECT_EQ (effect->getTweak (kTimeDivisions).getValue(), 2.0 / 9.0);
    EXPECT_EQ (effect->getTweakText (0, 0), "1/16 x 1/4");
}

TEST (TimeTweaks, SynchronisedTimesFollowTheBeatAndStepIntoEachParametersRange)
{
    auto effect = makeEffect();
    auto* w = effect->wrapper;
    effect->setBeatLength (1.0);
    effect->setTweak (kTimeSync, MultiTweak<1u> (1.0));
    effect->setTweak (kTimeDivisions, MultiTweak<1u> (2.0 / 9.0));

    ASSERT_NE (w->last (0), nullptr);
    EXPECT_FALSE (w->last (0)->normalised);
    // 500 ms × 1 × 1/4 = 125 ms, passed as a time and not as a normalised value.
    EXPECT_DOUBLE_EQ (w->last (0)->value, 125.0);
    // "Rate" keeps division 1/16: 31.25 ms is below its 100 ms, so the multiplier steps 1, 2, 4.
    ASSERT_NE (w->last (1), nullptr);
    EXPECT_DOUBLE_EQ (w->last (1)->value, 125.0);
    // The text shows the chosen beat length and division; the multiplier of 4 that brought the
    // time into range does not appear.
    EXPECT_EQ (effect->getTweakText (kRateDivisions, 0), "1 x 1/16");

    effect->setTweak (kTimeSync, MultiTweak<1u> (0.0));
    EXPECT_TRUE (w->last (0)->normalised);
    EXPECT_EQ (w->last (0)->value, 0.25); // the free value

    effect->setTweak (2, MultiTweak<1u> (0.9)); // a parameter that is not tempo-capable
    EXPECT_EQ (effect->getTweak (2).getValue(), 0.9);
}

TEST (TimeTweaks, TheBeatDurationDefaultsTo500AndChangesReapplyEveryParameter)
{
    auto effect = makeEffect();
    auto* w = effect->wrapper;
    effect->setBeatDuration (true, 0.0);
    EXPECT_EQ (effect->getBeatDuration (true), 500.0);
    // A duration of 0 is replaced by 500, and since nothing changes, no parameter is applied
    // again.
    EXPECT_TRUE (w->applied.empty()); // 500 is what it was

    effect->setBeatLength (1.0);
    // Drops the entries caused by setBeatLength, so that the size check below counts only what the
    // new duration applies.
    w->applied.clear();
    effect->setBeatDuration (false, 400.0);
    EXPECT_EQ (effect->getBeatDuration (false), 400.0);
    EXPECT_EQ (effect->getBeatDuration (true), 400.0);
    ASSERT_EQ (w->applied.size(), 2u);
    EXPECT_DOUBLE_EQ (w->last (0)->value, 25.0);  // 400 × 1 × 1/16
    // 100 ms is exactly the range's minimum and is accepted, so the stepping stops there.
    EXPECT_DOUBLE_EQ (w->last (1)->value, 100.0); // stepped up to 4 × 1/16
}

TEST (TimeTweaks, BeatLengthsSelectTheirEntryInEachTable)
{
    auto effect = makeEffect();
    // 0.3333 is not exactly a third, but it selects that entry, and the table's exact value is
    // read back.
    effect->setBeatLength (0.3333);
    EXPECT_EQ (effect->getBeatLength(), 1.0 / 3.0); // even table (DiscardOddBeats on)
    effect->setTweak (kTimeDiscard, MultiTweak<1u> (0.0));
    effect->setBeatLength (0.3333);
    EXPECT_EQ (effect->getBeatLength(), 1.0 / 3.0);

    effect->setBeatLength (3.0);
    EXPECT_EQ (effect->getBeatLength(), 3.0);
    effect->setTweak (kTimeDiscard, MultiTweak<1u> (1.0));
    effect->setBeatLength (3.0);
    // A length without a matching entry falls back to the first one and not to the nearest.
    EXPECT_EQ (effect->getBeatLength(), 1.0 / 16.0); // no 3 in the even table: entry 0
}

TEST (TimeTweaks, EntryIndexesRoundTiesToEvenAndStayInsideTheTable)
{
    // The second argument is the last index, not the number of entries. A tie goes to the even
    // neighbour, so 4.5 gives 4 where rounding halves up would give 5.
    EXPECT_EQ (fx::TimeTweaks::entryIndex (0.5, 9), 4); // 4.5 → 4
    EXPECT_EQ (fx::TimeTweaks::entryIndex (0.5, 14), 7);
    EXPECT_EQ (fx::TimeTweaks::kEvenTable[4], 0.5);
    EXPECT_EQ (fx::TimeTweaks::kFullTable[7], 2.0);
    EXPECT_EQ (fx::TimeTweaks::entryIndex (1.5, 14), 14);
    EXPECT_EQ (fx::TimeTweaks::entryIndex (-0.2, 14), 0);
    // NaN fails ordinary range comparisons, so it needs an index of its own; entry 0 keeps the
    // lookup inside the table.
    EXPECT_EQ (fx::TimeTweaks::entryIndex (std::numeric_limits<double>::quiet_NaN(), 9), 0);

    auto effect = makeEffect();
    effect->setTweak (kTimeDivisions, MultiTweak<1u> (1.5));
    EXPECT_EQ (effect->getTweakText (kTimeDivisions, 0), "1/16 x 16");
    effect->setTweak (kTimeDivisions, MultiTweak<1u> (std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ (effect->getTweakText (kTimeDivisions, 0), "1/16 x 1/16");
}

TEST (TimeTweaks, SwitchTextsReadOnAndOff)
{
    auto effect = makeEffect();
    EXPECT_EQ (effect->getTweakText (kTimeSync, 0), "Off");
    EXPECT_EQ (effect->getTweakText (kTimeDiscard, 0), "On");
    EXPECT_EQ (effect->getTweakText (kTimeContinuous, 0), "On");
    effect->setTweak (kTimeContinuous, MultiTweak<1u> (0.0));
    EXPECT_EQ (effect->getTweakText (kTimeContinuous, 0), "Off");
}

TEST (TimeTweaks, AnInvertedRangeEndsAtItsMinimumInsteadOfSteppingForEver)
{
    auto effect = makeEffect (new TimeTestWrapper (false, 800.0, 50.0));
    effect->setBeatLength (1.0);
    // The minimum of 800 lies above the maximum of 50, so no multiple of 31.25 ms can satisfy both
    // limits. The search has to give up and settle on the minimum.
    EXPECT_EQ (effect->wrapper->last (1)->value, 800.0);
}

TEST (AsyncTweakPoller, TriggersOnTheNinthBlockAndNotifiesOnceOnTheMessageThread)
{
    auto effect = makeEffect (new TimeTestWrapper (true));
    // A period of 100 ms is 4410 frames at 44100 Hz. Eight blocks of 512 make 4096, still short of
    // it, and the ninth brings the count to 4608.
    effect->addPolledTweak (2, 100.0);
    fx_test::CountingListener listener;
    effect->addListener (&listener);
    effect->prepare ({44100.0, 512});

    juce::AudioBuffer<float> block (2, 512);
    block.clear();
    // The message thread looks at the poller's flag on a timer: a quiet spell of a few polls shows that
    // nothing more is coming.
    const auto quietSpell = std::chrono::milliseconds (40);
    for (int i = 0; i < 8; ++i)
        effect->process (block);
    testing_support::drainMessages (quietSpell);
    EXPECT_EQ (listener.changes, 0);

    effect->process (block);
    // The notification arrives asynchronously on the message thread, so the test waits for it
    // instead of checking straight after process.
    EXPECT_TRUE (testing_support::waitUntil ([&] { return listener.changes == 1; }));

    for (int i = 0; i < 30; ++i) // three more periods before the message thread runs
        effect->process (block);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return listener.changes >= 2; }));
    testing_support::drainMessages (quietSpell);
    // Periods that elapse before the message thread looks are merged into one notification, so the
    // count rises by one and not by three.
    EXPECT_EQ (listener.changes, 2);

    effect->release();
    // After release the poller must stay quiet, even though 30 blocks would cover three periods.
    for (int i = 0; i < 30; ++i)
        effect->process (block);
    testing_support::drainMessages (quietSpell);
    EXPECT_EQ (listener.changes, 2);
    // The listener is a local that is destroyed before the effect, so it has to be removed first.
    effect->removeListener (&listener);
}

TEST (AsyncTweakPoller, AnEffectWithoutAPollerIgnoresPolledTweaks)
{
    auto effect = makeEffect();
    fx_test::CountingListener listener;
    effect->addListener (&listener);
    // A period of 1 ms is about 44 frames, so a poller would trigger within the first block;
    // silence here means there is none.
    effect->addPolledTweak (2, 1.0);
    effect->prepare ({44100.0, 512});
    juce::AudioBuffer<float> block (2, 512);
    block.clear();
    for (int i = 0; i < 4; ++i)
        effect->process (block);
    testing_support::drainMessages();
    EXPECT_EQ (listener.changes, 0);
    effect->removeListener (&listener);
}

} // namespace
