/*
 * Checks a mixer column from four sides: controller commands, changes made by the plug-in host,
 * the audio thread's rendered blocks, and the library row that stores the column. A command or
 * setter acts on the column's audio groups and posts the new state straight away, where the tests
 * read it back. Most of the rest waits for deliverPendingUpdate, which calls volume and effective
 * mute listeners, posts host changes and writes the row. The tests therefore run in a fixed order:
 * change, render a block where the audio matters, deliver the update, then check. The first
 * fixture has channels over groups and a session double; the second adds a library for the tests
 * that bind rows.
 */
#include "engine/mixer/MixerChannel.h"

#include "engine/tests/support/MixerTestRig.h"

#include "library/Collection.h"
#include "library/SamplePackColumn.h"
#include "library/tests/support/LibraryTestSupport.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace mixer_channel_test
{

using namespace mixer_test;
using torvane_engine::GroupAudioProcessor;
using torvane_engine::MixerChannel;
using ChannelIds = MixerChannel::Ids;

// Keeps each reported value in call order, so a test can check how often a listener was told as
// well as what it was told.
struct ChannelRecordingListener : MixerChannel::Listener
{
    void volumeChanged (MixerChannel*, double v) override { volumes.push_back (v); }
    void soloChanged (MixerChannel*, bool s) override { solos.push_back (s); }
    void muteChanged (MixerChannel* channel, bool m) override
    {
        // Recorded before the removal below, so the call during which the listener leaves still
        // counts.
        mutes.push_back (m);
        if (removeSelfOnMute)
            channel->removeListener (this);
    }
    void effectiveMuteChanged (MixerChannel*, bool m) override { effectiveMutes.push_back (m); }

    std::vector<double> volumes;
    std::vector<bool> solos, mutes, effectiveMutes;
    bool removeSelfOnMute = false;
};

/** Channels of the video edition over real groups, in the session double, with their states recorded. */
class MixerChannelFixture : public ::testing::Test
{
protected:
    explicit MixerChannelFixture (int columns = 8) : bank (columns)
    {
        ProductFeatures features;
        features.selkirt = true;
        for (int c = 0; c < columns; ++c)
        {
            // Columns are built in order, and the tests index by it: with eight loop pads each,
            // the pads of column c start at session.created[c * 8], so column 1 starts at 8 and
            // column 3 at 24.
            channels.push_back (std::make_unique<MixerChannel> (mapper, c, &session, features));
            channels.back()->attachGroup (bank.groups[(size_t)c].get());
            // The session gets a plain pointer; the channels vector keeps ownership.
            session.channels.push_back (channels.back().get());
        }
        // Only column 0 is listened to, so every check on the listener concerns that column's own
        // callbacks.
        channels[0]->addListener (&listener);
    }

    ~MixerChannelFixture() override { channels.clear(); }

    bool perform (int column, const ControlCommand& command)
    {
        // The channel is picked by the zero-based column, not by the command. The commands in
        // these tests carry the same column counted from one, as in perform (2, logicCommand (2,
        // 3, ...)).
        return channels[(size_t)column]->performCommand (command, control::Modifiers());
    }

    MixerChannel& channel (int c) { return *channels[(size_t)c]; }
    GroupAudioProcessor& group (int c) { return *bank.groups[(size_t)c]; }
    // Everything posted for one control of a column, oldest first. It is returned by value, so a
    // result fetched before an action does not show what the action posts.
    std::vector<ControlValue> posted (int column, uint32_t id) const
    {
        // Posted states count columns from one: column 0 is looked up as 1.
        return states.at (MixerChannel::kFamily, (uint32_t)column + 1, id);
    }

    MixerPostedStates states;
    torvane_engine::DeviceMapper mapper;
    MixerSessionDouble session;
    GroupBank bank;
    ChannelRecordingListener listener;
    // Declared last and so destroyed first, while the session, groups and listener the channels
    // point to still exist.
    std::vector<std::unique_ptr<MixerChannel>> channels;
};

// Peak of the left channel only.
float blockPeak (const juce::AudioBuffer<float>& block)
{
    return block.getMagnitude (0, 0, block.getNumSamples());
}

} // namespace mixer_channel_test

using namespace mixer_channel_test;

