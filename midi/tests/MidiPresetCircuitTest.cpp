/*
 * Sends MIDI events through a circuit built from a small XML graph and checks which control
 * commands come out. A rig turns the document into a preset, builds the circuit from it, binds a
 * mapping of events and commands, and then installs a handler that records each delivery. The
 * index given to process picks the event source, so a recorded command can be compared with the
 * one bound at that position.
 */
#include "midi/MidiPresetCircuit.h"
#include "midi/tests/support/MidiPresetFixtures.h"

#include "control/ControlAction.h"
#include "control/EventPtr.h"

#include <gtest/gtest.h>

namespace midi_preset_circuit_test
{

using juce::MidiMessage;
using midi::MidiEvent;
using midi_testing::TestMidiPreset;

// Notes on event-0 set action-0's logic value; any event on event-1 triggers action-1.
const char* const twoEventDocument = R"(<graph plugin="mapped" name="two events">
  <objects>
    <object id="1" name="event-0" classname="MidiEventSource"/>
    <object id="2" name="dispatch" classname="MidiEventDispatch"/>
    <object id="4" name="action-0" classname="LogicActionTrigger"><port name="action" value="SetLogic"/></object>
    <object id="5" name="event-1" classname="MidiEventSource"/>
    <object id="6" name="any" classname="MidiEventToTrigger"/>
    <object id="7" name="action-1" classname="ActionTrigger"><port name="action" value="Trigger"/></object>
    <object id="8" name="command" classname="CommandSink"/>
  </objects>
  <flow-connections>
    <connection id="10" source-object-id="1" source-name="output" destination-object-id="2" destination-name="incoming"/>
    <connection id="11" source-object-id="2" source-name="logic" destination-object-id="4" destination-name="logic"/>
    <connection id="13" source-object-id="4" source-name="output" destination-object-id="8" destination-name="input"/>
    <connection id="14" source-object-id="5" source-name="output" destination-object-id="6" destination-name="input"/>
    <connection id="15" source-object-id="6" source-name="output" destination-object-id="7" destination-name="input"/>
    <connection id="16" source-object-id="7" source-name="output" destination-object-id="8" destination-name="input"/>
  </flow-connections>
</graph>)";

struct Handled
{
    std::vector<control::ControlCommand> commands;

    // Static, so it can be passed as a plain function pointer; user must point to a Handled,
    // because the cast is unchecked. Storing a copy keeps earlier records unchanged when a
    // prototype is stamped again.
    static void record (const control::ControlCommand& command, void* user)
    {
        static_cast<Handled*> (user)->commands.push_back (command);
    }
};

// Commands built here differ only in id, so an equality check tells which mapping entry a command
// came from.
control::ControlCommand commandFor (uint32_t id)
{
    return control::ControlCommand (
        control::ControlAddress (control::ControlAddress::controlTag, 2, 1, 0, id),
        control::ControlAction (control::ControlAction::Types::trigger));
}

MidiEvent note (int number, int velocity)
{
    // The cast selects JUCE's 0 to 127 velocity overload instead of the float one, which expects 0
    // to 1.
    return MidiEvent (MidiMessage::noteOn (1, number, juce::uint8 (velocity)), MidiEvent::Plain);
}

// Position matters: the first event and the first command belong to index 0, the second to index
// 1, and so on.
control::EventMapping mappingOf (const std::vector<MidiEvent>& events, const std::vector<uint32_t>& ids)
{
    control::EventMapping mapping;
    for (const auto& event : events)
        mapping.addEvent (control::EventPtr (event.clone()));
    for (auto id : ids)
        mapping.addCommand (commandFor (id));
    return mapping;
}

struct CircuitRig
{
    midi_testing::MidiPlugin plugin;
    TestMidiPreset preset;
    mapping::PresetParameters parameters;
    // Held by pointer because it can only be built in the constructor body, once the parameters
    // have their preset.
    std::unique_ptr<midi::MidiPresetCircuit> circuit;
    Handled handled;

    explicit CircuitRig (const control::EventMapping& mapping, const char* document = twoEventDocument)
        : preset ("Two", 7, document, {})
    {
        // The parameters get the address of a member; preset is declared before parameters and
        // circuit, so it is destroyed after both.
        parameters.setPreset (&preset);
        circuit = std::make_unique<midi::MidiPresetCircuit> (parameters);
        circuit->bind (mapping);
        // Installed last, so the record holds only what is delivered from here on.
        circuit->setCommandHandler (&Handled::record, &handled);
    }

    // Members are destroyed in reverse order, so handled goes before circuit. Clearing the handler
    // first keeps the circuit from holding a pointer to a dead record.
    ~CircuitRig() { circuit->clearCommandHandler(); }
};

