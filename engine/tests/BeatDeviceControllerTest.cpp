/*
 * Checks how the beat device controller turns control commands into tempo changes and start or
 * stop requests, and clock events into posted states, blinks and published tempi. The fixture
 * sends commands by address and advances a real clock by hand, while a session double records what
 * it is asked and a plain variable serves as the time for taps. Start and stop commands reach the
 * double, not the clock, so tests start and stop the clock themselves. Posted states wait until a
 * test takes them, which empties the list for that control.
 */
#include "engine/session/BeatDeviceController.h"

#include "engine/core/DeviceMapper.h"
#include "engine/graph/BeatClock.h"

#include "control/ControlCommand.h"
#include "control/ControlInfo.h"
#include "control/ControlState.h"
#include "control/ControllableHost.h"
#include "control/Modifiers.h"
#include "control/NormalValueControl.h"
#include "settings/Setting.h"
#include "settings/SettingsManager.h"
#include "settings/SettingsProvider.h"

#include "control/tests/support/PostedStates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using control::ControlAction;
using control::ControlAddress;
using control::ControlCommand;
using control::ControlValue;
using torvane_engine::BeatClock;
using torvane_engine::BeatDeviceController;
using ClockIds = BeatDeviceController::Ids;

using PostedStates = control_testing::PostedStates;

// Records what the controller asks for and acts on none of it, so clearing the stop request does
// not start the clock. It begins with a stop requested, in keeping with a clock that is not
// running.
struct SessionDouble : BeatDeviceController::SessionServices
{
    void setClockStopRequested (bool stop) override { stopRequested = stop; }
    bool isClockStopped() const override { return stopRequested; }
    void setBeatBlink (bool on) override { blinks.push_back (on); }
    void publishTempo (double bpm) override { published.push_back (bpm); }
    void stopPreviewPad() override { ++previewStops; }

    bool stopRequested = true;
    std::vector<bool> blinks;
    std::vector<double> published;
    int previewStops = 0;
};

struct ClockSettings : settings::SettingsProvider
{
    int getNumSettings() const override { return 2; }
    void getSettingIds (juce::Array<int>& ids) const override
    {
        ids.addArray ({BeatDeviceController::kSyncWithHostSettingId,
                       BeatDeviceController::kMasterClockNumBeatsSettingId});
    }
    void declareSetting (int id, settings::Setting& setting) const override
    {
        if (id == BeatDeviceController::kSyncWithHostSettingId)
            setting.declare ("Sync with Host", settings::PropertyValue (true));
        else
            setting.declare ("Master Clock Num Beats", settings::PropertyValue (1));
    }
};

class ControllerFixture : public ::testing::Test
{
protected:
    ControllerFixture()
    {
        clock.setSampleRate (48000.0);
        clock.setTempo (false, 120.0);
        controller.attachClock (clock);
    }

    bool perform (uint32_t id, const ControlAction& action)
    {
        // Family 28, number 1 is where the controller registers itself with the mapper; id picks
        // the control.
        return controller.performCommand (
            ControlCommand (ControlAddress (ControlAddress::controlTag, 28, 1, id), action),
            control::Modifiers());
    }

    bool trigger (uint32_t id)
    {
        return perform (id, ControlAction (ControlAction::Types::trigger, ControlValue()));
    }

    bool writeReal (uint32_t id, double value)
    {
        return perform (
            id, ControlAction (ControlAction::Types::setReal, ControlValue (ControlValue::realTag, value)));
    }

    bool writeLogic (uint32_t id, bool value)
    {
        return perform (
            id, ControlAction (ControlAction::Types::setLogic, ControlValue (ControlValue::logicTag, value)));
    }

    // Advances the running clock by ms of real time at 120 BPM and delivers its changes.
    void run (double ms)
    {
        // At 48 kHz a millisecond is 48 frames. The whole span is one block, so a long run can
        // pass several beats with a single delivery at the end.
        const auto frames = static_cast<int> (std::lround (ms * 48.0));
        juce::AudioBuffer<float> block (2, frames);
        clock.advance (block);
        clock.deliverRunningChange();
        clock.deliverTempoChange();
        clock.deliverPositionChange();
    }

    static double real (const ControlValue& v) { return v.getReal(); }

    PostedStates host;
    SessionDouble session;
    torvane_engine::DeviceMapper mapper;
    BeatClock clock;
    double now = 0.0;
    // Declared last, so it is built after the mapper, session and clock and destroyed before them.
    // Its time function reads now, so a test places taps by changing that value.
    BeatDeviceController controller{mapper, 0, &session, nullptr, [this] { return now; }};
};

