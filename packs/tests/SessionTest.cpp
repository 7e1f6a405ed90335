/*
 * Builds whole sessions under different feature lists and checks what stands, what the device
 * mapper holds and what is left once they are gone. A test makes a SessionWorld, calls build(),
 * works on the returned reference, and resets world.session itself where it checks the teardown,
 * so the world can still be asked afterwards. Whatever the construction reads, such as a video
 * factory, a library row or the modifier keys, must be in place before build(). The session
 * instance, recorder and MIDI inputs are process-wide, so tests compare with counts taken
 * beforehand or put the state back.
 */
#include "engine/session/Session.h"

#include "engine/session/ControlLearning.h"
#include "engine/session/Video.h"
#include "engine/session/VideoFactory.h"
#include "engine/session/VideoStandIn.h"
#include "engine/session/VstMidi.h"

#include "engine/settings/TorvaneSettingsProvider.h"
#include "engine/graph/SessionAudioProcessor.h"
#include "engine/graph/TesselAudioIO.h"
#include "engine/graph/VirtualAudioIO.h"
#include "engine/import/ImportSession.h"
#include "engine/mixer/FocusedFx.h"
#include "engine/mixer/Fx.h"
#include "engine/mixer/MixerChannel.h"
#include "engine/pads/FocusedPad.h"
#include "engine/pads/Pad.h"
#include "engine/pads/PadLine.h"
#include "engine/pads/PreviewPad.h"
#include "engine/tests/support/DummyJackServer.h"
#include "engine/tests/support/LearningDoubles.h"
#include "packs/tests/support/SessionTestRig.h"

#include "audio/Recorder.h"
#include "mididevices/MidiInputs.h"
#include "control/Modifiers.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace session_lifecycle_test
{

using session_test::RecordingParent;
using session_test::sessionTrigger;
using session_test::SessionWorld;

/** Counts how many objects of each kind the torvane_engine::Session's mapper holds. */
int registeredDevices (torvane_engine::Session& session, uint32_t family)
{
    int count = 0;
    // Probes devices 1 to 253 whatever number the caller expects, so a surplus registration is
    // caught as well as a missing one. Device 255, which the command test uses as a fan-out
    // address, lies outside the range and is never counted.
    for (uint32_t device = 1; device < 254; ++device)
        count += session.getDeviceMapper().find (family, device) != nullptr ? 1 : 0;
    return count;
}

/** A video object that records what the torvane_engine::Session answers while it is deleted. */
class RecordingVideo : public torvane_engine::Video, public control::Controlled
{
public:
    explicit RecordingVideo (bool& videoWasNull, bool& channelsStood)
        : nullVideo (videoWasNull), channelsLeft (channelsStood)
    {
    }

    // The answers go into flags owned by the test, because the object itself is gone by the time
    // they are read. A session whose instance is already cleared leaves both flags false, so true
    // proves that the session could still be reached.
    ~RecordingVideo() override
    {
        auto* session = torvane_engine::Session::getInstance();
        nullVideo = session != nullptr && session->getVideo() == nullptr;
        channelsLeft = session != nullptr && session->getMixerChannel (0) != nullptr;
    }

    juce::Image extractImage (const juce::File&, double) override { return {}; }

    bool& nullVideo;
    bool& channelsLeft;
};

/** A video object that follows the process-wide recorder, as the engine's own does; it notes whether
    the recorder still lists it as it is destroyed. */
struct RecorderFollowingVideo : torvane_engine::VideoStandIn, brio::RecorderListener
{
    RecorderFollowingVideo (torvane_engine::DeviceMapper& mapper, bool& listedAtItsEnd)
        : VideoStandIn (mapper), listed (listedAtItsEnd)
    {
    }
    // Runs before the base destructors, so it sees the recorder's list as it was when the deletion
    // began. This class neither adds nor removes itself: a false here means that someone else took
    // it off the list in time.
    ~RecorderFollowingVideo() override { listed = brio::Recorder::getInstance()->hasListener (this); }
    void recorderNotification (brio::RecorderState) override {}
    bool& listed;
};

} // namespace session_lifecycle_test

using namespace session_lifecycle_test;

