/*
 * Drives a beat device with blocks and direct calls and watches what its clock reports. Changes
 * may be raised on any thread, but listeners hear of them later, from a timer on the message
 * thread, which merges what has gathered since its last tick. The tests therefore make a change
 * first and then wait with the message loop running, since a count read straight away would still
 * be old. The fixture absorbs the start-up notification, so each test counts from zero.
 */
#include "engine/graph/SessionBeatDevice.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

namespace beat_device_test
{

using torvane_engine::BeatClock;
using torvane_engine::SessionBeatDevice;

// Plain counters are enough because deliveries and the tests' reads share the message thread; a
// delivery elsewhere is recorded in offMessageThread.
struct Listener : clocks::BeatClockListener
{
    void beatClockPositionChanged (clocks::BeatClock* clock, bool) override
    {
        ++positions;
        offMessageThread |= !juce::MessageManager::existsAndIsCurrentThread();
        // Limited to the first delivery, since a move on each one would raise the next without
        // end. The cast holds because this listener is only added to the device's own clock.
        if (moveDuringDelivery && positions == 1)
            static_cast<BeatClock*> (clock)->setPositionMs (4000.0);
    }
    void beatClockTempoChanged (clocks::BeatClock*, bool) override { ++tempi; }
    void beatClockRunningChanged (clocks::BeatClock*) override { ++runs; }

    int positions = 0;
    int tempi = 0;
    int runs = 0;
    bool offMessageThread = false;
    bool moveDuringDelivery = false;
};

// The counts are atomic, so they can be read whichever thread calls the hooks.
struct Hooks : torvane_engine::SessionClockHooks
{
    void pushTempoToLink() override { ++tempoPushes; }
    void refreshClockPosition() override { ++refreshes; }
    std::atomic<int> tempoPushes{0};
    std::atomic<int> refreshes{0};
};

/** A prepared device at 48 kHz with a listener on its clock and the session's hooks, its start-up
    notifications already delivered. */
struct DeviceFixture : ::testing::Test
{
    void SetUp() override
    {
        device.prepareToPlay (48000.0, 480);
        device.setSessionHooks (&hooks);
        device.getClock().addListener (&listener);
        // The first position notification has to arrive before the counters are cleared; a late
        // one would add 1 to a test's count.
        testing_support::waitUntil ([this] { return listener.positions == 1; });
        listener = {};
        hooks.refreshes = 0;
    }
    // Members are destroyed in reverse order, the listener before the device, so the clock has to
    // let go of it first.
    void TearDown() override { device.getClock().removeListener (&listener); }

    // One block is 480 frames at 48 kHz, or 10 ms, so a running clock moves by 10 ms times the
    // count.
    void blocks (int count)
    {
        for (int i = 0; i < count; ++i)
            device.processBlock (buffer, midi);
    }

    /** Lets at least two timer ticks pass. */
    void settle()
    {
        // At 30 ticks a second two ticks take about 67 ms. The wait keeps the message loop
        // turning, where a plain sleep would hold up the timer it waits for.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds (80);
        testing_support::waitUntil ([until] { return std::chrono::steady_clock::now() >= until; });
    }

    SessionBeatDevice device;
    Listener listener;
    Hooks hooks;
    juce::AudioBuffer<float> buffer{2, 480};
    juce::MidiBuffer midi;
};

} // namespace beat_device_test

using beat_device_test::DeviceFixture;

TEST_F (DeviceFixture, DeviceIsASilentTwoOutputProcessor)
{
    EXPECT_EQ (device.getName(), "SessionBeatDevice");
    EXPECT_EQ (device.getTotalNumInputChannels(), 0);
    EXPECT_EQ (device.getTotalNumOutputChannels(), 2);
    EXPECT_DOUBLE_EQ (device.getDeviceSampleRate(), 48000.0);
}

TEST_F (DeviceFixture, ChangesOfManyBlocksReachEachListenerOnceOnTheMessageThread)
{
    std::thread audio (
        [this]
        {
            device.startIfStopped();
            device.getClock().setTempo (false, 130.0);
            blocks (50);
        });
    // The message thread is blocked in this join, so no tick can come between the changes: fifty
    // moves are all pending when the first one runs.
    audio.join();

    EXPECT_TRUE (testing_support::waitUntil ([this] { return listener.positions > 0; }));
    // Gives a surplus delivery time to show up before the exact counts are checked.
    settle();
    EXPECT_EQ (listener.runs, 1);
    EXPECT_EQ (listener.tempi, 1);
    EXPECT_EQ (listener.positions, 1);
    EXPECT_FALSE (listener.offMessageThread);
    EXPECT_GE (hooks.tempoPushes.load(), 1);
    EXPECT_GE (hooks.refreshes.load(), 1);
}

TEST_F (DeviceFixture, AChangeRaisedDuringADeliveryWaitsForTheNext)
{
    listener.moveDuringDelivery = true;
    device.startIfStopped();
    blocks (1);
    // The mark of a pending change must be cleared before the listeners are called; cleared
    // afterwards, it would take the move made inside the callback with it and the count would stay
    // at 1.
    EXPECT_TRUE (testing_support::waitUntil ([this] { return listener.positions == 2; }));
    EXPECT_NEAR (device.getClock().getPositionMs(), 4000.0, 1e-9);
}