TEST_F (MixerChannelFixture, VolumePostsAtOnceAndTellsTheListenersFromTheUpdate)
{
    ASSERT_TRUE (perform (0, normalCommand (2, 1, ChannelIds::volume, 0.7)));
    ASSERT_EQ (posted (0, ChannelIds::volume).size(), 1u);
    EXPECT_NEAR (posted (0, ChannelIds::volume)[0].getNormal(), 0.7, 1e-6);
    EXPECT_TRUE (listener.volumes.empty());

    channel (0).deliverPendingUpdate();
    ASSERT_EQ (listener.volumes.size(), 1u);
    EXPECT_NEAR (listener.volumes[0], 0.7, 1e-6);
    EXPECT_EQ (posted (0, ChannelIds::volume).size(), 1u) << "a control change is posted by its setter only";

    // A change from the plug-in host is posted by the update.
    group (0).markHostChange();
    // Written on the group itself, past the channel's setter, so nothing is posted until the
    // update.
    group (0).setVolume (0.3f);
    channel (0).deliverPendingUpdate();
    ASSERT_EQ (posted (0, ChannelIds::volume).size(), 2u);
    EXPECT_NEAR (posted (0, ChannelIds::volume)[1].getNormal(), 0.3, 1e-6);

    // The marks are taken by the update: a later update repeats nothing.
    channel (0).deliverPendingUpdate();
    EXPECT_EQ (listener.volumes.size(), 2u);
}

TEST_F (MixerChannelFixture, AHostChangeIsNotHiddenByAControlChangeBeforeTheUpdate)
{
    group (0).markHostChange();
    group (0).setVolume (0.4f);
    channel (0).setVolume (0.6);
    channel (0).deliverPendingUpdate();

    // The update reads the group's present value instead of remembering the host's: the setter has
    // already replaced 0.4, so both posts carry 0.6.
    const auto volumes = posted (0, ChannelIds::volume);
    ASSERT_EQ (volumes.size(), 2u) << "the setter's post, then the host change's from the update";
    EXPECT_NEAR (volumes[1].getNormal(), 0.6, 1e-6);
}

TEST_F (MixerChannelFixture, HalfVolumeHalvesARenderedSineAfterTheOneBlockRamp)
{
    // Lets the group settle before the reference level is measured.
    for (int i = 0; i < 4; ++i)
        bank.render (0);
    const float full = blockPeak (bank.render (0));
    // Keeps the ratio below meaningful, since half of near silence would prove nothing.
    ASSERT_GT (full, 0.4f);

    channel (0).setVolume (0.5);
    // This block starts at the old volume, so its peak would still be close to full; only the
    // block after it is measured.
    bank.render (0); // the ramp
    const float half = blockPeak (bank.render (0));
    EXPECT_NEAR (half / full, 0.5f, 0.01f);
}

TEST_F (MixerChannelFixture, GainIsClampedToTwelveDecibelsOnEveryGroup)
{
    // A second group on the same column shows that the setter reaches each attached group, not
    // just the first.
    channel (0).addGroup (&group (7));

    struct Case
    {
        double asked, stored;
    };
    for (const auto& c : {Case{20.0, 12.0}, Case{-30.0, -12.0}, Case{3.0, 3.0}})
    {
        SCOPED_TRACE (c.asked);
        // The request is first limited to 12 dB either way, then by the group's own top. Asking
        // for 20 stores 12 and reads 6.02, asking for -30 reads -12, and 3 passes unchanged.
        channel (0).setGain (c.asked);
        // The group's "Gain" tops out at +6.02 dB.
        const double reading = std::min (c.stored, 20.0 * std::log10 (2.0));
        EXPECT_NEAR (group (0).getGainDb(), reading, 1e-4);
        EXPECT_NEAR (group (7).getGainDb(), reading, 1e-4);
        EXPECT_NEAR (channel (0).getGain(), reading, 1e-4);
    }
}