TEST (Session, EachFeatureMixBuildsItsEngineAndLeavesNothingBehind)
{
    struct Case
    {
        const char* name;
        juce::StringArray features;
        // channels is also the side of the grid. With drums, as many columns again hold drum pads,
        // so drumPads is the square of channels: 10 * 10 = 100 without video and 8 * 8 = 64 with
        // it.
        int channels, slots, drumPads;
        bool video;
    };
    const Case cases[] = {
        {"none", {}, 10, 0, 0, false},
        {"video", {"Selkirt"}, 8, 0, 0, true},
        {"effects", {"TorvaneAudioFx"}, 10, 11, 0, false},
        {"effects and drums", {"TorvaneAudioFx", "Drumming"}, 10, 21, 100, false},
        {"everything", {"Selkirt", "TorvaneAudioFx", "Drumming"}, 8, 17, 64, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Taken before the world exists and compared after its scope has closed, so objects living
        // elsewhere in the process do not matter, only those this case leaves behind.
        const int controlledBefore = control::Controlled::getInstanceCount();
        {
            SessionWorld world (c.features);
            auto& session = world.build();
            const int n = c.channels;

            EXPECT_EQ (torvane_engine::Session::getInstance(), &session);
            EXPECT_FALSE (session.isDatabaseLocked());
            EXPECT_EQ (session.getGridMaximum(), n);
            EXPECT_EQ (session.getNumMixerChannels(), n);
            EXPECT_EQ (session.getMixerChannel (n), nullptr);
            EXPECT_EQ (session.getMixerChannel (-1), nullptr);
            EXPECT_EQ (session.getNumFx(), c.slots);
            // c.slots is one past the last slot. In the cases without effects it is 0, so this
            // also checks that the first index of an empty set gives null.
            EXPECT_EQ (session.getFx (c.slots), nullptr);
            EXPECT_EQ (session.getFx (-1), nullptr);
            EXPECT_EQ (session.getFocusedFx() != nullptr, c.slots > 0);
            EXPECT_EQ (session.getVideo() != nullptr, c.video);
            EXPECT_EQ (session.getDrummingGrid() != nullptr, c.drumPads > 0);
            EXPECT_NE (session.getCollection(), nullptr);
            EXPECT_NE (session.getBeatClock(), nullptr);
            EXPECT_EQ (torvane_engine::ImportSession::getExistingInstance(), &session);

            // Every object holds its address in the mapper.
            EXPECT_EQ (session.getDeviceMapper().find (1, 1), &session);
            EXPECT_EQ (registeredDevices (session, 2), n);
            EXPECT_EQ (registeredDevices (session, 4), n);
            EXPECT_EQ (registeredDevices (session, 5), c.drumPads > 0 ? 2 : 1);
            EXPECT_EQ (registeredDevices (session, 33), 1);
            EXPECT_EQ (session.getNumPadLines(), n);
            EXPECT_EQ (session.getNumFocusedPads(), c.drumPads > 0 ? 2 : 1);
            EXPECT_EQ (session.getFocusedPad (1) != nullptr, c.drumPads > 0);
            // An index past the end falls back to the first focused pad, unlike channels, effects,
            // pads and pad lines, which answer null. Callers therefore cannot use a null result to
            // find the number of focused pads.
            EXPECT_EQ (session.getFocusedPad (7), session.getFocusedPad (0));
            EXPECT_NE (session.getPreviewPad(), nullptr);
            EXPECT_EQ (session.getPadLine (n), nullptr);
            EXPECT_EQ (session.getPadLine (-1), nullptr);
            ASSERT_NE (session.getPadLine (n - 1), nullptr);
            EXPECT_EQ (session.getPadLine (n - 1)->getPads().size(), (size_t)n);
            // A pad line is a row and its index is the column: element 1 of line n - 1 is the pad
            // that getPad (column, row) returns for (1, n - 1).
            EXPECT_EQ (session.getPadLine (n - 1)->getPads()[1], session.getPad (1, n - 1));
            EXPECT_EQ (registeredDevices (session, 28), 1);
            EXPECT_EQ (registeredDevices (session, 29), 1);
            EXPECT_EQ (registeredDevices (session, 30), 1);
            EXPECT_EQ (registeredDevices (session, 31), c.slots);
            EXPECT_EQ (registeredDevices (session, 32), c.slots > 0 ? 1 : 0);
            EXPECT_EQ (registeredDevices (session, 34), 1);
            EXPECT_EQ (registeredDevices (session, 35), c.video ? 1 : 0);
            // Each grid column has a family of its own, counted from 6, with one device per row.
            // For n = 10 the loop columns are families 6 to 15.
            for (uint32_t column = 0; column < (uint32_t)n; ++column)
                EXPECT_EQ (registeredDevices (session, 6 + column), n);
            int drumPads = 0;
            // Drum columns carry on where the loop columns end: families 16 to 25 for n = 10, and
            // 14 to 21 for n = 8. Even the highest stays below family 28, checked above, so
            // columns never run into the other objects.
            for (uint32_t column = (uint32_t)n; column < (uint32_t)(2 * n); ++column)
                drumPads += registeredDevices (session, 6 + column);
            EXPECT_EQ (drumPads, c.drumPads);
            EXPECT_TRUE (session.getDeviceMapper().areRegistrationsClosed());

            // Grid positions: loop pads by channel, drum pads by index.
            EXPECT_EQ (session.getPad (1, 2), session.getMixerChannel (1)->getLoopPad (2)->getPad());
            EXPECT_EQ (session.getPad (n, 0) != nullptr, c.drumPads > 0);
            EXPECT_EQ (session.getPad (0, n), nullptr);
            EXPECT_EQ (session.getPad (2 * n, 0), nullptr);
            EXPECT_EQ (session.getPad (0, -1), nullptr);
        }
        // Asked outside the inner scope, when the world and its session are both destroyed.
        // Running the cases in one loop also shows that a session can be built again after an
        // earlier one with other features.
        EXPECT_EQ (torvane_engine::Session::getInstance(), nullptr);
        EXPECT_EQ (torvane_engine::ImportSession::getExistingInstance(), nullptr);
        EXPECT_EQ (control::Controlled::getInstanceCount(), controlledBefore);
    }
}

TEST (Session, ObjectsBuiltInsideTheConstructorReachTheSessionAndSeeAnEmptyGrid)
{
    SessionWorld world ({"Selkirt"});
    torvane_engine::Session* seen = nullptr;
    // The start values differ from the expected 0, so a factory that is never called fails the
    // test instead of passing unnoticed.
    int columns = -1, rows = -1;
    torvane_engine::VideoFactory::setFactory (
        [&] (control::Controllable& parent)
        {
            seen = torvane_engine::Session::getInstance();
            columns = seen != nullptr ? seen->getColumnCount() : -1;
            rows = seen != nullptr ? seen->getRowCount() : -1;
            EXPECT_EQ (&parent, seen != nullptr ? &seen->getDeviceMapper() : nullptr);
            return std::make_unique<torvane_engine::VideoStandIn> (seen->getDeviceMapper());
        });
    auto& session = world.build();
    EXPECT_EQ (seen, &session);
    // The session can already be reached from the factory, but its grid is still 0 by 0. Code that
    // runs during the construction must cope with zero columns and rows and must not take
    // getGridMaximum() for the current size.
    EXPECT_EQ (columns, 0);
    EXPECT_EQ (rows, 0);
}

TEST (Session, TheVideoObjectGoesFirstAndFindsItselfAlreadyCleared)
{
    SessionWorld world ({"Selkirt"});
    // Both start false, so a destructor that never ran cannot pass. They are declared after the
    // world and would die before it, which is why the session has to be reset inside the test: the
    // video object writes through references to them.
    bool videoWasNull = false, channelsStood = false;
    torvane_engine::VideoFactory::setFactory (
        [&] (control::Controllable&)
        { return std::make_unique<RecordingVideo> (videoWasNull, channelsStood); });
    world.build();
    // Makes sure the session really holds the recording object; otherwise the flags would say
    // nothing about the order of destruction.
    ASSERT_NE (dynamic_cast<RecordingVideo*> (world.session->getVideo()), nullptr);
    world.session.reset();
    EXPECT_TRUE (videoWasNull);
    EXPECT_TRUE (channelsStood);
}

TEST (Session, TheVideoObjectLeavesTheProcessWideRecorderBeforeItGoes)
{
    SessionWorld world ({"Selkirt"});
    // A borrowed pointer, as the session owns the object. It is good only until the reset below;
    // after that only the flag and the listener count are looked at.
    RecorderFollowingVideo* made = nullptr;
    bool listedAtItsEnd = true;
    torvane_engine::VideoFactory::setFactory (
        [&] (control::Controllable&)
        {
            auto video = std::make_unique<RecorderFollowingVideo> (
                torvane_engine::Session::getInstance()->getDeviceMapper(), listedAtItsEnd);
            made = video.get();
            return video;
        });
    auto* recorder = brio::Recorder::getInstance();
    ASSERT_NE (recorder, nullptr);
    const auto listenersBefore = recorder->getNumListeners();
    world.build();
    EXPECT_TRUE (recorder->hasListener (made));
    // The recorder outlives the session: it must not go on telling the destroyed video object.
    world.session.reset();
    EXPECT_FALSE (listedAtItsEnd);
    EXPECT_EQ (recorder->getNumListeners(), listenersBefore);
}

TEST (Session, DeleteInstanceClearsTheInstance)
{
    SessionWorld world ({});
    world.build();
    // Gives up the unique_ptr's ownership without deleting. Had it kept the session, the world
    // would delete it a second time after deleteInstance.
    world.session.release(); // deleteInstance owns it now
    torvane_engine::Session::deleteInstance();
    EXPECT_EQ (torvane_engine::Session::getInstance(), nullptr);
    torvane_engine::Session::deleteInstance(); // none left: nothing happens
}

TEST (Session, CommandsWalkSessionMapperAndParentThroughTheCentre)
{
    SessionWorld world ({});
    auto& session = world.build();
    world.centre.setRootControllable (&session);
    control::Modifiers modifiers;

    // No object of the session owns this family, so the command travels from the centre through
    // the session and its mapper up to the parent, which takes it and records it.
    EXPECT_TRUE (world.centre.performCommand (sessionTrigger (RecordingParent::kFamily, 1, 3), modifiers));
    ASSERT_EQ (world.parent.heardCount(), 1u);
    EXPECT_EQ (world.parent.heard[0].getFamily(), RecordingParent::kFamily);

    // Nobody owns these: the parent does not take them either.
    EXPECT_FALSE (world.centre.performCommand (sessionTrigger (77, 1, 1), modifiers));
    // Family 6 does exist, as the first grid column, but its devices start at 1. A known family
    // with an unknown device is refused just like an unknown family.
    EXPECT_FALSE (world.centre.performCommand (sessionTrigger (6, 0, 1), modifiers));
    EXPECT_EQ (world.parent.heardCount(), 1u);

    // A column's "StopPads" reaches the channel through the mapper, and all pads of column 1 take a
    // fan-out whether or not any of them acts on it.
    EXPECT_TRUE (world.centre.performCommand (
        sessionTrigger (2, 1, torvane_engine::MixerChannel::Ids::stopPads), modifiers));
    EXPECT_TRUE (session.getDeviceMapper().performCommand (sessionTrigger (6, 255, 0xfff0), modifiers));
    // Still one: the two commands above were taken inside the session and did not travel on to the
    // parent.
    EXPECT_EQ (world.parent.heardCount(), 1u);
}

// Two threads meet here. The MIDI thread sends a command whose handler in the parent stays inside
// while the test thread destroys the session; the destructor may take the session off the root,
// but has to wait for the handler before it goes further.
TEST (Session, DeletionWaitsForACommandAlreadyOnTheChain)
{
    SessionWorld world ({});
    auto& session = world.build();
    world.centre.setRootControllable (&session);

    std::atomic<bool> entered{false}, sawSession{false};
    world.parent.onCommand = [&]
    {
        // Lets the test thread start the deletion, but only now that the command is certainly on
        // the chain. If the reset came earlier, the command might find no root and the test would
        // prove nothing.
        entered = true;
        // The torvane_engine::Session leaves the root first; it must still stand while this command is
        // inside.
        testing_support::waitUntilWithoutMessageLoop (
            [&] { return world.centre.getNextControllable() == nullptr; }, std::chrono::seconds (10));
        // Without the wait the destructor would run on and clear the instance meanwhile.
        testing_support::waitUntilWithoutMessageLoop (
            [&] { return torvane_engine::Session::getInstance() == nullptr; },
            std::chrono::milliseconds (500));
        sawSession = torvane_engine::Session::getInstance() != nullptr;
    };

    // A jthread joins when it is destroyed, so the early return of a failed assertion below does
    // not end the process, as a std::thread still joinable would. It is declared after the world
    // and the flags it uses and so is joined before they go.
    std::jthread midi (
        [&]
        {
            control::Modifiers modifiers;
            world.centre.performCommand (sessionTrigger (RecordingParent::kFamily, 1, 1), modifiers);
        });
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return entered.load(); },
                                                               std::chrono::seconds (10)));
    // Blocks until the handler has returned, since the session's destructor waits for the command
    // in flight.
    world.session.reset();
    midi.join();

    EXPECT_TRUE (sawSession);
    EXPECT_EQ (world.centre.getNextControllable(), nullptr);
    EXPECT_EQ (world.centre.getCommandsInFlight(), 0);
}