TEST_F (ControllerFixture, TheControlsAreRegisteredUnderTheClocksFamily)
{
    // Names, labels and ids go by position: index i has id i + 1, so a control inserted in the
    // middle would shift the ids after it.
    const char* names[] = {"StartStop", "ToggleStartStop", "ResetClock", "Progress", "BPM",
                           "IncBPM",    "DecBPM",          "Beat",       "TapTempo", "AudioInputBPM"};
    const char* labels[] = {"Start / Stop", "toggle Start / Stop",    "Reset Clock",          "Progress",
                            "BPM",          "Increment BPM by 0.1",   "Decrement BPM by 0.1", "Clock Beat",
                            "Tap Tempo",    "Analyze Audio Input BPM"};

    ASSERT_EQ (10, controller.getNumControls());

    for (int i = 0; i < 10; ++i)
    {
        control::ControlInfo info;
        ASSERT_TRUE (controller.getControlInfo (i, info));
        EXPECT_EQ (ControlAddress (ControlAddress::controlTag, 28, 1, 0, static_cast<uint32_t> (i + 1)),
                   info.address);
        EXPECT_EQ (names[i], info.name);
        EXPECT_EQ (labels[i], info.label);
        EXPECT_EQ ("BeatClock", info.owner);
    }

    // Construction alone registers the controller, and the mapper is also next in its chain.
    EXPECT_EQ (&controller, mapper.find (28, 1));
    EXPECT_EQ (&mapper, controller.getNextControllable());
}