TEST (MidiPresetCircuit, BindsEventsAndCommandsToTheNumberedObjects)
{
    CircuitRig rig (mappingOf ({note (60, 1), note (61, 1)}, {10, 11}));
    auto& circuit = *rig.circuit;
    ASSERT_NE (circuit.getGraph(), nullptr);

    EXPECT_EQ (circuit.getEventPrototype (0).getMessage().getNoteNumber(), 60);
    EXPECT_EQ (circuit.getEventPrototype (1).getMessage().getNoteNumber(), 61);
    EXPECT_EQ (circuit.getPrototypeCommand (0), commandFor (10));
    EXPECT_EQ (circuit.getPrototypeCommand (1), commandFor (11));
    ASSERT_NE (circuit.getCommandSink(), nullptr);
    // Both actions feed one sink, whose prototype ends up as id 11 rather than 10.
    EXPECT_EQ (circuit.getCommandSink()->getPrototype(), commandFor (11)) << "the last command";
    EXPECT_EQ (circuit.getEventSource (0), circuit.getEventSource (0));
    // The document stops at event-1 and action-1, so index 2 yields null instead of an error.
    EXPECT_EQ (circuit.getEventSource (2), nullptr);
    EXPECT_EQ (circuit.getActionTrigger (2), nullptr);
    EXPECT_TRUE (rig.handled.commands.empty()) << "binding sends nothing to the handler";
}

TEST (MidiPresetCircuit, ProcessStampsTheFirstActionAndDeliversBeforeReturning)
{
    CircuitRig rig (mappingOf ({note (60, 1), note (61, 1)}, {10, 11}));
    const auto pressed = note (60, 100);

    rig.circuit->process (pressed, 0);
    ASSERT_EQ (rig.handled.commands.size(), 1u);
    EXPECT_EQ (rig.handled.commands[0].getAddress(), commandFor (10).getAddress());
    EXPECT_EQ (rig.handled.commands[0].getAction().getSource(), pressed.getKey());
    EXPECT_EQ (rig.handled.commands[0].getFlag(), 0);
    // The stamp is written into the bound prototype too, not just into the command sent.
    EXPECT_EQ (rig.circuit->getPrototypeCommand (0).getAction().getSource(), pressed.getKey());

    // A release on channel 2 still passes, although the bound note is on channel 1: the index
    // chooses the source. Its key replaces the one stamped by the press.
    const auto released = MidiEvent (MidiMessage::noteOff (2, 60), MidiEvent::Plain);
    rig.circuit->process (released, 0);
    ASSERT_EQ (rig.handled.commands.size(), 2u);
    EXPECT_EQ (rig.handled.commands[1].getAction().getSource(), released.getKey());

    rig.circuit->process (note (61, 5), 1);
    ASSERT_EQ (rig.handled.commands.size(), 3u);
    EXPECT_EQ (rig.handled.commands[2].getAddress(), commandFor (11).getAddress());
    EXPECT_EQ (rig.circuit->getPrototypeCommand (1).getAction().getSource(),
               commandFor (11).getAction().getSource())
        << "only the first action is stamped";
    EXPECT_EQ (rig.handled.commands[2].getFlag(), commandFor (11).getFlag());
}

TEST (MidiPresetCircuit, MissingObjectsAndExtraEventsOrCommandsAreSkipped)
{
    const char* const sinkOnly = R"(<graph plugin="mapped" name="sink only">
      <objects><object id="1" name="command" classname="CommandSink"/></objects>
    </graph>)";
    // With only a sink in the graph, lookups give null or default values, and process at index 0
    // delivers nothing.
    CircuitRig bare (mappingOf ({note (1, 1), note (2, 2), note (3, 3)}, {1, 2, 3}), sinkOnly);
    EXPECT_EQ (bare.circuit->getEventSource (0), nullptr);
    EXPECT_EQ (bare.circuit->getPrototypeCommand (0), control::ControlCommand());
    EXPECT_FALSE (bare.circuit->getEventPrototype (0).getMessage().isNoteOnOrOff());
    bare.circuit->process (note (1, 100), 0);
    EXPECT_TRUE (bare.handled.commands.empty());

    CircuitRig extra (mappingOf ({note (60, 1), note (61, 1), note (62, 1)}, {10, 11, 12}));
    extra.circuit->process (note (60, 100), 0);
    // Index 2 has a mapping entry but no event-2 object, so the count stays at the one command
    // from index 0.
    extra.circuit->process (note (62, 100), 2);
    EXPECT_EQ (extra.handled.commands.size(), 1u) << "the third event has no object";
    EXPECT_EQ (extra.circuit->getPrototypeCommand (2), control::ControlCommand());
}

} // namespace midi_preset_circuit_test