TEST (Session, ALockedLibraryStopsTheConstructionAfterOpeningIt)
{
    SessionWorld world ({"AudioPluginSpec"});
    // A last pack is stored on purpose: getPackIdToLoad() answering -1 below then shows that the
    // locked session did not take it up, not that there was none.
    world.makeLibrary ("UPDATE DBInfo SET lastLoadedPackId = 3");
    library_testing::OtherInstance other (world.library.libraryFile());
    // The other instance must hold the library before the session tries to open it, or the
    // construction would find it free.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return other.holds(); }));

    auto& session = world.build();
    EXPECT_EQ (torvane_engine::Session::getInstance(), &session);
    EXPECT_TRUE (session.isDatabaseLocked());
    EXPECT_FALSE (session.isTimerRunning (torvane_engine::Session::kMeterTimer));
    EXPECT_FALSE (session.isUpdatePending());
    EXPECT_EQ (session.getPackIdToLoad(), -1);
    EXPECT_EQ (session.getDbInfo(), nullptr);
    EXPECT_FALSE (world.settings.hasListener (&session));
    // Null although the feature list asks for the plugin port; the next test builds with the same
    // list and an open library and gets one. The port therefore depends on the library as well as
    // on the feature.
    EXPECT_EQ (session.getVstMidi(), nullptr);
    EXPECT_FALSE (session.getControlLearning()->isConnectedToMidiSetup());
    // Everything built before the library stands and is registered.
    EXPECT_EQ (session.getNumMixerChannels(), 10);
    EXPECT_NE (session.getDeviceMapper().find (34, 1), nullptr);

    // A session that stopped half-way must also come down cleanly, with no timer, settings
    // listener or MIDI connection to undo.
    world.session.reset();
    EXPECT_EQ (torvane_engine::Session::getInstance(), nullptr);
}