TEST_F (ControllerFixture, TempoWritesAreClampedAndPosted)
{
    struct Case
    {
        double written;
        double expected;
    };

    // Writes are held between 20 and 999, and the post carries the clamped tempo, not the written
    // one.
    for (const auto& c : {Case{10, 20}, Case{1500, 999}, Case{133.3, 133.3}})
    {
        EXPECT_TRUE (writeReal (ClockIds::bpm, c.written));
        EXPECT_DOUBLE_EQ (c.expected, controller.getBpm()) << c.written;
        const auto posted = host.take (ClockIds::bpm);
        ASSERT_EQ (1u, posted.size()) << c.written;
        EXPECT_DOUBLE_EQ (c.expected, real (posted[0]));
    }

    // NaN and infinity are dropped without a post. applyTempo refuses infinity although it skips
    // the 20 to 999 limits, as the 1200 below shows.
    controller.setBpm (std::numeric_limits<double>::quiet_NaN());
    controller.applyTempo (std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ (133.3, controller.getBpm());
    EXPECT_TRUE (host.take (ClockIds::bpm).empty());

    controller.setBpm (999);
    // Discards the post made by setBpm, so the next take shows the trigger's alone. At the limit
    // the tempo does not change but is still posted once.
    host.take (ClockIds::bpm);
    trigger (ClockIds::incBpm);
    const auto atTop = host.take (ClockIds::bpm);
    ASSERT_EQ (1u, atTop.size());
    EXPECT_DOUBLE_EQ (999.0, real (atTop[0]));

    controller.setBpm (20);
    host.take (ClockIds::bpm);
    trigger (ClockIds::decBpm);
    ASSERT_EQ (1u, host.take (ClockIds::bpm).size());
    EXPECT_DOUBLE_EQ (20.0, controller.getBpm());

    trigger (ClockIds::incBpm);
    EXPECT_NEAR (20.1, controller.getBpm(), 1e-12);

    // The processor's tempo parameter is applied as it comes.
    controller.applyTempo (1200.0);
    EXPECT_DOUBLE_EQ (1200.0, controller.getBpm());
}

TEST_F (ControllerFixture, TheAudioInputSwitchSurvivesATapWithoutTempoAndPostsOnlyChanges)
{
    EXPECT_TRUE (writeLogic (ClockIds::audioInputBpm, true));
    EXPECT_EQ (1u, host.take (ClockIds::audioInputBpm).size());
    writeLogic (ClockIds::audioInputBpm, true);
    EXPECT_TRUE (host.take (ClockIds::audioInputBpm).empty());

    // Taps fall at 0, 400 and 800 ms and leave now at 1200 for the fourth. Three give no tempo
    // yet, so the switch stays on; the fourth gives 60000 / 400 = 150.
    for (int i = 0; i < 3; ++i, now += 400)
        trigger (ClockIds::tapTempo);

    EXPECT_TRUE (controller.isAudioInputBpm());
    trigger (ClockIds::tapTempo); // the fourth tap gives 150
    EXPECT_FALSE (controller.isAudioInputBpm());
    EXPECT_DOUBLE_EQ (150.0, controller.getBpm());

    const auto posted = host.take (ClockIds::audioInputBpm);
    ASSERT_EQ (1u, posted.size());
    EXPECT_FALSE (posted[0].getLogic());

    writeLogic (ClockIds::audioInputBpm, true);
    // Stepping the tempo by hand switches the audio input off as well.
    trigger (ClockIds::incBpm);
    EXPECT_FALSE (controller.isAudioInputBpm());
}

TEST_F (ControllerFixture, TheBeatIsPostedOnceABeatAndATempoChangeInsideABeatOnlyPublishes)
{
    clock.start (0.0);
    // The 10 ms lead puts the steps at 260, 510, 760 and so on, so none ends right on a beat line
    // where rounding could decide.
    run (10);
    host.states.clear();

    std::vector<int> beats;

    for (int step = 0; step < 70; ++step) // 70 × 250 ms: 35 beats, past the 32-beat cycle
    {
        run (250);

        for (const auto& v : host.take (ClockIds::beat))
            beats.push_back (v.getInteger());
    }

    ASSERT_EQ (35u, beats.size());

    // The first post is beat 1, at 510 ms. At i = 31 the cycle wraps to 0, and the last is 35 % 32
    // = 3.
    for (size_t i = 0; i < beats.size(); ++i)
        EXPECT_EQ (static_cast<int> ((i + 1) % 32), beats[i]) << i;

    host.states.clear();
    // The clock stands 10 ms into a beat, so 100 and then 10 ms more cross no line. The new tempo
    // goes to the session and is not posted as a control state.
    run (100);
    clock.setTempo (false, 90.0);
    clock.deliverTempoChange();
    run (10);
    EXPECT_TRUE (host.take (ClockIds::beat).empty());
    EXPECT_TRUE (host.take (ClockIds::bpm).empty());
    ASSERT_FALSE (session.published.empty());
    EXPECT_DOUBLE_EQ (90.0, session.published.back());
}

TEST_F (ControllerFixture, TheBlinkBeatsOnTheBeatAndGoesOnAtTheLastTempoAfterAStop)
{
    clock.start (0.0);
    clock.deliverTempoChange();
    run (10);
    session.blinks.clear();
    run (500); // a new beat

    EXPECT_EQ (std::vector<bool>{true}, session.blinks);
    // The test calls stepBlink in place of a timer and reads the interval to see when the next
    // step would be due.
    EXPECT_EQ (100, controller.getBlinkInterval());
    controller.stepBlink(); // 100 ms after the beat: on again
    EXPECT_EQ (100, controller.getBlinkInterval());
    controller.stepBlink(); // 200 ms: off, and the running clock stops the timer
    EXPECT_EQ ((std::vector<bool>{true, true, false}), session.blinks);
    EXPECT_EQ (0, controller.getBlinkInterval());

    // 120 BPM, 200 ms into the beat when it stops: the first blink where the next beat would be.
    run (190);
    clock.stop();
    clock.deliverRunningChange();
    // 510 + 190 = 700 ms is 200 into the beat that began at 500, which leaves 300 to the next.
    EXPECT_EQ (300, controller.getBlinkInterval());
    session.blinks.clear();
    controller.stepBlink();
    EXPECT_EQ (100, controller.getBlinkInterval());
    controller.stepBlink();
    // With the clock stopped the blink keeps time itself: 100 ms on and 400 off make up the 500 ms
    // beat.
    EXPECT_EQ (400, controller.getBlinkInterval());
    EXPECT_EQ ((std::vector<bool>{true, false}), session.blinks);

    // The stop was posted as the state it left.
    const auto startStop = host.take (ClockIds::startStop);
    ASSERT_FALSE (startStop.empty());
    EXPECT_FALSE (startStop.back().getLogic());
}

TEST_F (ControllerFixture, StartStopAsksTheAudioGraphAndTheToggleFollowsTheRequest)
{
    EXPECT_TRUE (writeLogic (ClockIds::startStop, true));
    // The request is cleared and the new state posted at once, although the clock is still idle.
    EXPECT_FALSE (session.stopRequested);
    const auto posted = host.take (ClockIds::startStop);
    ASSERT_EQ (1u, posted.size());
    EXPECT_TRUE (posted[0].getLogic());

    // Not running: the toggle starts.
    session.stopRequested = true;
    trigger (ClockIds::toggleStartStop);
    EXPECT_FALSE (session.stopRequested);

    // The double never stops this clock, so it runs through both toggles below and the pending
    // request has to decide the second one.
    clock.start (0.0);
    trigger (ClockIds::toggleStartStop); // running, no stop pending: stop
    EXPECT_TRUE (session.stopRequested);
    // The starts above made no such call; the preview pad is stopped with the stop alone.
    EXPECT_EQ (1, session.previewStops);
    trigger (ClockIds::toggleStartStop); // running with a stop pending: start again
    EXPECT_FALSE (session.stopRequested);
}

TEST_F (ControllerFixture, ProgressFollowsTheSettingAndListenersHearTheirPhasesLastFirst)
{
    // Writes its id to a list shared by the listeners, which shows the order of the calls, and
    // keeps the last phases; -1 means none came.
    struct Heard : BeatDeviceController::Listener
    {
        Heard (std::vector<int>& order, int idValue) : calls (order), id (idValue) {}
        void beatProgressChanged (BeatDeviceController*, double beat, double bars) override
        {
            calls.push_back (id);
            beatPhase = beat;
            fourBarPhase = bars;
        }
        std::vector<int>& calls;
        int id;
        double beatPhase = -1, fourBarPhase = -1;
    };

    std::vector<int> order;
    Heard first (order, 1), second (order, 2);
    controller.addListener (&first);
    controller.addListener (&second);
    // Adding a listener again has no effect: each is called once, the last added first.
    controller.addListener (&first);

    clock.start (0.0);
    run (750); // one and a half beats
    host.states.clear();
    controller.postProgress();
    EXPECT_EQ ((std::vector<int>{2, 1}), order);
    // 750 ms is 1.5 beats: halfway through a beat, 1.5 / 16 of four bars, and 1.5 / 4 of the
    // single bar that progress covers without settings.
    EXPECT_NEAR (0.5, first.beatPhase, 1e-3);
    EXPECT_NEAR (1.5 / 16, first.fourBarPhase, 1e-3);

    const auto progress = host.take (ClockIds::progress);
    ASSERT_EQ (1u, progress.size());
    EXPECT_NEAR (1.5 / 4, progress[0].getNormal(), 1e-3);

    settings::SettingsManager manager;
    ClockSettings provider;
    manager.addProvider (provider);
    // A mapper of its own, because both controllers register under the same family and number.
    torvane_engine::DeviceMapper otherMapper;
    BeatDeviceController followingSettings (otherMapper, 0, nullptr, &manager);
    EXPECT_EQ (7, followingSettings.getProgressQuantize()); // taken in at construction
    EXPECT_FALSE (followingSettings.isHostTempoLocked());   // the lock exists in the plug-in build only

    struct Case
    {
        int beats;
        int expected;
    };

    // The order matters: 0 selects one bar, type 5, and 1 selects four bars, type 7. The value 2
    // is neither and keeps the current choice, so it is tried after each.
    for (const auto& c : {Case{0, 5}, Case{2, 5}, Case{1, 7}, Case{2, 7}})
    {
        manager.setValue (BeatDeviceController::kMasterClockNumBeatsSettingId,
                          settings::PropertyValue (c.beats));
        followingSettings.settingChanged (&manager, BeatDeviceController::kMasterClockNumBeatsSettingId);
        EXPECT_EQ (c.expected, followingSettings.getProgressQuantize()) << c.beats;
    }
}

TEST (BeatDeviceControllerWithoutClock, ReadsAnswerNothingAndWritesDoNothing)
{
    PostedStates host;
    torvane_engine::DeviceMapper mapper;
    // With no clock attached and no session passed, reads give false or 0, and the writes must
    // return without posting a tempo or a start state.
    BeatDeviceController controller (mapper, 0);

    EXPECT_FALSE (controller.isStarted());
    EXPECT_EQ (0.0, controller.getBpm());
    EXPECT_EQ (0.0, controller.getProgress());
    controller.setBpm (130);
    controller.setStartStop (true);
    controller.toggleStartStop();
    controller.resetClock();
    controller.incrementBpm();
    controller.postProgress();
    controller.setRunning (true);
    EXPECT_TRUE (host.take (ClockIds::bpm).empty());
    EXPECT_TRUE (host.take (ClockIds::startStop).empty());
}

} // namespace
