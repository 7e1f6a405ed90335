#include "engine/session/Session.h"

#include "engine/graph/MetronomeAudioProcessor.h"
#include "engine/graph/SessionBeatDevice.h"
#include "engine/graph/SessionAudioProcessor.h"
#include "engine/session/BeatDeviceController.h"
#include "engine/tests/support/LinkWrapperDouble.h"
#include "engine/tests/support/SessionPostsRecorder.h"
#include "packs/tests/support/SessionTestRig.h"

#include "foundation/tests/support/TestSupport.h"
#include "library/Collection.h"
#include "library/tests/support/LibraryTestSupport.h"
#include "settings/PropertyValue.h"
#include "settings/SettingsProvider.h"

#include <gtest/gtest.h>

#include <thread>

namespace session_clock_test
{

using Ids = torvane_engine::Session::Ids;
using SettingIds = torvane_engine::Session::SettingIds;
using torvane_engine::MetronomeAudioProcessor;

/** The two metronome settings the Session follows. */
struct MetronomeSettings : settings::SettingsProvider
{
    int getNumSettings() const override { return 2; }
    void getSettingIds (juce::Array<int>& ids) const override
    {
        ids.add (SettingIds::masterClockNumBeats);
        ids.add (SettingIds::metronomeSound);
    }
    void declareSetting (int id, settings::Setting& setting) const override
    {
        if (id == SettingIds::masterClockNumBeats)
            setting.declare ("Master Clock Num Beats", settings::PropertyValue (4));
        else
            setting.declare ("Metronome Sound", settings::PropertyValue (0));
    }
};

/** A standalone Session whose network tempo session is a double. */
struct ClockWorld
{
    ClockWorld() : world (juce::StringArray{})
    {
        world.settings.addProvider (metronomeSettings);
        world.build();
        auto owned = std::make_unique<link_testing::LinkWrapperDouble>();
        link = owned.get();
        processor().replaceLinkWrapper (std::move (owned));
    }
    ~ClockWorld()
    {
        world.session.reset();
        world.settings.removeProvider (metronomeSettings);
    }

    torvane_engine::Session& session() { return *world.session; }
    torvane_engine::SessionAudioProcessor& processor() { return *session().getAudioProcessor(); }
    torvane_engine::BeatDeviceController& beat() { return *session().getBeatDeviceController(); }

    MetronomeSettings metronomeSettings;
    session_test::SessionWorld world;
    link_testing::LinkWrapperDouble* link = nullptr;
};

/** A pack of the tempo with a default session of 2 × 2 and its loop grid; answers the pack's id. */
juce::int64 insertClockPack (const juce::String& name, double bpm)
{
    auto& db = *samples::Collection::getInstance()->getDatabase();
    const auto pack = library_testing::insertRow (db, "samplePacks", {{"name", name}, {"bpm", bpm}});
    const auto session = library_testing::insertRow (
        db, "sampleSessions",
        {{"samplePackId", pack}, {"isDefault", 1}, {"rowCount", 2}, {"columnCount", 2}});
    library_testing::insertRow (db, "sampleGrids", {{"sampleSessionId", session}, {"gridType", 0}});
    return pack;
}

} // namespace session_clock_test

using namespace session_clock_test;

TEST (SessionClock, TheMetronomeControlAndItsSettingsReachTheProcessorsMetronome)
{
    ClockWorld w;
    session_test::SessionPosts posts;
    auto& metronome = *w.processor().getMetronome();

    for (const bool on : {true, false, true})
    {
        SCOPED_TRACE (on);
        w.session().setMetronome (on);
        EXPECT_EQ (metronome.isEnabled(), on);
        EXPECT_EQ (w.session().isMetronomeOn(), on);
        const auto posted = posts.take (Ids::metronome);
        ASSERT_EQ (posted.size(), 1u);
        EXPECT_EQ (posted[0].getLogic(), on);
    }

    // "Master Clock Num Beats" 1 accents every 16 beats, anything else every bar; "Metronome Sound" picks
    // the sound.
    w.world.settings.setValue (SettingIds::masterClockNumBeats, settings::PropertyValue (1));
    EXPECT_EQ (metronome.getAccentType(), MetronomeAudioProcessor::kPhraseType);
    w.world.settings.setValue (SettingIds::masterClockNumBeats, settings::PropertyValue (2));
    EXPECT_EQ (metronome.getAccentType(), MetronomeAudioProcessor::kBarType);
    w.world.settings.setValue (SettingIds::metronomeSound, settings::PropertyValue (2));
    EXPECT_EQ (metronome.getSound(), 2);
}

TEST (SessionClock, TheLinkControlSwitchesTheProcessorsWrapperAndPostsItsState)
{
    ClockWorld w;
    session_test::SessionPosts posts;
    EXPECT_FALSE (w.session().isAbletonLinkEnabled());

    for (const bool on : {true, true, false})
    {
        SCOPED_TRACE (on);
        w.session().setAbletonLink (on);
        EXPECT_EQ (w.link->isEnabled(), on);
        EXPECT_EQ (w.session().isAbletonLinkEnabled(), on);
        const auto posted = posts.take (Ids::abletonLink);
        ASSERT_EQ (posted.size(), 1u);
        EXPECT_EQ (posted[0].getLogic(), on);
    }
    EXPECT_EQ (w.link->switches.load(), 2);
}