TEST (Session, AnOpenLibraryRunsTheMeterFollowsSettingsAndMakesThePluginPort)
{
    learning_doubles::MidiSetupDouble midiSetup;
    // Set before build(), because the session connects its control learning during the
    // construction. The double is declared before the world and so outlives the session that
    // registers with it.
    torvane_engine::LearningMidiSetup::setInstance (&midiSetup);
    SessionWorld world ({"AudioPluginSpec"});
    auto& session = world.build();
    EXPECT_FALSE (session.isDatabaseLocked());
    EXPECT_TRUE (session.isTimerRunning (torvane_engine::Session::kMeterTimer));
    // 33 ms is about 30 meter updates a second.
    EXPECT_EQ (session.getTimerInterval (torvane_engine::Session::kMeterTimer), 33);
    EXPECT_TRUE (world.settings.hasListener (&session));
    EXPECT_NE (session.getVstMidi(), nullptr);
    EXPECT_TRUE (session.getControlLearning()->isConnectedToMidiSetup());
    EXPECT_EQ (midiSetup.receivers.size(), 1u);
    ASSERT_NE (session.getDbInfo(), nullptr);

    world.session.reset();
    // Withdrawn only after the session is gone: its teardown still has to leave the setup, which
    // the empty receiver list below confirms.
    torvane_engine::LearningMidiSetup::setInstance (nullptr);
    EXPECT_EQ (world.settings.getNumListeners(), 0);
    EXPECT_TRUE (midiSetup.receivers.empty());
}