TEST_F (MixerChannelFixture, GainControlFollowsTheGroupsOwnScale)
{
    struct Case
    {
        double normal, decibels;
    };
    // The control's position n stands for 20 * log10 (2n) dB, so the middle is 0 dB and 0.25 is
    // -6.02 dB. The last two cases sit on either side of the lower limit: 0.126 gives -11.97 dB
    // and is kept, while 0.05 would give -20 dB and stops at -12.
    for (const auto& c : {Case{0.5, 0.0}, Case{1.0, 20.0 * std::log10 (2.0)}, Case{0.25, -6.0206},
                          Case{0.126, 20.0 * std::log10 (0.252)}, Case{0.05, -12.0}})
    {
        SCOPED_TRACE (c.normal);
        ASSERT_TRUE (perform (0, normalCommand (2, 1, ChannelIds::gain, c.normal)));
        EXPECT_NEAR (group (0).getGainDb(), c.decibels, 1e-3);
        // The lowest position the control can return to is that of -12 dB, about 0.1256. Sending
        // 0.05 therefore reads back and posts 0.1256, so the controller shows the gain in force
        // and not the one asked for.
        const double back = std::max (c.normal, 0.5 * std::pow (10.0, -12.0 / 20.0));
        EXPECT_NEAR (channel (0).getGainNormal(), back, 1e-4);
        EXPECT_NEAR (posted (0, ChannelIds::gain).back().getNormal(), back, 1e-4);
    }
}

TEST_F (MixerChannelFixture, MuteTellsAtOnceAndTheEffectiveMuteAfterTheGroupsBlock)
{
    for (int i = 0; i < 2; ++i)
        bank.render (0);

    ASSERT_TRUE (perform (0, logicCommand (2, 1, ChannelIds::mute, true)));
    EXPECT_EQ (listener.mutes, std::vector<bool>{true});
    EXPECT_TRUE (posted (0, ChannelIds::mute).at (0).getLogic());
    // An update before the group has rendered reports no effective mute, because the audio has not
    // gone silent yet.
    channel (0).deliverPendingUpdate();
    EXPECT_TRUE (listener.effectiveMutes.empty());

    const auto& ramp = bank.render (0);
    // Only the end of this block is near zero, as the ramp takes its whole length; the next block
    // is exactly silent.
    EXPECT_LT (std::abs (ramp.getSample (0, kMixerBlock - 1)), 0.01f) << "the block ramps to silence";
    channel (0).deliverPendingUpdate();
    EXPECT_EQ (listener.effectiveMutes, std::vector<bool>{true});
    EXPECT_EQ (blockPeak (bank.render (0)), 0.0f);

    channel (0).setMute (false);
    bank.render (0);
    channel (0).deliverPendingUpdate();
    EXPECT_EQ (listener.effectiveMutes, (std::vector<bool>{true, false}));
}

// Solo outranks mute: the column stays audible and its listeners are told of no effective mute.
TEST_F (MixerChannelFixture, ASoloedColumnThatIsMutedStillPlays)
{
    channel (0).setSolo (true);
    channel (0).setMute (true);
    bank.render (0);
    channel (0).deliverPendingUpdate();
    EXPECT_TRUE (listener.effectiveMutes.empty());
    EXPECT_GT (blockPeak (bank.render (0)), 0.4f);
}

TEST_F (MixerChannelFixture, SoloMovesToTheLastColumnAndAnyColumnClearsIt)
{
    ASSERT_TRUE (perform (2, logicCommand (2, 3, ChannelIds::solo, true)));
    ASSERT_TRUE (perform (5, logicCommand (2, 6, ChannelIds::solo, true)));
    EXPECT_TRUE (channel (5).isSolo());
    EXPECT_FALSE (channel (2).isSolo());
    for (int c = 0; c < 8; ++c)
    {
        SCOPED_TRACE (c);
        const auto solos = posted (c, ChannelIds::solo);
        // Each solo command makes all eight columns post, so two commands leave two posts per
        // column, and only column 5's second one is on.
        ASSERT_EQ (solos.size(), 2u);
        EXPECT_EQ (solos[1].getLogic(), c == 5);
    }

    // Setting it again on the soloed column changes nothing, so nothing is posted.
    channel (5).setSolo (true);
    EXPECT_EQ (posted (0, ChannelIds::solo).size(), 2u);

    // Solo off is sent to column 7, which does not hold the solo, and still clears it on column 5.
    ASSERT_TRUE (perform (7, logicCommand (2, 8, ChannelIds::solo, false)));
    EXPECT_FALSE (channel (5).isSolo());
    EXPECT_FALSE (posted (5, ChannelIds::solo).back().getLogic());

    channel (0).setSolo (true);
    // Column 0 posted the solo changes of other columns above, but its listener hears only of its
    // own.
    EXPECT_EQ (listener.solos, std::vector<bool>{true}) << "told with the value set";
}