TEST (SessionClock, TempoChangesReachLinkAndLinksTempoAndPeersReachTheClockAndTheSession)
{
    ClockWorld w;
    session_test::SessionPosts posts;
    auto& clock = *w.beat().getBeatClock();

    // Link off: a new tempo is asked of the network session (once the clock's change reaches the message
    // thread) and set on the processor as well.
    w.beat().setBpm (100.0);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return w.link->requestedTempo.load() == 100.0; }));
    EXPECT_NEAR (w.processor().getTargetBpm(), 100.0, 0.01);

    // Link on: the network session alone takes it; its answer comes back as the clock's tempo, from the
    // library's thread.
    w.session().setAbletonLink (true);
    w.beat().setBpm (110.0);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return w.link->requestedTempo.load() == 110.0; }));
    EXPECT_NEAR (w.processor().getTargetBpm(), 100.0, 0.01);
    std::thread ([&] { w.link->announceTempo (87.0); }).join();
    EXPECT_NEAR (clock.getValue (0), 87.0, 0.01);
    EXPECT_NEAR (w.processor().getTargetBpm(), 87.0, 0.01);

    // Peers: taken on the message thread, posted, and the audio-input tempo gives way to them.
    w.beat().setAudioInputBpm (true);
    EXPECT_TRUE (w.session().isLiveBpmActive());
    posts.take (Ids::numAbletonLinkPeer);
    std::thread ([&] { w.link->announcePeers (2); }).join();
    EXPECT_TRUE (testing_support::waitUntil ([&] { return w.session().getAbletonLinkPeers() == 2; }));
    EXPECT_EQ (posts.integers (Ids::numAbletonLinkPeer), std::vector<int> ({2}));
    EXPECT_FALSE (w.beat().isAudioInputBpm());
    w.beat().setAudioInputBpm (true);
    EXPECT_FALSE (w.session().isLiveBpmActive()); // Link on with peers leads the tempo

    w.session().setAbletonLink (false);
    EXPECT_TRUE (w.session().isLiveBpmActive());
}

TEST (SessionClock, TheClocksOwnTempoChangesReachLinkAtOnceAndItsMovesReachTheClockControl)
{
    ClockWorld w;
    auto* device = w.processor().getBeatDevice (0);
    ASSERT_NE (device, nullptr);

    // A tempo set on the clock itself (as the host's or the audio thread's is) goes to Link with it.
    w.session().setAbletonLink (true);
    device->getClock().setTempo (false, 123.0);
    EXPECT_EQ (w.link->requestedTempo.load(), 123.0);

    // The running clock's phase reaches the clock control's listeners.
    struct Progress : torvane_engine::BeatDeviceController::Listener
    {
        void beatProgressChanged (torvane_engine::BeatDeviceController*, double, double) override { ++told; }
        int told = 0;
    } progress;
    w.beat().addListener (&progress);
    device->prepareToPlay (48000.0, 480);
    device->startIfStopped();
    juce::AudioBuffer<float> block (2, 480);
    juce::MidiBuffer midi;
    for (int i = 0; i < 20; ++i)
        device->processBlock (block, midi);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return progress.told > 0; }));
    w.beat().removeListener (&progress);
}

TEST (SessionClock, APackOpenedWhileLinkIsOnKeepsTheTempoAndWithLinkOffTakesThePacks)
{
    ClockWorld w;
    session_test::SessionBlocks blocks (w.session());
    const auto ninety = insertClockPack ("Ninety", 90.0);
    const auto seventy = insertClockPack ("Seventy", 70.0);

    // Link on with a peer leading at 123 BPM: the clock follows it.
    w.session().setAbletonLink (true);
    w.link->tempo = 123.0;
    w.link->peers = 1;
    std::thread ([&] { w.link->announcePeers (1); }).join();
    blocks.render();
    ASSERT_EQ (w.session().getAbletonLinkPeers(), 1);
    ASSERT_NEAR (w.beat().getBpm(), 123.0, 0.01);

    // Opening a pack of another tempo, or making a new one, keeps it and asks no other tempo of the peers.
    // (The clock is read before the blocks too: a block with a peer would set Link's tempo back.)
    w.session().setSamplePackId (ninety);
    ASSERT_EQ (w.session().getPackRowId(), ninety);
    EXPECT_NEAR (w.beat().getBpm(), 123.0, 0.01);
    blocks.render();
    EXPECT_NEAR (w.beat().getBpm(), 123.0, 0.01);
    w.session().createUserPack (R"({"columnCount":2,"rowCount":2,"name":"Live"})");
    ASSERT_NE (w.session().getPackRowId(), ninety);
    EXPECT_NEAR (w.beat().getBpm(), 123.0, 0.01);
    blocks.render();
    EXPECT_NEAR (w.beat().getBpm(), 123.0, 0.01);

    // Link on and alone: the session's tempo stays as well (Link switched on is what counts).
    w.link->peers = 0;
    std::thread ([&] { w.link->announcePeers (0); }).join();
    blocks.render();
    w.session().setSamplePackId (seventy);
    ASSERT_EQ (w.session().getPackRowId(), seventy);
    blocks.render();
    EXPECT_NEAR (w.beat().getBpm(), 123.0, 0.01);
    blocks.render(); // a tempo asked of Link meanwhile is taken by these blocks' captures
    EXPECT_NEAR (w.link->tempo.load(), 123.0, 1e-9);

    // Link off: the pack's tempo is taken.
    w.session().setAbletonLink (false);
    w.session().setSamplePackId (ninety);
    ASSERT_EQ (w.session().getPackRowId(), ninety);
    blocks.render();
    EXPECT_NEAR (w.beat().getBpm(), 90.0, 0.01);
}
