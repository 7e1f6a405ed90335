#include "midi/MappingPresetRegistration.h"
#include "midi/MidiButtonPresets.h"
#include "midi/MidiChipClasses.h"
#include "midi/MidiFaderKnobPresets.h"
#include "midi/MidiPresetRegistry.h"
#include "midi/MidiTriggerPresets.h"
#include "midi/MidiWheelPresets.h"
#include "midi/io/MidiInputs.h"

#include "control/ControlCenter.h"
#include "mapping/keyboard/KeyboardPresetRegistry.h"
#include "mapping/mapped/Plugin.h"
#include "mapping/mapped/PluginHolder.h"
#include "mapping/presets/PresetCircuit.h"

#include <functional>

namespace torvane_engine
{

namespace
{
    using MakePreset = std::function<midi::MidiMappingPreset*(const lube::Id&)>;

    template <typename Preset> MakePreset make()
    {
        return [] (const lube::Id& id) { return new Preset (id); };
    }

    /** The MIDI presets in id order; an empty entry holds the id of a preset this build lacks. */
    std::vector<MakePreset> midiPresetsInOrder()
    {
        using namespace midi;
        const MakePreset none;
        return {
            make<TriggerPreset>(),                            // 1
            make<TriggerButtonPreset>(),                      // 2
            make<HolderButtonPreset>(),                       // 3
            make<TogglerButtonPreset>(),                      // 4
            none,                                             // 5 "Inc.-Dec. Button"
            make<DirectNormalButtonPreset>(),                 // 6
            none,                                             // 7 "Normal Inc. Button"
            none,                                             // 8 "Normal Dec. Button"
            make<DirectIntegerButtonPreset>(),                // 9
            make<DirectFaderKnobPreset>(),                    // 10
            make<TriggerFaderKnobPreset>(),                   // 11
            make<LogicFaderKnobPreset>(),                     // 12
            none,                                             // 13 "Basic"
            none,                                             // 14 "Bidirectional"
            none,                                             // 15 "Position"
            none,                                             // 16 "Touch"
            none,                                             // 17 "Bidirectional Touch"
            none,                                             // 18 "Touch Alt."
            none,                                             // 19 "Touch Position"
            make<IncDecFaderKnobPreset>(),                    // 20
            make<HolderFaderKnobPreset>(),                    // 21
            make<TogglerFaderKnobPreset>(),                   // 22
            make<TriggerNotePreset>(),                        // 23
            make<PitchWheelPreset>(),                         // 24
            none,                                             // 25 "Polar Inc.-Dec. Button"
            make<PolarWheelPreset>(),                         // 34
            none,                                             // 35 "Inc.-Dec. Integer Trigger"
            none,                                             // 36 "Direct Integer Trigger"
            make<IncDecIntegerFaderKnobPreset>(),             // 37
            none,                                             // 38 "Normal Inc. Trigger"
            none,                                             // 39 "Normal Dec. Trigger"
            none,                                             // 40 "Polar Inc.-Dec. Trigger"
            make<RelativeIntegerFaderKnobPreset>(),           // 41
            none,                                             // 42 "Inc.-Dec. Button (as Note)"
            make<NormalAsLogicDirectIntegerButtonPreset>(),   // 43
            make<IntegerMapFaderKnobPreset>(),                // 44
            none,                                             // 45 "Inc.-Dec. Modifier Button"
            make<DirectModifierButtonPreset>(),               // 46
            make<ModifierHolderButtonPreset>(),               // 47
            make<ModifierTogglerButtonPreset>(),              // 48
            none,                                             // 49 "Inc.-Dec. Modifier Button (as Note)"
            make<NormalAsLogicDirectModifierButtonPreset>(),  // 50
            make<NormalAsLogicModifierHolderButtonPreset>(),  // 51
            make<NormalAsLogicModifierTogglerButtonPreset>(), // 52
        };
    }

    /** The ids the keyboard registry gives its eight presets, between the MIDI ones. */
    constexpr uint64_t lastIdBeforeKeyboard = 25;
    constexpr uint64_t keyboardPresetCount = 8;
} // namespace

void registerMappingPresets()
{
    mapped::Plugin::addChipClassProvider (&midi::registerMidiChipClasses);
    const auto folder =
        juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
    mapping::PresetCircuit::setPlugin (
        mapped::PluginHolder::getInstance()->getPlugin (folder.getFullPathName()));

    auto& registry = midi::MidiPresetRegistry::getInstance();
    uint64_t id = 0;
    for (const auto& makePreset : midiPresetsInOrder())
    {
        ++id;
        if (makePreset)
            registry.add (makePreset (lube::Id (id)));
        if (id == lastIdBeforeKeyboard)
        {
            control::KeyboardPresetRegistry::getInstance();
            id += keyboardPresetCount;
        }
    }
}

void deleteMappingSingletons()
{
    if (auto* centre = control::ControlCenter::getInstance())
        centre->clearControllerMappings();
    midi::MidiPresetRegistry::deleteInstance();
    control::KeyboardPresetRegistry::deleteInstance();
    midi::MidiInputs::deleteInstance();
    mapping::PresetCircuit::setPlugin (nullptr);
    mapped::PluginHolder::deleteInstance();
    mapped::Plugin::removeChipClassProvider (&midi::registerMidiChipClasses);
}

} // namespace torvane_engine
