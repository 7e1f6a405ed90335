/*
 * Plays MIDI events into a mapping table and checks which commands come out, in which order, and
 * how edits to the table change that. The tests map events to the controls of a small test world
 * through named presets, feed events to processEvent, and read the outcome as text from take() or
 * as commands from performed. take() hands over what was performed since the last call and empties
 * the list, while resets has to be cleared by hand. The world is built before the set, because the
 * set is constructed on the world's control centre. The last test runs deliveries, table edits and
 * timer ticks against each other under one shared lock.
 */
#include "midi/MidiInputMappings.h"
#include "midi/tests/support/MidiTableFixture.h"

#include "control/ControlAction.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace midi_input_mappings_test
{

using midi_testing::controller;
using midi_testing::MidiWorld;
using midi_testing::noteOff;
using midi_testing::noteOn;
using midi_testing::SessionBoard;
using midi_testing::shifted;
using midi_testing::TestMidiSet;

// Builds a mapping with a command and no event, which the table calls use to name a target. A
// position then picks one of that target's mappings, counted from 0, and getName takes -1 for the
// last one.
control::EventMapping queryOf (const control::ControlAddress& address)
{
    control::EventMapping query;
    query.addCommand (control::ControlCommand (address));
    return query;
}

// One note drives both the pad and its logic control. The logic has to be on before the pad fires
// at the press and may go off only after the pad fires at the release, so the two commands swap
// places between the events.
TEST (MidiInputMappings, APadLogicCommandGoesFirstAtThePressAndLastAtTheRelease)
{

    // Both orders of adding are run, because the order of the commands must come from the controls
    // and not from which mapping was added first.
    for (const bool logicFirst : {true, false})
    {
        SCOPED_TRACE (logicFirst ? "logic mapping added first" : "pad mapping added first");
        MidiWorld world;
        TestMidiSet set (world.centre);

        if (logicFirst)
            set.map (noteOn (36), world.session.padLogic, "Holder Button");
        set.map (noteOn (36), world.session.pad, "Trigger Button");
        if (!logicFirst)
            set.map (noteOn (36), world.session.padLogic, "Holder Button");

        set.table.processEvent (noteOn (36), false);
        // Each entry is the control's number, then the action. Here 112 is the pad's logic control
        // and 2 is the pad.
        EXPECT_EQ (set.take(), "112:SetLogic(true) 2:Trigger");
        EXPECT_TRUE (world.session.padLogicOn);

        set.table.processEvent (noteOff (36), false);
        EXPECT_EQ (set.take(), "2:Trigger 112:SetLogic(false)");
        EXPECT_FALSE (world.session.padLogicOn);
        // The trigger preset fires at the press and again at the release, which makes two.
        EXPECT_EQ (world.session.padFired, 2);
    }
}

// A toggle on the logic control gets no early turn: it follows the pad's trigger at the press. The
// release sends nothing for it, so one press and release flips the logic once.
TEST (MidiInputMappings, ATogglerOnThePadLogicControlTogglesOnceAtItsTurn)
{
    MidiWorld world;
    TestMidiSet set (world.centre);
    set.map (noteOn (36), world.session.pad, "Trigger Button");
    set.map (noteOn (36), world.session.padLogic, "Toggler Button");

    set.table.processEvent (noteOn (36), false);
    EXPECT_EQ (set.take(), "2:Trigger 112:ToggleLogic");
    EXPECT_TRUE (world.session.padLogicOn);

    set.table.processEvent (noteOff (36), false);
    set.table.processEvent (noteOn (36), false);
    // The first trigger belongs to the release, the other two commands to the second press.
    EXPECT_EQ (set.take(), "2:Trigger 2:Trigger 112:ToggleLogic");
    EXPECT_FALSE (world.session.padLogicOn);
}

// Covers the lookup for an event that carries a modifier stamp, and the second argument of
// processEvent, which limits delivery to mappings that target a modifier.
TEST (MidiInputMappings, AModifierStampedEventFallsBackToItsPlainMappingUnlessOnlyModifiersAsked)
{
    MidiWorld world;
    TestMidiSet set (world.centre);
    const auto shift = control::ControlAddress (control::ControlAddress::modifierTag, 1);
    set.map (noteOn (40), world.session.hold, "Holder Button");
    set.map (noteOn (41), world.session.hold, "Holder Button");
    // Note 41 now has two plain mappings, one to a normal control and one to the modifier, so the
    // flag has something to choose between.
    set.map (noteOn (41), shift, "Direct Modifier Button");

    set.table.processEvent (shifted (noteOn (40)), false);
    ASSERT_EQ (set.performed.size(), 1u);
    // Nothing is mapped to the stamped note 40, so the plain mapping answers, and the action names
    // the plain event as its source rather than the stamped one.
    EXPECT_EQ (set.performed[0].getAction().getSource(), noteOn (40).getKey());
    EXPECT_EQ (set.take(), "5:SetLogic(true)");

    // With the flag set, neither form of note 40 may reach the hold control, since its mapping
    // does not target a modifier. The fallback does not get round the flag.
    set.table.processEvent (shifted (noteOn (40)), true);
    set.table.processEvent (noteOn (40), true);
    EXPECT_EQ (set.take(), "");

    set.table.processEvent (noteOn (41), true);
    ASSERT_EQ (set.performed.size(), 1u);
    EXPECT_EQ (set.performed[0].getAddress(), shift);
}

// The same controller drives the level when plain and the gain under the modifier. Moving it for
// one target leaves the other's value out of step with the fader, so each event asks for a
// take-over reset of the control it did not drive.
TEST (MidiInputMappings, AFaderUnderEitherModifierStateResetsTheTakeOverOfTheOther)
{
    MidiWorld world;
    TestMidiSet set (world.centre);
    // Both mappings are learnt with value 64 but played with 30 and 90, so the lookup must not
    // depend on the controller value.
    set.map (controller (7, 64), world.session.level, "Direct Fader/Knob");
    set.map (shifted (controller (7, 64)), world.session.gain, "Direct Fader/Knob");

    set.table.processEvent (controller (7, 30), false);
    EXPECT_EQ (set.resets, std::vector<control::ControlAddress> ({world.session.gain}));
    ASSERT_EQ (set.performed.size(), 1u);
    EXPECT_EQ (set.performed[0].getAddress(), world.session.level);

    // take() is not called here, so both lists are emptied by hand. Otherwise the size check below
    // would count the first event's command too.
    set.resets.clear();
    set.performed.clear();
    set.table.processEvent (shifted (controller (7, 90)), false);
    EXPECT_EQ (set.resets, std::vector<control::ControlAddress> ({world.session.level}));
    ASSERT_EQ (set.performed.size(), 1u);
    EXPECT_EQ (set.performed[0].getAddress(), world.session.gain);
}

// The pad is mapped to a sequence of notes 80 and 81. A stamped note 80 falls back to that plain
// sequence while no event of the sequence is mapped under the modifier. Once the stamped note 81
// has a mapping of its own, the fallback is given up for note 80 as well.
TEST (MidiInputMappings, AFallbackLeavesASequenceToTheMappingOfItsModifiedEvents)
{
    for (const bool modifiedSequenceMapped : {false, true})
    {
        SCOPED_TRACE (modifiedSequenceMapped ? "the other event mapped under the modifier"
                                             : "nothing else mapped");
        MidiWorld world;
        TestMidiSet set (world.centre);
        // The sequence is put together by hand because it needs two events in one mapping, where
        // set.map is given one.
        control::EventMapping sequence;
        sequence.addEvent (control::EventPtr (noteOn (80).clone()));
        sequence.addEvent (control::EventPtr (noteOn (81).clone()));
        sequence.addCommand (control::ControlCommand (world.session.pad));
        set.table.addMapping (sequence, -1, midi_testing::RegisteredPresets::parameters ("Trigger Button"));
        if (modifiedSequenceMapped)
            set.map (shifted (noteOn (81)), world.session.hold, "Holder Button");

        set.table.processEvent (shifted (noteOn (80)), false);
        EXPECT_EQ (set.take(), modifiedSequenceMapped ? "" : "2:Trigger");
        EXPECT_TRUE (set.resets.empty());
    }
}

// Replacing the parameters by those of a different preset builds a new circuit in place, while the
// mapping's name stays with it.
TEST (MidiInputMappings, NewParametersOfAnotherPresetRebuildTheCircuitAndKeepTheName)
{
    MidiWorld world;
    TestMidiSet set (world.centre);
    set.map (noteOn (90), world.session.hold, "Holder Button");
    set.table.setName (queryOf (world.session.hold), 0, "hold");

    auto toggler = midi_testing::RegisteredPresets::parameters ("Toggler Button");
    toggler.setAutoMirror (false);
    set.table.replaceParameters (queryOf (world.session.hold), 0, toggler);
    set.table.processEvent (noteOn (90), false);
    EXPECT_EQ (set.take(), "5:ToggleLogic");
    EXPECT_EQ (set.table.getName (queryOf (world.session.hold), 0), "hold");
    ASSERT_EQ (set.table.getMirrorEntries().size(), 1u);
    // Turning auto mirror off keeps the entry and marks it as off. The entry does not disappear
    // while its mapping exists.
    EXPECT_FALSE (set.table.getMirrorEntries().begin()->second.on);

    mapping::PresetParameters read;
    set.table.getParameters (queryOf (world.session.hold), 0, read);
    EXPECT_EQ (read.getPresetName(), "Toggler Button");

    // The same preset keeps the running circuit: the held press is remembered.
    set.table.replaceParameters (queryOf (world.session.hold), 0, toggler);
    // No release came since the last press. A freshly built circuit would take this as a new press
    // and toggle again, as it did above, so the empty result shows that the circuit was kept.
    set.table.processEvent (noteOn (90), false);
    EXPECT_EQ (set.take(), "");
}

// An event counts as shared while two mappings use it, and stops being shared when either of them
// is removed. The test goes on to the take-over switch and ends with the ids.
TEST (MidiInputMappings, SharedEventsTakeOverSwitchAndIdsFollowTheMappings)
{
    MidiWorld world;
    TestMidiSet set (world.centre);
    const auto first = set.map (noteOn (50), world.session.hold, "Holder Button");
    EXPECT_FALSE (set.table.hasSharedEvents());

    set.map (noteOn (50), world.session.level, "Direct Normal Button");
    EXPECT_TRUE (set.table.hasSharedEvents());
    // Two mappings use note 50, but the event is listed once.
    const auto shared = set.table.getSharedEvents();
    ASSERT_EQ (shared.size(), 1u);
    EXPECT_EQ (shared[0]->getKey(), noteOn (50).getKey());

    set.table.removeMapping (queryOf (world.session.level), 0);
    EXPECT_FALSE (set.table.hasSharedEvents());
    set.map (noteOn (50), world.session.level, "Direct Normal Button");
    set.table.removeMapping (queryOf (world.session.hold), -1);
    EXPECT_FALSE (set.table.hasSharedEvents());

    set.map (controller (1, 0), world.session.gain, "Direct Fader/Knob");
    set.map (controller (2, 0), world.session.level, "Direct Fader/Knob");
    set.table.setTakeOverForAll (false);
    // Switching take-over off writes SetNormal into the action of the fader circuits and leaves
    // the button circuit's action without parameters. Three mappings are left at this point: one
    // button and two faders.
    for (int i = 0; i < set.table.getNumMappings(); ++i)
    {
        const auto& circuit = set.table.getMapping (i)->getCircuit();
        SCOPED_TRACE (circuit.getPresetName());
        const bool fader = circuit.getPresetName() == "Direct Fader/Knob";
        EXPECT_EQ (circuit.getParameters().getObjectParameters ("action-0"),
                   fader ? mapping::ObjectParameters ({{"action", "SetNormal"}})
                         : mapping::ObjectParameters());
    }

    set.performed.clear();
    // The setting also has to reach the running circuit, not just the stored parameters, so a
    // fader is moved and the type of its action is checked.
    set.table.processEvent (controller (1, 127), false);
    ASSERT_EQ (set.performed.size(), 1u);
    EXPECT_EQ (set.performed[0].getAction().getType(), control::ControlAction::Types::setNormal);

    set.table.clear();
    EXPECT_EQ (set.table.getNumMappings(), 0);
    // Four more mappings were added after the first, so with ids counting up the last one had
    // first + 4. A larger id here shows that clear() does not start the count again.
    EXPECT_GT (set.map (noteOn (50), world.session.hold, "Holder Button"), first + 4);
}

// Tells two numberings apart: the position among a target's mappings, and the index among the
// mappings of an event.
TEST (MidiInputMappings, PositionsAndEventQueriesNameTheTargetsMappings)
{
    MidiWorld world;
    TestMidiSet set (world.centre);
    set.map (noteOn (60), world.session.hold, "Holder Button");
    set.map (noteOn (61), world.session.hold, "Holder Button");
    set.map (noteOn (61), world.session.pad, "Trigger Button");
    set.table.setName (queryOf (world.session.hold), 1, "second");

    EXPECT_EQ (set.table.countMappings (queryOf (world.session.hold)), 2);
    EXPECT_EQ (set.table.getName (queryOf (world.session.hold), -1), "second");
    // A note off finds the same mappings as the note on with the same number, here one for the
    // hold control and one for the pad.
    EXPECT_EQ (set.table.countMappingsForEvent (noteOff (61)), 2);

    control::EventMapping found;
    int position = -1;
    ASSERT_TRUE (set.table.getMappingForEvent (noteOn (61), 0, found, position));
    EXPECT_EQ (found.getFirstCommand().getAddress(), world.session.hold);
    // Index 0 among the mappings of note 61 is the hold control's mapping, which is that control's
    // second one, so the position reported is 1.
    EXPECT_EQ (position, 1);
    EXPECT_FALSE (set.table.getMappingForEvent (noteOn (61), 2, found, position));

    // Calls naming no mapping change nothing.
    set.table.setName (queryOf (world.session.hold), 2, "none");
    // The level has no mapping, and position 5 in the next call lies beyond the hold control's
    // two. Both calls must return without touching the three mappings.
    set.table.removeMapping (queryOf (world.session.level), 0);
    set.table.replaceParameters (queryOf (world.session.hold), 5,
                                 midi_testing::RegisteredPresets::parameters ("Toggler Button"));
    EXPECT_EQ (set.table.getName (queryOf (world.session.gain), 0), "");
    EXPECT_EQ (set.table.getNumMappings(), 3);

    // Removes across targets: the hold control's second mapping and the pad's go together, and the
    // one for note 60 stays.
    set.table.removeMappingsForEvent (noteOn (61));
    EXPECT_EQ (set.table.getNumMappings(), 1);
    EXPECT_EQ (set.table.countMappings (queryOf (world.session.hold)), 1);
}

// An auto mirror entry lives as long as its mapping, whichever way the mapping goes: by clearing
// the table or by removing it alone.
TEST (MidiInputMappings, AutoMidiOutEntriesComeAndGoWithTheirMappingsAndTheClear)
{
    MidiWorld world;
    TestMidiSet set (world.centre);
    auto parameters = midi_testing::RegisteredPresets::parameters ("Holder Button");
    parameters.setAutoMirror (true);
    control::EventMapping mapping;
    mapping.addEvent (control::EventPtr (noteOn (70).clone()));
    mapping.addCommand (control::ControlCommand (world.session.hold));
    set.table.addMapping (mapping, -1, parameters);

    ASSERT_EQ (set.table.getMirrorEntries().size(), 1u);
    const auto& entry = set.table.getMirrorEntries().begin()->second;
    EXPECT_EQ (entry.target, world.session.hold);
    EXPECT_TRUE (entry.on);

    set.table.clear();
    EXPECT_TRUE (set.table.getMirrorEntries().empty());

    // The same mapping is added again, so that the second way of removing it also starts from an
    // entry that exists.
    set.table.addMapping (mapping, -1, parameters);
    set.table.removeMapping (queryOf (world.session.hold), 0);
    EXPECT_TRUE (set.table.getMirrorEntries().empty());
}

// The standard pairing puts the fine controller 32 above its coarse one, so 0 pairs with 32 and 31
// with 63. Controller 32 is itself a fine one and has no partner, which is reported as -1.
TEST (MidiInputMappings, PairsAreTheStandardOnesUntilATableIsRead)
{
    MidiWorld world;
    TestMidiSet set (world.centre);
    const auto pairs = set.table.getFourteenBitPairs();
    for (int channel = 0; channel < 16; ++channel)
    {
        EXPECT_EQ (pairs.fineOf (channel, 0), 32);
        EXPECT_EQ (pairs.fineOf (channel, 31), 63);
        EXPECT_EQ (pairs.fineOf (channel, 32), -1);
    }
}

// Any event restarts a metronome that triggers the target every 2 ms from the message thread.
const char* const repeaterDocument = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="1" name="event-0" classname="MidiEventSource"/>
    <object id="2" name="any" classname="MidiEventToTrigger"/>
    <object id="3" name="repeat" classname="Metronom"><port name="Repeat Time" value="2"/></object>
    <object id="4" name="action-0" classname="ActionTrigger"><port name="action" value="Trigger"/></object>
    <object id="5" name="command" classname="CommandSink"/>
  </objects>
  <flow-connections>
    <connection id="10" source-object-id="1" source-name="output" destination-object-id="2" destination-name="input"/>
    <connection id="11" source-object-id="2" source-name="output" destination-object-id="3" destination-name="Start"/>
    <connection id="12" source-object-id="3" source-name="Trigger" destination-object-id="4" destination-name="input"/>
    <connection id="13" source-object-id="4" source-name="output" destination-object-id="5" destination-name="input"/>
  </flow-connections>
</graph>)";

