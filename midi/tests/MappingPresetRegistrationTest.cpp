#include "midi/MappingPresetRegistration.h"
#include "midi/MidiPresetRegistry.h"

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
    uint64_t previous = 0;
    for (int i = 0; i < midiPresets.getCount(); ++i)
    {
        const auto* preset = midiPresets.getAt (i);
        SCOPED_TRACE (preset->getName());
        const auto id = preset->getId().getValue();
        EXPECT_GT (id, previous);
        EXPECT_TRUE (id < 26 || id > 33);
        previous = id;
        // The MIDI chips were installed before the plug-in was asked for.
        EXPECT_EQ (mapped::checkCircuitDocument (preset->getDocument(), preset->getName()),
                   juce::StringArray());
    }
    for (const auto& [name, id] :
         {std::pair ("Trigger", 1), std::pair ("Toggler Button", 4), std::pair ("Direct Fader/Knob", 10),
          std::pair ("Pitch Wheel", 24), std::pair ("Polar Wheel", 34),
          std::pair ("Relative Integer Fader/Knob", 41), std::pair ("Modifier Toggler Button (as Note)", 52)})
    {
        ASSERT_NE (midiPresets.findByName (name), nullptr) << name;
        EXPECT_EQ (midiPresets.findByName (name)->getId(), lube::Id (uint64_t (id))) << name;
    }
    auto& keyboardPresets = control::KeyboardPresetRegistry::getInstance();
    ASSERT_EQ (keyboardPresets.getCount(), 8);
    EXPECT_EQ (keyboardPresets.getAt (0)->getId(), lube::Id (26));
    EXPECT_EQ (keyboardPresets.getAt (7)->getId(), lube::Id (33));

    torvane_engine::deleteMappingSingletons();
    EXPECT_EQ (mapping::PresetCircuit::getPlugin(), nullptr);
    EXPECT_EQ (midi::MidiPresetRegistry::getInstance().getCount(), 0);
    midi::MidiPresetRegistry::deleteInstance();
}

} // namespace mapping_preset_registration_test