TEST (Session, TheLastPackIsAskedForOnTheNextLoopTurnUnlessShiftIsHeld)
{
    struct Case
    {
        const char* name;
        juce::int64 lastPack;
        bool shift;
        juce::int64 asked;
    };
    const Case cases[] = {
        {"no last pack", -1, false, -1},
        {"no last pack with shift", -1, true, -1},
        {"a last pack", 7, false, 7},
        {"a last pack with shift", 7, true, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SessionWorld world ({});
        world.makeLibrary ("UPDATE DBInfo SET lastLoadedPackId = " + juce::String (c.lastPack));
        // The modifier keys are a static of JUCE's and would reach into later cases and tests.
        // They are set around build() alone, which also shows that the session decides about shift
        // while it is being built, not when the request goes out.
        juce::ModifierKeys::currentModifiers =
            c.shift ? juce::ModifierKeys (juce::ModifierKeys::shiftModifier) : juce::ModifierKeys();
        auto& session = world.build();
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();

        juce::int64 asked = -1;
        // Attaching the callback after build() is early enough because the request is only posted.
        // For the stored pack 7, asked is still -1 here with an update pending, and becomes 7 once
        // the wait below runs the message loop.
        session.onPackRequested = [&] (juce::int64 id) { asked = id; };
        EXPECT_EQ (asked, -1); // never during the construction
        EXPECT_EQ (session.isUpdatePending(), c.asked != -1);
        testing_support::waitUntil ([&] { return !session.isUpdatePending(); });
        EXPECT_EQ (asked, c.asked);
    }
}

TEST (Session, AudioDeviceConnectionPlaysTheGraphAtTheDevicesRate)
{
    jack_test::DummyJackServer server;
    ASSERT_TRUE (server.started()) << "jackd could not be started";
    ASSERT_TRUE (server.waitUntilRunning()) << "no JACK server named " << server.name;

    // Swallows alerts, so that a device problem cannot bring up a box and hold the test.
    torvane_engine::TesselAudioIO::setAlertHook ([] (const juce::String&, const juce::String&) {});
    auto* wrapper = torvane_engine::TesselAudioIO::getInstance();
    ASSERT_NE (wrapper, nullptr);
    ASSERT_TRUE (jack_test::DummyJackServer::openSystemPorts (*wrapper->getDeviceManager()).isEmpty());
    ASSERT_NE (wrapper->getCurrentDevice(), nullptr);

    {
        // The inner scope makes the session go before the audio wrapper is deleted; the session is
        // connected to the wrapper's device in between.
        SessionWorld world ({});
        auto& session = world.build();
        session.connectAudioDevice();
        EXPECT_EQ (session.getAudioProcessor()->getSampleRate(), 48000.0);
        EXPECT_TRUE (session.getVirtualAudioIO()->isPrepared());

        // The clock only moves inside the processor's blocks.
        session.setClockStopRequested (false);
        session.startClockOnPlay();
        auto* clock = session.getBeatClock();
        // At 48000 Hz, 100 ms are 4800 samples, so passing the mark proves that the device keeps
        // calling the processor, not just that the clock was started.
        EXPECT_TRUE (testing_support::waitUntil ([&] { return clock->getPositionMs() > 100.0; },
                                                 std::chrono::seconds (20)));
        session.disconnectAudioDevice();
    }
    torvane_engine::TesselAudioIO::deleteInstance();
    torvane_engine::TesselAudioIO::setAlertHook ({});
}

namespace session_lifecycle_test
{

/** Records what a session listener hears. */
struct HeardSession : torvane_engine::SessionListener
{
    void padChanged (torvane_engine::Pad* pad, unsigned int column, unsigned int row) override
    {
        pads.push_back ({pad, column, row});
    }
    void gridSizeChanged (int columns, int rows) override { sizes.push_back ({columns, rows}); }

    std::vector<std::tuple<torvane_engine::Pad*, unsigned int, unsigned int>> pads;
    std::vector<std::pair<int, int>> sizes;
};

} // namespace session_lifecycle_test

TEST (Session, SessionListenersAreHeldOnceAndHearPadAndGridChanges)
{
    SessionWorld world ({});
    auto& session = world.build();
    const int before = session.getNumSessionListeners(); // the focused pad listens from its construction
    EXPECT_EQ (before, 1);

    HeardSession heard;
    session.addSessionListener (&heard);
    session.addSessionListener (&heard);
    // Neither the second registration nor the null one counts, so the list grows by exactly one,
    // and each notification below is heard once.
    session.addSessionListener (nullptr);
    EXPECT_EQ (session.getNumSessionListeners(), before + 1);

    auto* pad = session.getPad (2, 3);
    // The pad stands at (2, 3) but is announced as (3, 4): listeners get the numbers the caller
    // gave, not a position looked up from the pad.
    session.notifyPadChanged (pad, 3, 4);
    session.notifyGridSizeChanged (8, 6);
    ASSERT_EQ (heard.pads.size(), 1u);
    EXPECT_EQ (heard.pads[0], std::make_tuple (pad, 3u, 4u));
    ASSERT_EQ (heard.sizes.size(), 1u);
    EXPECT_EQ (heard.sizes[0], std::make_pair (8, 6));

    session.removeSessionListener (&heard);
    session.notifyGridSizeChanged (2, 2);
    EXPECT_EQ (heard.sizes.size(), 1u);
}

TEST (Session, ALaunchAnimationRunsOnItsTimerAndGivesThePadsBackTheirState)
{
    SessionWorld world ({});
    auto& session = world.build();

    // An empty grid ends the animation at its first step.
    session.startAnimation (0);
    EXPECT_TRUE (session.isAnimationRunning());
    // The timer is stepped by hand, so the test needs no message loop and no real time.
    session.timerCallback (torvane_engine::Session::kAnimationTimer);
    EXPECT_FALSE (session.isAnimationRunning());

    session.setGridSize (3, 2);
    EXPECT_EQ (session.getColumnCount(), 3);
    EXPECT_EQ (session.getRowCount(), 2);
    session.startAnimation (-1); // a random one
    ASSERT_TRUE (session.isAnimationRunning());
    session.startAnimation (1); // nothing while one runs
    int steps = 0;
    // The limit of 1000 steps turns an animation that never ends into a failure of the check below
    // instead of a hang.
    while (session.isAnimationRunning() && steps < 1000)
    {
        session.timerCallback (torvane_engine::Session::kAnimationTimer);
        ++steps;
    }
    EXPECT_FALSE (session.isAnimationRunning());
    EXPECT_GT (steps, 1);

    // Each size is held between 0 and the grid maximum, which is 10 without video: 40 becomes 10
    // and -3 becomes 0.
    session.setGridSize (40, -3);
    EXPECT_EQ (session.getColumnCount(), 10);
    EXPECT_EQ (session.getRowCount(), 0);
}

namespace session_test
{

TEST (Session, ThePluginPortOpensIntoTheGraphsBlocks)
{
    SessionWorld world ({"AudioPluginSpec"});
    auto& session = world.build();
    auto* processor = session.getAudioProcessor();
    // Prepared and driven by hand: no audio device is connected, so the test decides when each
    // block runs.
    processor->prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer host;

    // Before the port is opened, what is sent stays queued: no host buffer is touched.
    session.getVstMidi()->sendMessage (juce::MidiMessage::noteOn (1, 60, (juce::uint8)100));
    host.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8)90), 10);
    processor->processBlock (block, host);
    EXPECT_EQ (host.getNumEvents(), 1);

    session.openPluginMidi();
    // The host buffer still holds note 40 from the first block. With the port open, that note is
    // taken out and the queued note 60 is put in at sample 0. The count is 1 both times, so only
    // the note number shows the exchange.
    processor->processBlock (block, host);
    ASSERT_EQ (host.getNumEvents(), 1);
    for (const auto metadata : host)
    {
        EXPECT_EQ (metadata.getMessage().getNoteNumber(), 60);
        EXPECT_EQ (metadata.samplePosition, 0);
    }
    processor->releaseResources();
}

