/*
 * Checks the button presets from their option editors through to the actions their circuits hand
 * on. ButtonRig follows the path the tests share: a preset gets its editors, the option values are
 * loaded and saved into parameters, and a circuit built from those parameters is bound to one
 * command and fed events. Separate tests cover building the documents, the actions for sequences
 * of events, saving and loading the options, and the fixed properties of each preset. The circuits
 * need the MIDI plug-in fixture to be alive while they exist.
 */
#include "midi/MidiButtonPresets.h"
#include "midi/MidiPresetCircuit.h"
#include "midi/tests/support/MidiPresetFixtures.h"

#include "control/EventPtr.h"
#include "mapping/mapped/CircuitDocumentCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace midi_button_presets_test
{

using juce::MidiMessage;
using midi::MidiEvent;

// Velocity 0 is allowed on purpose: in MIDI such a note-on means a release, and the tables use on
// (0) for that case.
MidiEvent on (int velocity = 100)
{
    return MidiEvent (MidiMessage::noteOn (1, 36, juce::uint8 (velocity)), MidiEvent::Plain);
}

MidiEvent off()
{
    return MidiEvent (MidiMessage::noteOff (1, 36), MidiEvent::Plain);
}

MidiEvent cc (int value)
{
    return MidiEvent (MidiMessage::controllerEvent (1, 20, value), MidiEvent::Plain);
}

MidiEvent wheel (int position)
{
    return MidiEvent (MidiMessage::pitchWheel (1, position), MidiEvent::Plain);
}

// Collects the actions as text. The handler is a plain function pointer, so the object to write to
// travels through the user pointer, which must be a Handled.
struct Handled
{
    juce::StringArray actions;
    static void record (const control::ControlCommand& command, void* user)
    {
        static_cast<Handled*> (user)->actions.add (command.getAction().toString());
    }
};

using PresetMaker = std::function<midi::MidiMappingPreset*()>;

/** The preset with its editors made and the options loaded (index to values), its parameters saved and a
    circuit of them bound to one command; run feeds events and answers the actions handed on. */
struct ButtonRig
{
    // Declared first so that it is destroyed last, after the preset and the circuit.
    midi_testing::MidiPlugin plugin;
    core::Ref<midi::MidiMappingPreset> preset;
    mapping::PresetParameters parameters;
    std::unique_ptr<midi::MidiPresetCircuit> circuit;
    // The circuit keeps a raw pointer to this member through its handler. As the last member it is
    // destroyed first, which is why the destructor body unhooks the handler and drops the circuit
    // beforehand.
    Handled handled;

    ButtonRig (const PresetMaker& make, const std::map<int, mapping::ObjectParameters>& options)
        : preset (make())
    {
        // The editors must exist before values are loaded, because the loop below looks them up
        // without creating them. Options not named in the map keep their defaults.
        for (int i = 0; i < preset->getOptionCount(); ++i)
            preset->getOrCreateOptionEditor (i);
        for (const auto& [index, values] : options)
            preset->getOptionEditor (index)->loadValues (values);
        // The parameters need both the preset and its saved values before the circuit is built
        // from them.
        parameters.setPreset (preset.get());
        preset->saveParameters (parameters);

        circuit = std::make_unique<midi::MidiPresetCircuit> (parameters);
        control::EventMapping mapping;
        // The mapping is bound with a note event in each case, including those that later feed
        // controller or wheel events.
        mapping.addEvent (control::EventPtr (on().clone()));
        mapping.addCommand (control::ControlCommand (
            control::ControlAddress (control::ControlAddress::controlTag, 1, 1, 0, 112)));
        circuit->bind (mapping);
        circuit->setCommandHandler (&Handled::record, &handled);
    }

    ~ButtonRig()
    {
        // The order matters: first the circuit loses its pointer to handled, then the circuit
        // goes, then the editors are cleared while the preset is still held.
        circuit->clearCommandHandler();
        circuit.reset();
        preset->clearOptionEditors();
    }

    // Answers only what this one event caused, because the list is emptied first. The circuit
    // itself keeps its state, so a press can depend on the step before it.
    juce::StringArray run (const MidiEvent& event)
    {
        handled.actions.clear();
        circuit->process (event, 0);
        return handled.actions;
    }
};

// Makes a factory rather than a preset, so that each table row can build a fresh one. The raw
// pointer is put into a core::Ref by the caller. Id 1 serves them all, as these tests never look a
// preset up by id.
template <typename Preset> PresetMaker maker()
{
    return [] { return new Preset (lube::Id (1)); };
}

// Builds each circuit with no option values saved, so the documents have to be complete on their
// own.
TEST (MidiButtonPresets, EveryDocumentBuildsWhole)
{
    midi_testing::MidiPlugin plugin;
    for (const auto& make :
         {maker<midi::DirectNormalButtonPreset>(), maker<midi::DirectIntegerButtonPreset>(),
          maker<midi::DirectModifierButtonPreset>(), maker<midi::ModifierTogglerButtonPreset>(),
          maker<midi::ModifierHolderButtonPreset>(), maker<midi::HolderButtonPreset>()})
    {
        core::Ref<midi::MidiMappingPreset> preset (make());
        SCOPED_TRACE (preset->getName());
        mapping::PresetParameters parameters;
        parameters.setPreset (preset.get());
        midi::MidiPresetCircuit circuit (parameters);
        // Fatal, unlike the checks after it: without a graph the parts below have nothing to come
        // from.
        ASSERT_NE (circuit.getGraph(), nullptr);
        EXPECT_NE (circuit.getEventSource (0), nullptr);
        EXPECT_NE (circuit.getActionTrigger (0), nullptr);
        EXPECT_NE (circuit.getCommandSink(), nullptr);
        EXPECT_EQ (mapped::checkCircuitDocument (preset->getDocument(), preset->getName()),
                   juce::StringArray());
    }
}

TEST (MidiButtonPresets, TurnButtonEventsIntoTheirCommands)
{
    // One event and the actions expected from it; none means that the event must hand on nothing.
    struct Step
    {
        MidiEvent event;
        juce::StringArray actions;
    };
    struct Case
    {
        const char* name;
        PresetMaker make;
        std::map<int, mapping::ObjectParameters> options;
        std::vector<Step> steps;
    };
    const juce::StringArray none;
    // A few rules show in the rows. Direct Integer Button ignores a second press with no release
    // between, while Holder Button sends SetLogic(true) again. In the "as Note" forms controller
    // value 0 and wheel position 0 release, and even a value of 1 presses. Inverting swaps the two
    // edges, so holder 4 inverted sets modifier 4 on release and 0 on the next press.
    const Case cases[] = {
        {"direct normal 50",
         maker<midi::DirectNormalButtonPreset>(),
         {{0, {{"normal", "0.5"}}}},
         {{on(), {"SetNormal(.[0.5])"}}, {off(), none}, {on (0), none}, {on(), {"SetNormal(.[0.5])"}}}},
        {"direct integer -3",
         maker<midi::DirectIntegerButtonPreset>(),
         {{0, {{"integer", "-3"}}}},
         {{on(), {"SetInteger(-3)"}}, {on(), none}, {off(), none}, {on(), {"SetInteger(-3)"}}}},
        {"direct integer as note",
         maker<midi::NormalAsLogicDirectIntegerButtonPreset>(),
         {{0, {{"integer", "5"}}}},
         {{cc (127), {"SetInteger(5)"}}, {cc (0), none}, {cc (1), {"SetInteger(5)"}}}},
        {"as note on a wheel",
         maker<midi::NormalAsLogicDirectIntegerButtonPreset>(),
         {},
         {{wheel (8192), {"SetInteger(1)"}}, {wheel (0), none}, {wheel (1), {"SetInteger(1)"}}}},
        {"direct integer ignores controllers",
         maker<midi::DirectIntegerButtonPreset>(),
         {},
         {{cc (127), none}, {cc (0), none}}},
        {"direct modifier 0",
         maker<midi::DirectModifierButtonPreset>(),
         {{0, {{"modifier", "0"}}}},
         {{on(), {"SetModifier(0)"}}}},
        {"toggler 3",
         maker<midi::ModifierTogglerButtonPreset>(),
         {{0, {{"modifier", "3"}}}},
         {{on(), {"ToggleModifier(3)"}}, {off(), none}, {on(), {"ToggleModifier(3)"}}}},
        {"toggler 3 inverted",
         maker<midi::ModifierTogglerButtonPreset>(),
         {{0, {{"modifier", "3"}}}, {1, {{"on", "on"}}}},
         {{on(), none}, {off(), {"ToggleModifier(3)"}}}},
        {"holder 4",
         maker<midi::ModifierHolderButtonPreset>(),
         {{0, {{"incoming", "4"}}}},
         {{on(), {"SetModifier(4)"}}, {on(), none}, {off(), {"SetModifier(0)"}}}},
        {"holder 4 inverted",
         maker<midi::ModifierHolderButtonPreset>(),
         {{0, {{"incoming", "4"}}}, {1, {{"on", "on"}}}},
         {{on(), none}, {off(), {"SetModifier(4)"}}, {on(), {"SetModifier(0)"}}}},
        {"modifier holder as note",
         maker<midi::NormalAsLogicModifierHolderButtonPreset>(),
         {{0, {{"incoming", "2"}}}},
         {{cc (64), {"SetModifier(2)"}}, {cc (0), {"SetModifier(0)"}}}},
        {"holder button",
         maker<midi::HolderButtonPreset>(),
         {},
         {{on(), {"SetLogic(true)"}},
          {off(), {"SetLogic(false)"}},
          {on(), {"SetLogic(true)"}},
          {on(), {"SetLogic(true)"}}}},
        {"holder button inverted",
         maker<midi::HolderButtonPreset>(),
         {{0, {{"on", "on"}}}},
         {{on(), {"SetLogic(false)"}}, {off(), {"SetLogic(true)"}}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new rig for each case keeps the pressed state of one row out of the next; within a row
        // the steps share it.
        ButtonRig rig (c.make, c.options);
        // The lists are joined to one string, so a failure prints readable text and an empty list
        // compares as an empty string.
        for (size_t i = 0; i < c.steps.size(); ++i)
            EXPECT_EQ (rig.run (c.steps[i].event).joinIntoString ("|"),
                       c.steps[i].actions.joinIntoString ("|"))
                << "step " << i;
    }
}

// Covers both directions: editor values to saved parameters, and saved parameters back into new
// editors.
TEST (MidiButtonPresets, SaveWhatTheirEditorsShowAndLoadItBack)
{
    struct Case
    {
        PresetMaker make;
        std::map<int, mapping::ObjectParameters> options;
        // Object name to its values. The names are those of objects in the preset's circuit, such
        // as "action-0" or "invert", and the whole map is compared, so an extra entry fails too.
        mapping::ObjectParameterMap saved;
    };
    // Rows with no options pin the defaults, such as 0.01 for the normal button and 1 for the
    // integer button. interpretCCasNote is saved without having an option of its own: "on" for the
    // "as Note" forms and "off" for their plain partners. Direct Normal Button and Holder Button
    // save no such entry.
    const Case cases[] = {
        {maker<midi::DirectNormalButtonPreset>(), {}, {{"action-0", {{"normal", "0.01"}}}}},
        {maker<midi::DirectNormalButtonPreset>(),
         {{0, {{"normal", "0.5"}}}},
         {{"action-0", {{"normal", "0.5"}}}}},
        {maker<midi::DirectIntegerButtonPreset>(),
         {},
         {{"action-0", {{"integer", "1"}}}, {"dispatch", {{"interpretCCasNote", "off"}}}}},
        {maker<midi::NormalAsLogicDirectIntegerButtonPreset>(),
         {{0, {{"integer", "-100"}}}},
         {{"action-0", {{"integer", "-100"}}}, {"dispatch", {{"interpretCCasNote", "on"}}}}},
        {maker<midi::DirectModifierButtonPreset>(),
         {{0, {{"modifier", "0"}}}},
         {{"action-0", {{"modifier", "0"}}}, {"dispatch", {{"interpretCCasNote", "off"}}}}},
        {maker<midi::NormalAsLogicDirectModifierButtonPreset>(),
         {{0, {{"modifier", "7"}}}},
         {{"action-0", {{"modifier", "7"}}}, {"dispatch", {{"interpretCCasNote", "on"}}}}},
        {maker<midi::ModifierTogglerButtonPreset>(),
         {{0, {{"modifier", "6"}}}, {1, {{"on", "on"}}}},
         {{"action-0", {{"modifier", "6"}}},
          {"invert", {{"on", "on"}}},
          {"dispatch", {{"interpretCCasNote", "off"}}}}},
        {maker<midi::NormalAsLogicModifierTogglerButtonPreset>(),
         {},
         {{"action-0", {{"modifier", "1"}}},
          {"invert", {{"on", "off"}}},
          {"dispatch", {{"interpretCCasNote", "on"}}}}},
        {maker<midi::ModifierHolderButtonPreset>(),
         {{0, {{"incoming", "4"}}}, {1, {{"on", "on"}}}},
         {{"modifier-value", {{"incoming", "4"}}},
          {"invert", {{"on", "on"}}},
          {"dispatch", {{"interpretCCasNote", "off"}}}}},
        {maker<midi::NormalAsLogicModifierHolderButtonPreset>(),
         {{0, {{"incoming", "3"}}}},
         {{"modifier-value", {{"incoming", "3"}}},
          {"invert", {{"on", "off"}}},
          {"dispatch", {{"interpretCCasNote", "on"}}}}},
        {maker<midi::HolderButtonPreset>(), {{0, {{"on", "on"}}}}, {{"invert", {{"on", "on"}}}}},
    };
    for (const auto& c : cases)
    {
        core::Ref<midi::MidiMappingPreset> preset (c.make());
        SCOPED_TRACE (preset->getName());
        for (int i = 0; i < preset->getOptionCount(); ++i)
            ASSERT_NE (preset->getOrCreateOptionEditor (i), nullptr);
        // Valid indices run from 0 to the count less one, so the count itself must give no editor.
        EXPECT_EQ (preset->createOptionEditor (preset->getOptionCount()), nullptr);
        for (const auto& [index, values] : c.options)
            preset->getOptionEditor (index)->loadValues (values);

        mapping::PresetParameters saved;
        preset->saveParameters (saved);
        EXPECT_EQ (saved.getObjectParameterMap(), c.saved);

        // Loading into fresh editors restores every option.
        preset->clearOptionEditors();
        for (int i = 0; i < preset->getOptionCount(); ++i)
            preset->getOrCreateOptionEditor (i);
        preset->loadParameters (saved);
        mapping::PresetParameters again;
        preset->saveParameters (again);
        EXPECT_EQ (again.getObjectParameterMap(), c.saved);
        // The editors go while the preset that made them is still held.
        preset->clearOptionEditors();
    }
}

TEST (MidiButtonPresets, HaveTheirNamesKindsAndAutoMidiOut)
{
    struct Case
    {
        PresetMaker make;
        const char* name;
        int input;
        int action;
        int options;
    };
    // The input kind is 2 for the "as Note" forms and 1 for the others. The action kind goes with
    // the command: 3 for SetNormal, 1 for SetInteger, 5 for the modifier commands and 2 for
    // SetLogic. Presets with a value and an invert switch have two options; Holder Button has only
    // the switch.
    const Case cases[] = {
        {maker<midi::DirectNormalButtonPreset>(), "Direct Normal Button", 1, 3, 1},
        {maker<midi::DirectIntegerButtonPreset>(), "Direct Integer Button", 1, 1, 1},
        {maker<midi::NormalAsLogicDirectIntegerButtonPreset>(), "Direct Integer Button (as Note)", 2, 1, 1},
        {maker<midi::DirectModifierButtonPreset>(), "Direct Modifier Button", 1, 5, 1},
        {maker<midi::NormalAsLogicDirectModifierButtonPreset>(), "Direct Modifier Button (as Note)", 2, 5, 1},
        {maker<midi::ModifierTogglerButtonPreset>(), "Modifier Toggler Button", 1, 5, 2},
        {maker<midi::NormalAsLogicModifierTogglerButtonPreset>(), "Modifier Toggler Button (as Note)", 2, 5,
         2},
        {maker<midi::ModifierHolderButtonPreset>(), "Modifier Holder Button", 1, 5, 2},
        {maker<midi::NormalAsLogicModifierHolderButtonPreset>(), "Modifier Holder Button (as Note)", 2, 5, 2},
        {maker<midi::HolderButtonPreset>(), "Holder Button", 1, 2, 1},
    };
    for (const auto& c : cases)
    {
        core::Ref<midi::MidiMappingPreset> preset (c.make());
        SCOPED_TRACE (c.name);
        EXPECT_EQ (preset->getName(), c.name);
        EXPECT_EQ (preset->getInputKind(), c.input);
        EXPECT_EQ (preset->getActionKind(), c.action);
        EXPECT_EQ (preset->getOptionCount(), c.options);
        EXPECT_FALSE (preset->isEventSequence());
        // Set before the question below, which expects an extra editor from Holder Button alone
        // even though automatic MIDI output is switched on for each preset.
        preset->setAutoMidiOut (true, true);
        // The name is wrapped in a juce::String because comparing two char pointers would compare
        // addresses, not text.
        EXPECT_EQ (preset->hasExtraOptionEditor(), juce::String (c.name) == "Holder Button");
    }
}

} // namespace midi_button_presets_test
