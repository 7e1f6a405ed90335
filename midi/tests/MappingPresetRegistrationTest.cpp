/*
 * Checks that registering the mapping presets fills the MIDI and keyboard registries with the
 * expected ids and gives the preset circuits their plug-in, and that the list model then offers
 * the right presets for a target and an event. The registries and the plug-in are process-wide
 * state. Each test therefore registers first, does its checks, and then deletes the mapping
 * singletons and the MIDI registry, so that the next test starts afresh.
 */
#include "midi/MappingPresetRegistration.h"
#include "midi/MidiPresetListModel.h"
#include "midi/MidiPresetRegistry.h"
#include "midi/tests/support/MidiPresetFixtures.h"

#include "control/EventPtr.h"

#include "mapping/keyboard/KeyboardPresetRegistry.h"
#include "mapping/mapped/CircuitDocumentCheck.h"
#include "mapping/presets/PresetCircuit.h"

#include <gtest/gtest.h>

namespace mapping_preset_registration_test
{

TEST (MappingPresetRegistration, GivesEveryPresetItsIdAndTheCircuitsTheirPlugin)
{
    torvane_engine::registerMappingPresets();
    ASSERT_NE (mapping::PresetCircuit::getPlugin(), nullptr);

    auto& midiPresets = midi::MidiPresetRegistry::getInstance();
    // Zero stands for no preset seen yet, so the first id has to be 1.
    uint64_t previous = 0;
    for (int i = 0; i < midiPresets.getCount(); ++i)
    {
        const auto* preset = midiPresets.getAt (i);
        SCOPED_TRACE (preset->getName());
        const auto id = preset->getId().getValue();
        EXPECT_GT (id, previous);
        EXPECT_TRUE (id < 26 || id > 33);
        // The MIDI ids run without gaps except for 26 to 33, which belong to the keyboard presets:
        // after 25 comes 34, otherwise the next number.
        EXPECT_EQ (id, previous == 25 ? 34u : previous + 1);
        previous = id;
        // The MIDI chips were installed before the plug-in was asked for.
        EXPECT_EQ (mapped::checkCircuitDocument (preset->getDocument(), preset->getName()),
                   juce::StringArray());
    }
    // A sample of names pins presets to fixed ids, since the loop above would still pass if two
    // presets swapped places.
    for (const auto& [name, id] :
         {std::pair ("Trigger", 1), std::pair ("Toggler Button", 4), std::pair ("Direct Fader/Knob", 10),
          std::pair ("Basic", 13), std::pair ("Touch Position", 19), std::pair ("Pitch Wheel", 24),
          std::pair ("Polar Wheel", 34), std::pair ("Relative Integer Fader/Knob", 41),
          std::pair ("Modifier Toggler Button (as Note)", 52)})
    {
        ASSERT_NE (midiPresets.findByName (name), nullptr) << name;
        EXPECT_EQ (midiPresets.findByName (name)->getId(), lube::Id (uint64_t (id))) << name;
    }
    // previous now holds the last id seen, so this fixes the end of the range: 25 presets up to id
    // 25 and 19 from 34 to 52.
    EXPECT_EQ (previous, 52u);
    auto& keyboardPresets = control::KeyboardPresetRegistry::getInstance();
    ASSERT_EQ (keyboardPresets.getCount(), 8);
    EXPECT_EQ (keyboardPresets.getAt (0)->getId(), lube::Id (26));
    EXPECT_EQ (keyboardPresets.getAt (7)->getId(), lube::Id (33));

    // This empties the MIDI registry and takes the plug-in away. The registry is asked for once
    // more to check its count, so its own deletion comes last.
    torvane_engine::deleteMappingSingletons();
    EXPECT_EQ (mapping::PresetCircuit::getPlugin(), nullptr);
    EXPECT_EQ (midi::MidiPresetRegistry::getInstance().getCount(), 0);
    midi::MidiPresetRegistry::deleteInstance();
}

TEST (MappingPresetRegistration, OffersThePresetsThatSuitATargetAndAnEvent)
{
    torvane_engine::registerMappingPresets();
    midi_testing::KindCentre kinds;
    using Kind = control::ControlValue::Kind;
    const auto note =
        midi::MidiEvent (juce::MidiMessage::noteOn (1, 36, juce::uint8 (100)), midi::MidiEvent::Plain);
    const auto controller =
        midi::MidiEvent (juce::MidiMessage::controllerEvent (1, 7, 0), midi::MidiEvent::Plain);
    struct Case
    {
        int32_t kind;
        midi::MidiEvent event;
        juce::StringArray expected;
    };
    // The order of the names counts as well. A modifier target is offered the plain buttons for a
    // note but their "(as Note)" forms for a controller.
    const Case cases[] = {
        {Kind::normal, controller, {"Direct Fader/Knob", "Inc.-Dec. Normal Fader/Knob"}},
        {Kind::normal,
         note,
         {"Direct Normal Button", "Normal Inc. Button", "Normal Dec. Button", "Normal Inc. Trigger",
          "Normal Dec. Trigger"}},
        {Kind::modifier,
         note,
         {"Inc.-Dec. Modifier Button", "Direct Modifier Button", "Modifier Holder Button",
          "Modifier Toggler Button"}},
        {Kind::modifier,
         controller,
         {"Inc.-Dec. Modifier Button (as Note)", "Direct Modifier Button (as Note)",
          "Modifier Holder Button (as Note)", "Modifier Toggler Button (as Note)"}},
    };
    for (const auto& c : cases)
    {
        control::EventMapping mapping;
        mapping.addEvent (control::EventPtr (c.event.clone()));
        mapping.addCommand (control::ControlCommand (midi_testing::KindBoard::address (c.kind)));
        // The mapping supplies the target through its command; the event then narrows the list in
        // filterForEvent.
        midi::MidiPresetListModel model (kinds.centre, mapping);
        model.filterForEvent (c.event);
        juce::StringArray offered;
        // The model answers ids only, so the names come from the registry, which must still be
        // filled here.
        for (const auto& id : model.getPresetIds())
            offered.add (midi::MidiPresetRegistry::getInstance().findById (id)->getName());
        EXPECT_EQ (offered, c.expected);
    }
    torvane_engine::deleteMappingSingletons();
    midi::MidiPresetRegistry::deleteInstance();
}

} // namespace mapping_preset_registration_test