TEST_F (DeviceFixture, StoppedClockNeitherMovesNorRefreshesTheSession)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample (0, i, 0.25f);
    blocks (100);
    // A running clock would stand at 1000 ms after these blocks.
    EXPECT_EQ (device.getClock().getPositionMs(), 0.0);
    EXPECT_EQ (buffer.getSample (0, 17), 0.25f);
    settle();
    EXPECT_EQ (hooks.refreshes.load(), 0);
    EXPECT_EQ (listener.positions, 0);
}

// A standing clock with nothing to tell lets its timer stop, so an idle program is not woken 30 times a
// second; each kind of change starts it again and reaches the listener.
TEST_F (DeviceFixture, AStandingClocksTimerRestsAndEachChangeWakesIt)
{
    struct Case
    {
        const char* change;
        std::function<void (torvane_engine::SessionBeatDevice&)> make;
        // Selects the counter that belongs to the change, so one loop can check all three kinds.
        int beat_device_test::Listener::*heard;
    };
    const Case cases[] = {
        {"a start", [] (torvane_engine::SessionBeatDevice& d) { d.startIfStopped(); },
         &beat_device_test::Listener::runs},
        {"a tempo", [] (torvane_engine::SessionBeatDevice& d) { d.getClock().setTempo (false, 97.0); },
         &beat_device_test::Listener::tempi},
        {"a position", [] (torvane_engine::SessionBeatDevice& d) { d.getClock().setPositionMs (2000.0); },
         &beat_device_test::Listener::positions},
    };
    for (const auto& c : cases)
    {
        // The first case leaves the clock running, and a running clock would keep its timer busy.
        device.stopClock (false);
        EXPECT_TRUE (testing_support::waitUntil ([this] { return !device.isWatchingTheClock(); }))
            << "before " << c.change;
        // Cleared only once the timer rests, because stopping the clock can itself be reported.
        listener = {};
        // The change comes from another thread, so the wake-up has to work from outside the
        // message thread.
        std::thread audio ([&] { c.make (device); });
        audio.join();
        EXPECT_TRUE (testing_support::waitUntil ([&] { return listener.*c.heard == 1; })) << c.change;
    }
}

TEST_F (DeviceFixture, RunningBlocksMoveThePhaseAndRefreshTheSession)
{
    device.startIfStopped();
    blocks (10);
    EXPECT_NEAR (device.getClock().getPositionMs(), 100.0, 1e-9);
    EXPECT_TRUE (testing_support::waitUntil ([this] { return hooks.refreshes.load() > 0; }));
}

TEST_F (DeviceFixture, StopClockOnAStoppedClockKeepsItsPosition)
{
    device.getClock().setPositionMs (1500.0);
    device.stopClock (true);
    EXPECT_DOUBLE_EQ (device.getClock().getPositionMs(), 1500.0);

    device.startIfStopped();
    device.resetIfRunning();
    // A reset rewinds the clock but leaves it running, while stopClock (true) rewinds only a clock
    // that it actually stops.
    EXPECT_EQ (device.getClock().getPositionMs(), 0.0);
    EXPECT_TRUE (device.isClockRunning());
    // Moves the clock to 30 ms, so that the 0 after the stop proves a rewind.
    blocks (3);
    device.stopClock (true);
    EXPECT_FALSE (device.isClockRunning());
    EXPECT_EQ (device.getClock().getPositionMs(), 0.0);

    device.startIfStopped();
    device.releaseResources();
    EXPECT_FALSE (device.isClockRunning());
}

TEST_F (DeviceFixture, HostDrivesThePositionWhileTheTotalFollowsTheBlocks)
{
    device.startIfStopped();
    const struct
    {
        double seconds;
        double expectedMs;
    } cases[] = {{1.5, 1500.0}, {-2.0, 0.0}, {2.0, 2000.0}};
    // The host's time replaces the position, with -2 s held at 0, while each advanceTotal adds one
    // block. The total therefore ends at 3 × 10 = 30 ms, whatever the jumps.
    for (const auto& c : cases)
    {
        juce::AudioPlayHead::PositionInfo info;
        info.setBpm (120.0);
        info.setTimeInSeconds (c.seconds);
        device.syncToHost (info);
        device.advanceTotal (buffer);
        EXPECT_NEAR (device.getClock().getPositionMs(), c.expectedMs, 1e-9) << c.seconds;
    }
    EXPECT_NEAR (device.getClock().getTotalPositionMs(), 30.0, 1e-9);

    // The phase is given in beats: at 60 BPM a beat lasts one second, so 3 beats are 3000 ms.
    device.syncToLink (60.0, 3.0);
    EXPECT_DOUBLE_EQ (device.getClock().getValue (0), 60.0);
    EXPECT_NEAR (device.getClock().getPositionMs(), 3000.0, 1e-9);
}

TEST_F (DeviceFixture, BlocksNeitherAllocateNorRelease)
{
    device.startIfStopped();
    juce::AudioPlayHead::PositionInfo info;
    info.setBpm (125.0);
    info.setTimeInSeconds (3.0);
    {
        testing_support::ScopedRealtimeCheck check;
        blocks (100);
        device.syncToHost (info);
        device.advanceTotal (buffer);
        // Stopping and starting belong to the checked calls because both can happen between
        // blocks, and waking the timer must not cost the audio thread an allocation.
        device.stopClock (true);
        device.startIfStopped();
        EXPECT_EQ (check.getAllocationCount(), 0);
        EXPECT_EQ (check.getReleaseCount(), 0);
    }
}