TEST_F (MixerChannelFixture, StopPadsStopsOnlyThePlayingPadsAtThePackQuantize)
{
    ASSERT_EQ (channel (1).getLoopPadCount(), 8);
    // The eight loop pads of column 1.
    auto* pads = &session.created[8];
    pads[1]->playing = true;
    pads[3]->playing = true;

    ASSERT_TRUE (perform (1, triggerCommand (2, 2, ChannelIds::stopPads)));
    for (int r = 0; r < 8; ++r)
    {
        SCOPED_TRACE (r);
        // Each fake pad lists the quantize value passed with every stop; an empty list means it
        // was never stopped.
        EXPECT_EQ (pads[r]->stops, (r == 1 || r == 3) ? std::vector<int>{5} : std::vector<int>{});
    }

    session.packQuantize = 1.0;
    channel (1).stopPads();
    // The pack quantize is read anew at each stop: the first passed 5, and with 1.0 the second
    // passes 3.
    EXPECT_EQ (pads[1]->stops, (std::vector<int>{5, 3}));
}

TEST_F (MixerChannelFixture, PadsAreBoundToTheGroupsProcessorsAndRoutedPadsComeAndGo)
{
    EXPECT_EQ (session.created[0]->processor, group (0).getPadProcessor (0));
    EXPECT_EQ (session.created[1]->processor, nullptr) << "the test group has one pad processor";
    EXPECT_EQ (channel (0).getLoopPad (7), session.created[7]);
    EXPECT_EQ (channel (0).getLoopPad (8), nullptr);

    auto drum = std::make_unique<FakeChannelPad> (1);
    channel (0).addPad (drum.get());
    // Adding the same pad twice takes one place: it sits at index 8, after the eight loop pads,
    // and index 9 stays empty.
    channel (0).addPad (drum.get());
    EXPECT_EQ (channel (0).getPad (8), drum.get());
    EXPECT_EQ (channel (0).getPad (9), nullptr);

    channel (0).setOneShotRetrigger (true);
    channel (0).setBeatBlink (true);
    EXPECT_TRUE (session.created[0]->oneShot);
    EXPECT_FALSE (drum->oneShot) << "only loop pads retrigger one-shots";
    EXPECT_TRUE (drum->blink);

    channel (0).removePad (drum.get());
    // A loop pad cannot be removed this way; only routed pads leave.
    channel (0).removePad (session.created[0]);
    EXPECT_EQ (channel (0).getPad (8), nullptr);
    EXPECT_EQ (channel (0).getPad (0), session.created[0]) << "loop pads stay";

    channels.clear();
    // Eight columns of eight loop pads are handed back to the session. The drum pad is not among
    // them, as the test owns it.
    EXPECT_EQ (session.deletedPads.size(), 64u);
}

TEST_F (MixerChannelFixture, TheMeterCombinesTheGroupsAndAnIdleColumnPostsNothing)
{
    channel (0).stepMeter();
    EXPECT_TRUE (posted (0, ChannelIds::vuMeter).empty()) << "silence stays at the first value";

    channel (0).addGroup (&group (1));
    for (int i = 0; i < 8; ++i)
    {
        bank.render (0);
        bank.render (1);
    }
    const double g0 = group (0).getDisplayLevel(), g1 = group (1).getDisplayLevel();
    ASSERT_GT (g0, 0.0);
    channel (0).stepMeter();
    ASSERT_EQ (posted (0, ChannelIds::vuMeter).size(), 1u);
    // Levels combine as g0 + g1 * (1 - g0), so two groups at 0.5 show 0.75, and levels from 0 to 1
    // never add up past 1.
    EXPECT_NEAR (posted (0, ChannelIds::vuMeter)[0].getNormal(), g0 + g1 * (1.0 - g0), 1e-9);

    // The levels have not moved since the last step, so no second value is posted.
    channel (0).stepMeter();
    EXPECT_EQ (posted (0, ChannelIds::vuMeter).size(), 1u);
}

