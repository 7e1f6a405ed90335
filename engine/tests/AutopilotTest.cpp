/*
 * Drives the autopilot processor against a test grid and a real beat clock, checking the play and
 * stop requests it sends, the model it runs and the start events it reports. A test activates the
 * processor, renders blocks and then delivers, because some requests come straight from the block
 * and others wait for handleRequests. The render loop and the processor share one lock, which the
 * closing test leans on when it starts and stops from one thread while another renders.
 */
#include "engine/graph/Autopilot.h"

#include "engine/graph/AutopilotModelLine.h"
#include "engine/graph/AutopilotModelLineBounce.h"
#include "engine/graph/AutopilotModelRandom.h"
#include "engine/tests/support/AutopilotTestGrid.h"
#include "foundation/tests/support/TestSupport.h"
#include "settings/DummyTracker.h"
#include "settings/Setting.h"
#include "settings/SettingsManager.h"

#include <gtest/gtest.h>

#include <thread>

namespace autopilot_processor_test
{

using torvane_engine::Autopilot;

/** Notes the events it is sent. */
struct EventLog : google_analytics::DummyTracker
{
    void sendEvent (const juce::String& category, const juce::String& action, const juce::String& label,
                    int value, bool) override
    {
        events.add (category + "/" + action + "/" + label + "/" + juce::String (value));
    }

    juce::StringArray events;
};

/** A session's worth of autopilot: the three settings, a running clock, an 8 × 8 grid with media, the
    processor with its three models, and blocks run under the audio lock. */
struct AutopilotRig
{
    explicit AutopilotRig (int pattern = 0) : grid (8, 8), block (2, 256)
    {
        declare (Autopilot::kPatternSettingId, "Autopilot Pattern", pattern);
        declare (Autopilot::kAdvanceSpeedSettingId, "Autopilot Advance Speed", 1);
        declare (Autopilot::kMaxPadsSettingId, "Autopilot Max Number of Playing Pads", 1);
        // The clock needs a sample rate before its first advance, which moves nothing without one.
        // A block of 256 frames is then about 5.8 ms.
        clock.setSampleRate (44100.0);
        clock.setTempo (false, 120.0);
        clock.start (0.0);
        autopilot = std::make_unique<Autopilot> (&clock, grid, settings, lock, 8);
        autopilot->setTracker (&events);
        // The order of adding gives the pattern numbers: setting 0 picks Lines, 1 Bounce Lines and
        // 2 Random.
        autopilot->addModel (std::make_unique<torvane_engine::AutopilotModelLine> ("Lines", grid, 8));
        autopilot->addModel (std::make_unique<torvane_engine::AutopilotModelLineBounce> (grid, 8));
        autopilot->addModel (std::make_unique<torvane_engine::AutopilotModelRandom> (grid, 8));
    }

    void declare (int id, const char* name, int value)
    {
        settings::Setting setting (id);
        setting.declare (name, settings::PropertyValue (value));
        settings.addSetting (setting);
    }

    void render (int blocks)
    {
        for (int i = 0; i < blocks; ++i)
        {
            clock.advance (block);
            const juce::ScopedLock audio (lock);
            autopilot->processBlock (block, midi);
        }
    }

    /** Runs the message thread until the raised requests have been carried out. */
    void deliver()
    {
        // Pumps messages for 30 ms, then calls handleRequests itself, so a request still waiting
        // is carried out before the test looks at the grid.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
        autopilot->handleRequests();
    }

    settings::SettingsManager settings;
    autopilot_test_support::TestGrid grid;
    torvane_engine::BeatClock clock;
    juce::CriticalSection lock;
    EventLog events;
    // Declared after the settings, grid, clock, lock and tracker it is given, so it is destroyed
    // before them.
    std::unique_ptr<Autopilot> autopilot;
    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi;
};

} // namespace autopilot_processor_test

using namespace autopilot_processor_test;

TEST (Autopilot, TheSettingsGiveTheAdvanceSpeedAndPadCount)
{
    const struct
    {
        int value;
        // Values 9 and -1 lie outside the choices and fall back to 8, the speed of value 1.
        double speed;
    } speeds[] = {{0, 4}, {1, 8}, {5, 128}, {9, 8}, {-1, 8}};
    for (const auto& s : speeds)
        EXPECT_EQ (Autopilot::advanceSpeedFor (s.value), s.speed) << s.value;
    // The setting counts from zero, so 1 gives 2 pads; the result is held between 1 and the grid's
    // 8, which -3 and 20 run into.
    EXPECT_EQ (Autopilot::padCountFor (20, 8), 8);
    EXPECT_EQ (Autopilot::padCountFor (1, 8), 2);
    EXPECT_EQ (Autopilot::padCountFor (-3, 8), 1);

    AutopilotRig rig;
    rig.settings.setValue (Autopilot::kAdvanceSpeedSettingId, settings::PropertyValue (9));
    rig.settings.setValue (Autopilot::kMaxPadsSettingId, settings::PropertyValue (20));
    rig.autopilot->setActive (true);
    ASSERT_NE (rig.autopilot->getCurrentModel(), nullptr);
    EXPECT_EQ (rig.autopilot->getCurrentModel()->getLineLength(), 8.0);
    EXPECT_EQ (rig.autopilot->getCurrentModel()->getPadCount(), 8);
    EXPECT_EQ (rig.autopilot->getModelNames(),
               (std::vector<juce::String>{"Lines", "Bounce Lines", "Random"}));
}

