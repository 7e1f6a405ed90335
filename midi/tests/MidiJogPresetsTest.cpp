/*
 * Checks the jog wheel presets in three stages: what they offer, what they save, and what gestures
 * they produce when played. One table of expected names, events, options and handlers feeds the
 * tests of the first two stages. The playing tests put a preset into a mapping and step its timers
 * by hand, so gestures can be compared at exact times. The last test uses threads instead, with
 * events coming from one and timer callbacks from another.
 */
#include "midi/JogHandlers.h"
#include "midi/MidiJogPresets.h"
#include "midi/MidiPresetListModel.h"
#include "midi/MidiPresetRegistry.h"
#include "midi/tests/support/PresetPlayer.h"

#include "control/EventPtr.h"
#include "mapping/circuit/Metronom.h"
#include "mapping/mapped/CircuitDocumentCheck.h"
#include "mapping/tests/support/SteppedTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace midi_jog_presets_test
{

using midi_testing::maker;
using midi_testing::PresetMaker;
using Options = midi_testing::PresetPlayer::Options;

// What one preset is expected to show: its maker, name, event names, option titles in order, and
// the handler class in its circuit document.
struct Identity
{
    PresetMaker make;
    const char* name;
    juce::StringArray events;
    juce::StringArray options;
    const char* handler;
};

// The position of a title in the options list is the option's index, and it differs between
// presets. Free spin is option 6 in "Touch" but 4 in "Bidirectional Touch", so a test either looks
// the index up or is tied to one preset.
const Identity presets[] = {
    {maker<midi::TickJogPreset>(),
     "Basic",
     {"Move"},
     {"BACKWARD", "FORWARD", "TICKS / TURN", "SENSITIVITY", "STOP TIMER"},
     "JogHandlerTick"},
    {maker<midi::Tick2EventsJogPreset>(),
     "Bidirectional",
     {"Move Forward", "Move Backward"},
     {"BACKWARD", "FORWARD", "TICKS / TURN", "SENSITIVITY", "STOP TIMER"},
     "JogHandlerTick"},
    {maker<midi::PositionJogPreset>(),
     "Position",
     {"Position"},
     {"MS / TICK", "SENSITIVITY", "STOP TIMER"},
     "JogHandlerPosition"},
    {maker<midi::TouchTickJogPreset>(),
     "Touch",
     {"Touch", "Move"},
     {"BACKWARD", "FORWARD", "TICKS / TURN", "SENSITIVITY", "STOP TIMER", "NO TOUCH = BEND", "FREE SPIN?"},
     "JogHandlerTick"},
    {maker<midi::TouchTick2EventsJogPreset>(),
     "Bidirectional Touch",
     {"Touch", "Move Forward", "Move Backward"},
     {"BACKWARD", "FORWARD", "TICKS / TURN", "SENSITIVITY", "FREE SPIN?", "STOP TIMER", "NO TOUCH = BEND"},
     "JogHandlerTick"},
    {maker<midi::TouchTickWithAlternateEventJogPreset>(),
     "Touch Alt.",
     {"Touch", "Move", "Move alt."},
     {"BACKWARD", "FORWARD", "TICKS / TURN", "SENSITIVITY", "STOP TIMER", "NO TOUCH = BEND", "FREE SPIN?"},
     "JogHandlerTick"},
    {maker<midi::TouchPositionJogPreset>(),
     "Touch Position",
     {"Touch", "Position"},
     {"MS / TICK", "SENSITIVITY", "FREE SPIN?", "STOP TIMER", "NO TOUCH = BEND"},
     "JogHandlerPosition"},
};

TEST (MidiJogPresets, AreEventSequencesForJogControlsWithTheirOptionsAndDocuments)
{
    midi_testing::MidiPlugin plugin;
    for (const auto& p : presets)
    {
        SCOPED_TRACE (p.name);
        core::Ref<midi::MidiMappingPreset> preset (p.make());
        EXPECT_EQ (preset->getName(), p.name);
        EXPECT_TRUE (preset->isEventSequence());
        EXPECT_EQ (preset->getInputKind(), 0);
        EXPECT_EQ (preset->getActionKind(), 0);
        ASSERT_EQ (preset->getEventCount(), p.events.size());
        for (int i = 0; i < p.events.size(); ++i)
            EXPECT_EQ (preset->getEventName (i), p.events[i]);
        // An index one past the end and a negative one both give an empty name.
        EXPECT_EQ (preset->getEventName (p.events.size()), "");
        EXPECT_EQ (preset->getEventName (-1), "");
        for (const auto* name : {"ScratchJog", "CdJog", "ComboJog"})
            EXPECT_TRUE (preset->acceptsControlType (name)) << name;
        // Control type names must match exactly: other letter case, a part of a name and an empty
        // name are refused.
        for (const auto* name : {"cdjog", "CDJOG", "Jog", ""})
            EXPECT_FALSE (preset->acceptsControlType (name)) << name;
        ASSERT_EQ (preset->getOptionCount(), p.options.size());
        for (int i = 0; i < p.options.size(); ++i)
        {
            auto* editor = preset->getOrCreateOptionEditor (i);
            ASSERT_NE (editor, nullptr);
            EXPECT_EQ (editor->getTitle(), p.options[i]);
        }
        // Out of range indexes give no editor, so callers must be ready for null.
        EXPECT_EQ (preset->createOptionEditor (p.options.size()), nullptr);
        EXPECT_EQ (preset->createOptionEditor (-1), nullptr);
        preset->setAutoMidiOut (true, true);
        EXPECT_FALSE (preset->hasExtraOptionEditor());
        // The check returns its findings as a list, and an empty list means that the circuit
        // document passed.
        EXPECT_EQ (mapped::checkCircuitDocument (preset->getDocument(), p.name), juce::StringArray());
        EXPECT_TRUE (preset->getDocument().contains ("classname=\"" + juce::String (p.handler) + "\""));
        preset->clearOptionEditors();
    }
}

// Runs the preset list's own filter against three controls of a small board. The exact spelling
// "CdJog" gets the seven jog presets, while "cdjog" and "Volume" get none.
TEST (MidiJogPresets, AreOfferedForAControlNamedCdJogOnly)
{
    midi_testing::MidiPlugin plugin;
    struct Board : control::Controlled
    {
        Board()
        {
            setAddress (7, 1, "Decks");
            addControl (new Value, 1, "CdJog", "", control::ControlInfo::Direction::in);
            addControl (new Value, 2, "cdjog", "", control::ControlInfo::Direction::in);
            addControl (new Value, 3, "Volume", "", control::ControlInfo::Direction::in);
        }
        // The catalogue name that the preset list asks about is the control's group.
        void copyControlInfo (control::ControlInfo& out, const control::ControlEntry& entry) const override
        {
            // The base call must come first, since it fills in the name that is then copied to the
            // group.
            Controlled::copyControlInfo (out, entry);
            out.group = out.name;
        }
        struct Value : control::ValueControl
        {
            // Control is a virtual base, so this most derived class has to construct it itself.
            // The kind is therefore given twice.
            Value()
                : Control (control::ControlValue::Kind::scratch),
                  ValueControl (control::ControlValue::Kind::scratch)
            {
            }
            void setValue (const control::ControlValue&) override {}
            void getValue (control::ControlValue& value) const override { value = control::ControlValue(); }
        };
    } board;
    control::ControlCenter centre;
    centre.registerControllable (board);
    centre.setRootControllable (&board);

    midi::MidiPresetRegistry registry;
    for (size_t i = 0; i < std::size (presets); ++i)
        registry.add (presets[i].make());
    // A button preset joins the seven jog presets. It must stay out of the list for a sequence, so
    // the registry holds eight and at most seven are offered.
    registry.add (new midi::IncButtonPreset (lube::Id (100)));

    // Pairs of a control's number on the board and the count of presets expected for it.
    for (const auto& [id, offered] :
         {std::pair (1u, size_t (7)), std::pair (2u, size_t (0)), std::pair (3u, size_t (0))})
    {
        control::EventMapping mapping;
        mapping.addCommand (control::ControlCommand (
            control::ControlAddress (control::ControlAddress::controlTag, 7, 1, 0, id)));
        midi::MidiPresetListModel model (centre, mapping, registry);
        model.filterForSequence();
        EXPECT_EQ (model.getPresetIds().size(), offered) << id;
    }
}

// Gives empty parameters when nothing was saved for the jog object. A later at() on them then
// throws and fails the test instead of reading past the end of the map.
mapping::ObjectParameterMap::mapped_type jogSaved (const mapping::ObjectParameterMap& saved)
{
    const auto found = saved.find ("jog");
    return found == saved.end() ? mapping::ObjectParameters() : found->second;
}

// Each value in a controller range stands for one more tick, counted from 1, so the size of the
// range sets the largest step. Backward steps are the same with a minus sign.
TEST (MidiJogPresets, DeriveOneTickPerValueStepFromTheValueRanges)
{
    struct Case
    {
        const char* name;
        PresetMaker make;
        Options options;
        const char* forwardTicks;
        const char* backwardTicks;
    };
    // Option 0 is the backward range and option 1 the forward range, which holds for the presets
    // used in the cases below.
    const auto ranges = [] (const char* forward, const char* backward) {
        return Options{{0, {{"Backward Value Range", backward}}}, {1, {{"Forward Value Range", forward}}}};
    };
    // The range 65 to 127 holds 63 values and gives "1 63", and 0 to 63 holds 64 and gives "-1
    // -64". The same range written as 63 to 0 gives the same result, and a range of one value, 5
    // to 5, gives "-1 -1".
    const Case cases[] = {
        {"controller halves", maker<midi::TickJogPreset>(), ranges ("65 127", "0 63"), "1 63", "-1 -64"},
        {"backward given downwards", maker<midi::TickJogPreset>(), ranges ("65 127", "63 0"), "1 63",
         "-1 -64"},
        {"initial editors", maker<midi::TickJogPreset>(), {}, "1 127", "-1 -127"},
        {"touch", maker<midi::TouchTickJogPreset>(), ranges ("70 80", "10 20"), "1 11", "-1 -11"},
        {"bidirectional touch", maker<midi::TouchTick2EventsJogPreset>(), ranges ("1 2", "5 5"), "1 2",
         "-1 -1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto saved = midi_testing::saveLoadSave (c.make(), c.options);
        const auto jog = jogSaved (saved.first);
        EXPECT_EQ (jog.at ("Forward Tick Increment Range"), c.forwardTicks);
        EXPECT_EQ (jog.at ("Backward Tick Increment Range"), c.backwardTicks);
        // Loading what was saved and saving it again must change nothing, so the derived tick
        // ranges have to convert back into editor values without loss.
        EXPECT_EQ (saved.again, saved.first);
    }
}

TEST (MidiJogPresets, SaveTheirFixedHandlerSettings)
{
    for (const auto& p : presets)
    {
        SCOPED_TRACE (p.name);
        const auto saved = midi_testing::saveLoadSave (p.make(), {});
        const auto jog = jogSaved (saved.first);
        const bool touch = juce::String (p.name).contains ("Touch");
        const bool ticks = juce::String (p.handler) == "JogHandlerTick";
        EXPECT_EQ (jog.at ("Has Null Value"), "off");
        EXPECT_EQ (jog.at ("Built-in Period"), "0");
        // The turn length belongs to the tick handler. The position handler saves a time per tick
        // instead.
        EXPECT_EQ (jog.count ("Ms Per Turn") != 0, ticks);
        if (ticks)
        {
            EXPECT_EQ (jog.at ("Ms Per Turn"), "1800");
            EXPECT_EQ (jog.at ("Ticks Per Turn"), "300");
        }
        else
            EXPECT_EQ (jog.at ("Ms Per Tick"), "1");
        // Without a touch event there is no release to end a move, so the stop timer has to do it
        // and the setting is on. Touch presets start with it off and leave the choice to the free
        // spin option.
        EXPECT_EQ (jog.at ("Move till Stop"), touch ? "off" : "on");
        EXPECT_EQ (jog.at ("Sensitivity"), "1");
        EXPECT_EQ (saved.first.at ("stop timer"), (mapping::ObjectParameters{{"Repeat Time", "100"}}));
        EXPECT_EQ (saved.again, saved.first);
    }
}

// The stop timer has an effect only while free spin is on, so its editor is enabled and disabled
// along with that switch, both by a click and by loading parameters.
TEST (MidiJogPresets, EnableTheStopTimerWhileFreeSpinIsOnAndLoadABendSwitchThatIsMissingAsOff)
{
    for (const auto& p : presets)
    {
        if (!juce::String (p.name).contains ("Touch"))
            continue;
        SCOPED_TRACE (p.name);
        core::Ref<midi::MidiMappingPreset> preset (p.make());
        // Looked up by title because the order of the options differs between the touch presets.
        const int freeSpin = p.options.indexOf ("FREE SPIN?");
        const int stopTimer = p.options.indexOf ("STOP TIMER");
        const int bend = p.options.indexOf ("NO TOUCH = BEND");
        // Made in either order, the stop timer follows the free spin switch.
        preset->getOrCreateOptionEditor (stopTimer);
        auto* spin = static_cast<mapping::LogicOptionEditor*> (preset->getOrCreateOptionEditor (freeSpin));
        auto* timer = preset->getOptionEditor (stopTimer);
        EXPECT_FALSE (timer->isEnabled());
        // The synchronous notification runs the listeners before the call returns, so the timer's
        // state can be checked at once.
        spin->getToggle().getButton().setToggleState (true, juce::sendNotificationSync);
        EXPECT_TRUE (timer->isEnabled());
        spin->getToggle().getButton().setToggleState (false, juce::sendNotificationSync);
        EXPECT_FALSE (timer->isEnabled());

        for (int i = 0; i < p.options.size(); ++i)
            preset->getOrCreateOptionEditor (i);
        mapping::PresetParameters stored;
        stored.setObjectParameters ("jog", {{"Move till Stop", "on"}, {"Pitch Bend when No Touch", "on"}});
        // Turns the bend switch on first. The later load without that key then has to switch it
        // off actively, and a load that skipped missing keys would leave it on.
        preset->loadParameters (stored);
        EXPECT_TRUE (timer->isEnabled());
        mapping::ObjectParameters values;
        preset->getOptionEditor (bend)->saveValues (values);
        EXPECT_EQ (values.at ("Pitch Bend when No Touch"), "on");

        mapping::PresetParameters withoutBend;
        withoutBend.setObjectParameters ("jog", {{"Move till Stop", "off"}});
        preset->loadParameters (withoutBend);
        EXPECT_FALSE (timer->isEnabled());
        // Empties the map so that the value checked below can only come from this save.
        values.clear();
        preset->getOptionEditor (bend)->saveValues (values);
        EXPECT_EQ (values.at ("Pitch Bend when No Touch"), "off");
        preset->clearOptionEditors();
    }
}

/** A jog preset played through a mapping: its stop timer and handler on one stepped clock. */
struct JogPlayer
{
    // Declared first because members are initialised in order of declaration, and the two chip
    // pointers are looked up in the finished player. Both point into the player's circuit and are
    // not owned here.
    midi_testing::PresetPlayer player;
    mapping_testing::SteppedTimer timer;
    mapping::Metronom* stopTimer;
    midi::JogHandler* jog;

    JogPlayer (midi::MidiMappingPreset* preset, const Options& options,
               const std::vector<midi::MidiEvent>& learnt)
        : player (preset, options, learnt), stopTimer (player.chip<mapping::Metronom> ("stop timer")),
          jog (player.chip<midi::JogHandler> ("jog"))
    {
        // Both chips share one clock, so the ends of moves and the speeds are worked out on the
        // same time line.
        stopTimer->setTimerSeam (&timer);
        jog->setTimerSeam (&timer);
    }

    ~JogPlayer()
    {
        // The stepped timer is destroyed before the player, since members go in reverse order. The
        // chips must let go of it here, or they would hold a dangling pointer while the player is
        // taken down.
        stopTimer->setTimerSeam (nullptr);
        jog->setTimerSeam (nullptr);
    }

    /** The gestures the event sends at the time (ms). */
    std::vector<control::ScratchGesture> run (midi::MidiEvent event, double ms)
    {
        // The clock moves first, so that a stop timer due before this event fires before the event
        // is handled, as it would in real time. Gestures from that step are part of the result.
        timer.advanceTo (*stopTimer, ms);
        auto message = event.getMessage();
        // JUCE messages carry their time in seconds, while the gestures report milliseconds.
        message.setTimeStamp (ms / 1000.0);
        player.run (midi::MidiEvent (message, midi::MidiEvent::Plain));
        return player.takeScratches();
    }

    std::vector<control::ScratchGesture> advanceTo (double ms)
    {
        timer.advanceTo (*stopTimer, ms);
        return player.takeScratches();
    }
};

// With the initial ranges the value 65 makes one tick forward, which is 6 ms of position.
midi::MidiEvent move (int value = 65)
{
    return midi::MidiEvent (juce::MidiMessage::controllerEvent (1, 20, value), midi::MidiEvent::Plain);
}

// With no touch event to learn, the preset makes up the touch itself: it begins with the first
// movement and ends when the stop timer runs out.
TEST (MidiJogPresets, BasicStartsATouchAtTheFirstMovementAndEndsItAfterTheStopTimer)
{
    midi_testing::MidiPlugin plugin;
    JogPlayer basic (new midi::TickJogPreset (lube::Id (13)), {}, {move()});
    ASSERT_NE (basic.jog, nullptr);

    auto first = basic.run (move(), 1000);
    // One movement event gives two gestures here: the made-up touch without a move, then the move
    // itself. Later movements in the same touch give one.
    ASSERT_EQ (first.size(), 2u);
    EXPECT_TRUE (first[0].touch);
    EXPECT_FALSE (first[0].move);
    EXPECT_EQ (first[0].timeStamp, 1000.0);
    EXPECT_TRUE (first[1].move);
    EXPECT_NEAR (first[1].position, 6.0, 1e-9); // 1800 ms per turn of 300 ticks
    for (double t = 1010; t <= 1050; t += 10)
    {
        const auto next = basic.run (move(), t);
        ASSERT_EQ (next.size(), 1u) << t;
        EXPECT_TRUE (next[0].touch && next[0].move);
        // One tick is 6 ms of position and the events are 10 ms apart, so the speed is 6 / 10 =
        // 0.6.
        EXPECT_NEAR (next[0].speed, 0.6, 1e-9);
    }
    // Each movement restarts the 100 ms stop timer. The last one came at 1050, so nothing ends
    // before 1150. A timer counting from the first movement would have run out at 1100.
    EXPECT_TRUE (basic.advanceTo (1149).empty());
    const auto end = basic.advanceTo (1150);
    ASSERT_EQ (end.size(), 2u);
    EXPECT_FALSE (end.back().touch);
    EXPECT_FALSE (end.back().move);
    // The stop timer fires once per gesture and then stays quiet until the next movement.
    EXPECT_TRUE (basic.advanceTo (2000).empty());

    // The next gesture starts from position 0 again.
    const auto again = basic.run (move(), 3000);
    ASSERT_EQ (again.size(), 2u);
    EXPECT_NEAR (again[1].position, 6.0, 1e-9);
}

// With a real touch event the release ends the touch at once. What becomes of the move depends on
// free spin: off, it ends with the release; on, it runs on until the stop timer.
TEST (MidiJogPresets, TouchEndsTheMoveAtTheReleaseOrWithFreeSpinAfterTheStopTimer)
{
    midi_testing::MidiPlugin plugin;
    const auto press = midi_testing::press();
    const auto release = midi_testing::release();
    for (const bool freeSpin : {false, true})
    {
        SCOPED_TRACE (freeSpin);
        // Option 6 is free spin in the list of this preset.
        JogPlayer touch (new midi::TouchTickJogPreset (lube::Id (16)),
                         {{6, {{"Move till Stop", freeSpin ? "on" : "off"}}}}, {press, move()});
        const auto down = touch.run (press, 1000);
        ASSERT_EQ (down.size(), 1u);
        EXPECT_TRUE (down[0].touch);
        EXPECT_FALSE (down[0].move);
        const auto turned = touch.run (move(), 1010);
        // The press has already opened the touch, so the first movement gives one gesture, not two
        // as in the preset without touch.
        ASSERT_EQ (turned.size(), 1u);
        EXPECT_NEAR (turned[0].position, 6.0, 1e-9);
        EXPECT_TRUE (turned[0].move);

        const auto up = touch.run (release, 1020);
        ASSERT_EQ (up.size(), 1u);
        EXPECT_FALSE (up[0].touch);
        EXPECT_EQ (up[0].move, freeSpin);
        EXPECT_EQ (up[0].timeStamp, 1020.0);
        const auto stopped = touch.advanceTo (1200);
        if (freeSpin)
        {
            ASSERT_EQ (stopped.size(), 1u);
            EXPECT_FALSE (stopped[0].move);
            // The timer counts from the last movement, so 1010 + 100 = 1110. The release at 1020
            // does not restart it, and the gesture carries the time the timer ran out, not the
            // 1200 the clock was moved to.
            EXPECT_EQ (stopped[0].timeStamp, 1110.0);
        }
        else
            EXPECT_TRUE (stopped.empty());
    }
}

} // namespace midi_jog_presets_test

namespace midi_jog_presets_test
{

// Sends 3000 events from a driver thread while this thread calls the timer callbacks without
// pause. The order of the gestures is left open. The test needs both threads to finish and at
// least one gesture to come out.
TEST (MidiJogPresets, EventsOnTheDriverThreadAndTimerTicksOnTheMessageThreadMeetInsideTheEntryLock)
{
    midi_testing::MidiPlugin plugin;
    // Option 5 is the bend without touch and option 6 is free spin. With both on, movements after
    // a release still count and the stop timer has moves to end.
    midi_testing::PresetPlayer touch (
        new midi::TouchTickJogPreset (lube::Id (16)),
        {{5, {{"Pitch Bend when No Touch", "on"}}}, {6, {{"Move till Stop", "on"}}}},
        {midi_testing::press(), move()});
    auto* stopTimer = touch.chip<mapping::Metronom> ("stop timer");
    auto* jog = touch.chip<midi::JogHandler> ("jog");
    ASSERT_NE (stopTimer, nullptr);
    ASSERT_NE (jog, nullptr);

    std::atomic<bool> done{false};
    std::thread driver (
        [&]
        {
            for (int i = 0; i < 3000; ++i)
            {
                // In every 50 events the first presses, the one at 25 releases, and the rest are
                // movements, so movements arrive with and without touch, for 60 rounds.
                auto message = i % 50 == 0    ? juce::MidiMessage::noteOn (1, 36, juce::uint8 (127))
                               : i % 50 == 25 ? juce::MidiMessage::noteOff (1, 36)
                                              : juce::MidiMessage::controllerEvent (1, 20, 65);
                // Times start at one second and rise by 1 ms per event, whatever the real pace of
                // the loop.
                message.setTimeStamp (1.0 + i / 1000.0);
                touch.table->processEvent (midi::MidiEvent (message, midi::MidiEvent::Plain), false);
            }
            done = true;
        });
    // The real timers' callbacks, as the message thread makes them.
    while (!done)
    {
        stopTimer->timerCallback();
        jog->timerCallback();
    }
    driver.join();
    // The gestures are taken out while holding the table's entry lock, under which events and
    // ticks are handled.
    const juce::ScopedLock entered (touch.table->getEntryLock());
    EXPECT_FALSE (touch.takeScratches().empty());
}

} // namespace midi_jog_presets_test