TEST_F (MixerChannelFixture, NonFiniteValuesNeverReachTheGroup)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Counts the posts of all controls together, so a post from any setter below would show.
    const auto before = states.states.size();
    const float bass = group (0).getEqBand (0);
    // NaN needs its own case: it compares false with both ends of a range, so a clamp built on
    // comparisons lets it through.
    for (double bad : {nan, inf, -inf})
    {
        channel (0).setVolume (bad);
        channel (0).setGain (bad);
        channel (0).setGainNormal (bad);
        channel (0).setEqBass (bad);
        channel (0).setEqMid (bad);
        channel (0).setEqTreble (bad);
        channel (0).setBiFilter (bad);
    }
    EXPECT_EQ (states.states.size(), before);
    EXPECT_EQ (group (0).getVolume(), 1.0f);
    EXPECT_EQ (group (0).getGainDb(), 0.0);
    EXPECT_EQ (group (0).getEqBand (0), bass);
    EXPECT_EQ (group (0).getLocalParameter (GroupAudioProcessor::biFilterParam), 0.5f);
}

TEST_F (MixerChannelFixture, TheParameterListenerTakesNoLockAndAllocatesNothing)
{
    auto& g = group (0);
    // Positions in the group's parameter list; they must follow its order.
    const int volumeIndex = 1, muteIndex = 2;
    // Delivers whatever set-up left waiting, so the count at the end belongs to the burst alone.
    channel (0).deliverPendingUpdate();
    {
        // The check covers only the notifications. The update comes after this scope because
        // delivering may allocate, if only in the recorder's vectors.
        testing_support::ScopedRealtimeCheck check;
        for (int i = 0; i < 100; ++i)
        {
            channel (0).audioProcessorParameterChanged (&g, volumeIndex, 0.5f);
            channel (0).audioProcessorParameterChanged (&g, muteIndex, 1.0f);
            // Group 3 is not attached to this channel, so a call from a stranger is held to the
            // same limits.
            channel (0).audioProcessorParameterChanged (&group (3), volumeIndex, 0.5f);
        }
        EXPECT_EQ (check.getAllocationCount(), 0);
    }
    channel (0).deliverPendingUpdate();
    EXPECT_EQ (listener.volumes.size(), 1u) << "a burst of changes is one update";
}

TEST_F (MixerChannelFixture, AListenerMayLeaveWhileItIsTold)
{
    ChannelRecordingListener second;
    second.removeSelfOnMute = true;
    channel (0).addListener (&second);
    // The second listener leaves from inside this callback. The first must still hear the next
    // change, and the second, a local destroyed before the channels, must not be called again.
    channel (0).setMute (true);
    channel (0).setMute (false);
    EXPECT_EQ (second.mutes, std::vector<bool>{true});
    EXPECT_EQ (listener.mutes, (std::vector<bool>{true, false}));
}

//==============================================================================
namespace mixer_channel_test
{

/** The channels over a library of the video edition with one session of eight columns. */
class MixerRowFixture : public MixerChannelFixture
{
protected:
    // The library belongs to this class and is destroyed before the base destructor runs, so the
    // channels, which hold its rows, must go here. The base then clears an empty vector.
    ~MixerRowFixture() override { channels.clear(); }

    samples::Database::DatabaseItem::Ptr
    columnRow (int column, std::initializer_list<std::pair<const char*, juce::var>> values)
    {
        return library.columnRow (column, values);
    }

    MixerLibrary library;
    // Read from the library when the fixture is built, so it has to stay declared after it.
    samples::Database* db = library.db;
    juce::int64 sessionId = library.sessionId;
};

} // namespace mixer_channel_test

TEST_F (MixerRowFixture, TheUpdateStoresTheLevelInTheBoundRow)
{
    ASSERT_TRUE (channel (0).bindRow (columnRow (0, {})));
    channel (0).setVolume (0.7);
    channel (0).deliverPendingUpdate();
    EXPECT_NEAR (channel (0).getRow()->getLevel(), 0.7, 1e-6);
    // The update changes the row in memory and leaves it waiting for a save.
    EXPECT_TRUE (channel (0).getRow()->isDirty());
}