// Three parties use one table: a driver thread delivers events, this thread adds and removes
// mappings, and a metronome inside a circuit fires by timer. All of them must take turns in the
// lock handed to the set.
TEST (MidiInputMappings, DeliveriesEditsAndTimerTicksTakeTurnsInTheEntryLock)
{
    MidiWorld world;
    midi::MidiPresetRegistry::getInstance().add (
        new midi_testing::TestMidiPreset ("Repeater", 90, repeaterDocument, {1, 0}));
    // Declared before the set, so that the lock outlives the table that uses it as its entry lock.
    juce::CriticalSection routing;
    TestMidiSet set (world.centre, &routing);
    EXPECT_EQ (&set.table.getEntryLock(), &routing);

    set.map (noteOn (20), world.session.pad, "Repeater");
    set.map (noteOn (21), world.session.hold, "Holder Button");
    set.table.processEvent (noteOn (20), false);

    // Commands of the ticks and of the deliveries reach the sink one at a time.
    std::atomic<bool> stop{false};
    std::thread driver (
        [&]
        {
            for (int i = 0; !stop.load(); ++i)
            {
                set.table.processEvent (i % 2 == 0 ? noteOn (21) : noteOff (21), false);
                // Ticks may add to performed at any moment, so clearing it needs the same lock
                // that the commands are delivered under.
                const juce::ScopedLock held (routing);
                set.performed.clear();
            }
        });

    int edits = 0;
    // The condition does the edits itself, one add and one remove per call. More than 20 pad
    // triggers cannot come from the single press above, so the metronome must have ticked during
    // the edits.
    EXPECT_TRUE (testing_support::waitUntil (
        [&]
        {
            // Edits cycle through notes 22 to 29 and stay clear of 20 and 21, which the repeater
            // and the driver use.
            const auto id = set.map (noteOn (22 + edits % 8), world.session.level, "Direct Normal Button");
            set.table.removeMapping (queryOf (world.session.level), -1);
            ++edits;
            return id > 0 && edits > 200 && world.session.padFired > 20;
        },
        std::chrono::milliseconds (20000)));

    // The driver is stopped and joined before the result is read and before the set it uses goes
    // out of scope.
    stop = true;
    driver.join();
    EXPECT_FALSE (set.overlapped.load());
    set.table.clear();
}

} // namespace midi_input_mappings_test