TEST (Autopilot, APatternChangeWhileActiveStopsTheOldModelsPadsAndStartsTheNewAtTheNextBlock)
{
    AutopilotRig rig (2);
    rig.autopilot->setActive (true);
    EXPECT_EQ (rig.autopilot->getCurrentModel()->getName(), "Random");
    EXPECT_EQ (rig.events.events, juce::StringArray ("AUTOPILOT/Start/Random/0"));
    rig.render (1);
    rig.deliver();

    // The first update after a rebuild stops every grid pad on the bar, then plays the random pick.
    ASSERT_EQ (rig.grid.requests.size(), 65u);
    // Ten times play plus the quantize type folds two checks into one: 5 means play 0 with type 5,
    // a stop on the bar.
    for (size_t i = 0; i < 64; ++i)
        ASSERT_EQ (rig.grid.requests[i].play * 10 + rig.grid.requests[i].quantizeType, 5) << i;
    const auto pick = rig.grid.requests.back();
    EXPECT_EQ (pick.play, 1);
    EXPECT_EQ (pick.quantizeType, 3);
    // Marks the pick as playing by hand, so the model change has a pad to stop.
    rig.grid.playing.insert ({pick.column, pick.row});
    rig.grid.requests.clear();

    rig.settings.setValue (Autopilot::kPatternSettingId, settings::PropertyValue (0));
    // Writing the setting does not swap the model yet; the next block does.
    EXPECT_EQ (rig.autopilot->getCurrentModel()->getName(), "Random");
    rig.render (1);
    EXPECT_EQ (rig.autopilot->getCurrentModel()->getName(), "Lines");
    ASSERT_FALSE (rig.grid.requests.empty()); // the random pad's stop, from the block
    EXPECT_EQ (rig.grid.requests[0].column, pick.column);
    EXPECT_EQ (rig.grid.requests[0].row, pick.row);
    EXPECT_EQ (rig.grid.requests[0].play, 0);
    rig.grid.requests.clear();
    rig.deliver();
    // 64 stops from the rebuild and two plays, since pad setting 1 means two pads.
    ASSERT_EQ (rig.grid.requests.size(), 64u + 2u);
    EXPECT_EQ (rig.grid.requests.back().quantizeType, 5); // the line model's bar

    // A stop sends no event, a second start another; an unknown pattern leaves setActive without effect.
    rig.autopilot->setActive (false);
    EXPECT_FALSE (rig.autopilot->isActive());
    rig.settings.setValue (Autopilot::kPatternSettingId, settings::PropertyValue (1));
    rig.autopilot->setActive (true);
    EXPECT_EQ (rig.events.events.size(), 2);
    EXPECT_EQ (rig.events.events[1], "AUTOPILOT/Start/Bounce Lines/0");
    rig.settings.setValue (Autopilot::kPatternSettingId, settings::PropertyValue (7));
    rig.autopilot->setActive (false);
    EXPECT_TRUE (rig.autopilot->isActive());
}

TEST (Autopilot, ARestartStopsEveryGridPadFirstAndTheBlockAllocatesNothing)
{
    AutopilotRig rig (2);
    rig.autopilot->setActive (true);
    rig.render (1);
    rig.deliver();
    rig.grid.playing = {{0, 0}, {3, 0}};
    rig.grid.requests.clear();

    // Restart works in two stages: at once the model stops the two playing pads, and after the
    // next block and delivery all 64 stops come ahead of the new plays.
    rig.autopilot->restart();
    EXPECT_EQ (rig.grid.requests.size(), 2u); // the model's own stop of the playing pads (one beat)
    EXPECT_EQ (rig.grid.requests[0].quantizeType, 3);
    rig.grid.requests.clear();
    rig.render (1);
    rig.deliver();
    ASSERT_GT (rig.grid.requests.size(), 64u);
    for (size_t i = 0; i < 64; ++i)
        ASSERT_EQ (rig.grid.requests[i].play * 10 + rig.grid.requests[i].quantizeType, 5) << i;

    {
        testing_support::ScopedRealtimeCheck check;
        // 2000 blocks are about 11.6 s, or 23 beats, so the count takes in blocks that cross beats
        // and bars.
        for (int i = 0; i < 2000; ++i)
        {
            rig.clock.advance (rig.block);
            rig.autopilot->processBlock (rig.block, rig.midi);
        }
        EXPECT_EQ (check.getAllocationCount(), 0);
    }

    // A message thread starting and stopping while the audio thread steps (the lock keeps them apart).
    std::atomic<bool> running{true};
    std::thread audio (
        [&]
        {
            while (running.load())
                rig.render (1);
        });
    for (int i = 0; i < 200; ++i)
    {
        // Even turns start and odd turns stop, so the loop ends stopped. Calling handleRequests
        // directly avoids the 30 ms wait deliver would add to each turn.
        rig.autopilot->setActive (i % 2 == 0);
        rig.autopilot->handleRequests();
    }
    // Cleared before the join, or the audio loop would never end.
    running.store (false);
    audio.join();
}