TEST_F (MixerRowFixture, ColourComesFromTheRowOrTheColumnsDefault)
{
    ASSERT_TRUE (channel (0).bindRow (columnRow (0, {})));
    ASSERT_TRUE (channel (3).bindRow (columnRow (3, {})));
    EXPECT_EQ (channel (0).getColorId(), 9);
    EXPECT_EQ (channel (3).getColorId(), 2);
    // A default colour does not count as the column's own: getColorId gives 2 while the row holds
    // none.
    EXPECT_FALSE (channel (3).hasColorId());

    const int before = session.created[24]->colourPosts;
    ASSERT_TRUE (perform (3, integerCommand (2, 4, ChannelIds::colorId, 4)));
    EXPECT_EQ (channel (3).getColorId(), 4);
    EXPECT_EQ (channel (3).getRow()->getColorId(), 4);
    EXPECT_EQ (posted (3, ChannelIds::colorId).back().getInteger(), 4);
    // One colour change makes each of the column's eight pads post its colour once.
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ (session.created[(size_t)(24 + r)]->colourPosts, before + 1);

    // Minus one removes the row's colour, so the column's default of 2 returns.
    channel (3).setColorId (-1, true);
    EXPECT_EQ (channel (3).getColorId(), 2);

    struct Case
    {
        int column, colour;
    };
    // Negative columns and column 10 fall outside the defaults and give 0.
    for (const auto& c : {Case{-2, 0}, Case{-1, 0}, Case{4, 1}, Case{9, 7}, Case{10, 0}})
        EXPECT_EQ (MixerChannel::defaultColorId (c.column), c.colour) << c.column;
}

TEST_F (MixerRowFixture, RebindingReappliesOnlyMuteAndColoursAnotherRowEverything)
{
    const auto first = columnRow (0, {{"level", 0.3}, {"isMute", 1}, {"eqBass", 0.2}});
    ASSERT_TRUE (channel (0).bindRow (first));
    EXPECT_NEAR (group (0).getVolume(), 0.3, 1e-6);
    EXPECT_NEAR (channel (0).getEqBass(), 0.2, 1e-6);
    EXPECT_TRUE (group (0).isMuted());

    // Both are changed on the group alone, so the row still says 0.3 and muted. Binding the same
    // row again brings back the mute but leaves the volume at 0.8.
    group (0).setVolume (0.8f);
    group (0).setMuted (false);
    const int colours = session.created[0]->colourPosts;
    ASSERT_TRUE (channel (0).bindRow (first));
    EXPECT_NEAR (group (0).getVolume(), 0.8, 1e-6) << "the bound row's level is not applied again";
    EXPECT_TRUE (group (0).isMuted());
    EXPECT_EQ (session.created[0]->colourPosts, colours + 1);

    ASSERT_TRUE (channel (0).bindRow (columnRow (1, {{"level", 0.6}, {"filter", 0.7}})));
    EXPECT_NEAR (group (0).getVolume(), 0.6, 1e-6);
    EXPECT_NEAR (group (0).getLocalParameter (GroupAudioProcessor::biFilterParam), 0.7, 1e-6);
    // The new row names no mute, and binding it lifts the one left by the first row.
    EXPECT_FALSE (group (0).isMuted());

    // An item of another table is refused, and the row bound before is let go as well, so the
    // colour falls back to the default.
    EXPECT_FALSE (channel (0).bindRow (db->getItem ("sampleSessions", sessionId)));
    EXPECT_EQ (channel (0).getRow(), nullptr);
    EXPECT_EQ (channel (0).getColorId(), 9);
}