// A host block that finds the audio lock taken (the message thread swapping a pad in) is silent, and its
// notes still reach the program, as the program's feedback reaches the host: a press is never lost.
TEST (Session, AHostBlockThatMissesTheAudioLockStillExchangesItsMidiWithTheProgram)
{
    struct Catcher : midi::MidiInCallback
    {
        void handleMidiEvent (midi::MidiInputDevice*, const midi::MidiEvent& event) override
        {
            note.store (event.getMessage().getNoteNumber(), std::memory_order_release);
        }
        // -1 is no MIDI note, so it stands for nothing heard yet. Atomic, so the note may arrive
        // on a different thread from the one that waits for it.
        std::atomic<int> note{-1};
    } catcher;
    auto& inputs = midi::MidiInputs::getInstance();
    inputs.addFixedInput (torvane_engine::VstMidi::kName);
    inputs.startPolling (false);
    ASSERT_TRUE (inputs.addCallback (torvane_engine::VstMidi::kName, &catcher));
    {
        SessionWorld world ({"AudioPluginSpec"});
        auto& session = world.build();
        auto* processor = session.getAudioProcessor();
        processor->prepareToPlay (44100.0, 512);
        session.openPluginMidi();
        EXPECT_NE (session.getVstMidi()->getInput(), nullptr);

        std::atomic<bool> held{false}, done{false};
        // The lock has to be held by a second thread: a juce::CriticalSection can be entered again
        // by its owner, so a lock taken on this thread would not keep processBlock out.
        std::thread holder (
            [&]
            {
                const juce::ScopedLock lock (processor->getAudioLock());
                held = true;
                testing_support::waitUntilWithoutMessageLoop ([&] { return done.load(); },
                                                              std::chrono::minutes (1));
            });
        // Expected, not asserted: the holder is let go and joined either way.
        EXPECT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return held.load(); }));

        const int missedBefore = processor->getMissedBlockCount();
        session.getVstMidi()->sendMessage (juce::MidiMessage::noteOn (1, 60, (juce::uint8)100));
        juce::AudioBuffer<float> block (2, 512);
        juce::MidiBuffer host;
        host.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8)90), 10);
        processor->processBlock (block, host);
        // The holder lets go only after the block has returned, so the block cannot have had the
        // lock. The one-minute limit in the holder keeps a block that waits for the lock from
        // hanging the test for good.
        done = true;
        holder.join();

        EXPECT_EQ (processor->getMissedBlockCount(), missedBefore + 1);
        EXPECT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return catcher.note.load() == 40; }))
            << "the host's note did not reach the program";
        EXPECT_EQ (host.getNumEvents(), 1);
        // Note 40 has gone to the program and note 60 has come back in the same silent block,
        // which is the exchange in both directions.
        for (const auto metadata : host)
            EXPECT_EQ (metadata.getMessage().getNoteNumber(), 60);
        processor->releaseResources();
    }
    // The input is left only once the session that opened the port has gone.
    inputs.removeCallback (torvane_engine::VstMidi::kName, &catcher);
    // Deletes the process-wide inputs so that the fixed input added above does not reach later
    // tests.
    midi::MidiInputs::deleteInstance();
}

} // namespace session_test

namespace session_test
{

TEST (Session, ASampleRecordingEndsThroughTheGridsFocusedPad)
{
    SessionWorld world ({});
    auto& session = world.build();
    auto* focused = session.getFocusedPad (0);
    ASSERT_NE (focused, nullptr);
    auto* pad = focused->getTarget();
    ASSERT_NE (pad, nullptr);

    pad->setRecordDrumPadsControl (true);
    ASSERT_TRUE (pad->isRecordWait());
    // Called on the session, not on the pad: the session finds the waiting pad through its focused
    // pad's target and ends the wait there.
    session.finishSampleRecording (false);
    EXPECT_FALSE (pad->isRecordWait());

    // No take was prepared: nothing is inserted, and the recording ends all the same.
    pad->setRecordDrumPadsControl (true);
    ASSERT_TRUE (pad->isRecordWait());
    // -1 means that no track was inserted. The wait must end on this path too, or the pad would
    // stay armed after a recording without a take.
    EXPECT_EQ (session.insertRecordedTrack (false), -1);
    EXPECT_FALSE (pad->isRecordWait());
}

} // namespace session_test