// A controller's thread mutes or colours the column and the row hears of it only at the next update; a
// reload of the row before that (its delayed save, or a change of another of its values) must not take the
// change back.
TEST_F (MixerRowFixture, AMuteOrColourFromAnotherThreadOutlivesAReloadOfTheRowBeforeTheUpdate)
{
    ASSERT_TRUE (channel (0).bindRow (columnRow (0, {})));
    // Mute flips and the colour changes in each round, so a value restored from the row would
    // always differ from the one just set.
    for (const auto& [mute, colour] : {std::pair (true, 3), std::pair (false, 5), std::pair (true, 7)})
    {
        SCOPED_TRACE (colour);
        // Gives the row an unsaved level, so the save below has something to write and reloads the
        // row.
        channel (0).setVolume (mute ? 0.4 : 0.6);
        channel (0).deliverPendingUpdate();
        std::thread (
            [this, mute = mute, colour = colour]
            {
                channel (0).setMute (mute);
                channel (0).setColorId (colour, true);
            })
            .join();
        // The group and channel already have the change here, while the row still holds the old
        // values.
        ASSERT_EQ (group (0).isMuted(), mute);
        ASSERT_EQ (channel (0).getColorId(), colour);

        ASSERT_TRUE (channel (0).getRow()->saveNow());
        EXPECT_EQ (group (0).isMuted(), mute) << "the reload of the row took the mute back";
        EXPECT_EQ (channel (0).getColorId(), colour) << "the reload of the row took the colour back";
        // Only now are the mute and colour written to the row.
        channel (0).deliverPendingUpdate();
        EXPECT_EQ (channel (0).getRow()->isMute(), mute);
        EXPECT_EQ (channel (0).getRow()->getColorId(), colour);
        EXPECT_EQ (group (0).isMuted(), mute);
    }

    // With no write of its own waiting, the channel takes the mute and colour a change of the row brings.
    ASSERT_TRUE (channel (0).getRow()->saveNow());
    juce::NamedValueSet values, where;
    values.set ("isMute", 0);
    values.set ("colorId", 2);
    where.set ("id", channel (0).getRow()->getId());
    // Written straight to the table, past the channel. The last round left mute on and colour 7,
    // so both values really change, and they arrive without an update being delivered.
    ASSERT_TRUE (db->update ("samplePackColumns", values, where));
    EXPECT_FALSE (group (0).isMuted());
    EXPECT_EQ (channel (0).getColorId(), 2);
}

TEST_F (MixerChannelFixture, GroupsNotifyFromOtherThreadsWhileTheMessageThreadUpdates)
{
    std::atomic<bool> running{true};
    std::atomic<int> calls{0};
    // Counted per thread as well, because one busy thread could make all 3000 calls while another
    // never ran.
    std::array<std::atomic<int>, 3> callsOfThread{};
    std::vector<std::thread> notifiers;
    for (int t = 0; t < 3; ++t)
        notifiers.emplace_back (
            [this, t, &running, &calls, &callsOfThread]
            {
                auto& g = group (0);
                const int index = t == 0 ? 1 : (t == 1 ? 2 : 4); // volume, mute, the EQ's mid band
                while (running.load())
                {
                    channel (0).audioProcessorParameterChanged (&g, index, 0.5f);
                    calls.fetch_add (1);
                    callsOfThread[(size_t)t].fetch_add (1);
                }
            });

    // On a loaded machine one thread may not have run yet when the others made their calls.
    const auto everyThreadCalled = [&callsOfThread]
    {
        for (const auto& count : callsOfThread)
            if (count.load() == 0)
                return false;
        return true;
    };
    int passes = 0;
    const auto deadline = juce::Time::getMillisecondCounter() +
                          (juce::uint32)testing_support::scaledDeadline (std::chrono::seconds (5)).count();
    // Runs until there have been 200 passes, 3000 calls and at least one call from each thread;
    // the deadline only keeps a slow machine from looping forever.
    while ((passes < 200 || calls.load() < 3000 || !everyThreadCalled()) &&
           juce::Time::getMillisecondCounter() < deadline)
    {
        // Alternates between two values so that every pass is a real change.
        channel (0).setVolume (passes++ % 2 == 0 ? 0.25 : 0.75);
        channel (0).deliverPendingUpdate();
    }
    running.store (false);
    // Joined before the last update, so no notification can arrive after it and no thread outlives
    // the locals it refers to.
    for (auto& thread : notifiers)
        thread.join();
    channel (0).deliverPendingUpdate();

    // How many changes merge into one update depends on scheduling, so the test asks only that
    // both kinds arrived.
    EXPECT_FALSE (listener.volumes.empty());
    EXPECT_FALSE (listener.effectiveMutes.empty());
}
