/*
 * Connects the MIDI mapping code to the program at start-up and takes it apart at shut-down.
 * Registration installs the hooks and the circuits' plug-in first, then walks one ordered list of
 * factories, where the running count becomes each preset's id. The teardown undoes this through
 * the same function pointers and the same static set-up object, so both functions must keep naming
 * identical ones.
 */
#include "midi/MappingPresetRegistration.h"
#include "midi/MidiButtonPresets.h"
#include "midi/MidiChipClasses.h"
#include "midi/MidiFaderKnobPresets.h"
#include "midi/MidiIOSelector.h"
#include "midi/MidiIncrementPresets.h"
#include "midi/MidiJogPresets.h"
#include "midi/MidiPresetRegistry.h"
#include "midi/MidiLearningSetup.h"
#include "midi/MidiSetup.h"
#include "midi/MidiTriggerPresets.h"
#include "midi/MidiWheelPresets.h"
#include "mididevices/MidiInputs.h"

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

    // Nothing is built here: the returned function creates the preset only when it is called with
    // an id, so the registration loop alone decides the numbering. The new object comes back as a
    // raw pointer for the caller to hand on.
    template <typename Preset> MakePreset make()
    {
        return [] (const lube::Id& id) { return new Preset (id); };
    }

    /** The MIDI presets in id order; an empty entry holds the id of a preset this build lacks. */
    std::vector<MakePreset> midiPresetsInOrder()
    {
        using namespace midi;
        const MakePreset none;
        // Position in this list determines the id; the numbers at the right are only notes.
        // Inserting or removing an entry in the middle would shift every later id, so a preset
        // that is dropped needs an empty entry in its place.
        return {
            make<TriggerPreset>(),                            // 1
            make<TriggerButtonPreset>(),                      // 2
            make<HolderButtonPreset>(),                       // 3
            make<TogglerButtonPreset>(),                      // 4
            make<IncDecPreset>(),                             // 5
            make<DirectNormalButtonPreset>(),                 // 6
            make<IncButtonPreset>(),                          // 7
            make<DecButtonPreset>(),                          // 8
            make<DirectIntegerButtonPreset>(),                // 9
            make<DirectFaderKnobPreset>(),                    // 10
            make<TriggerFaderKnobPreset>(),                   // 11
            make<LogicFaderKnobPreset>(),                     // 12
            make<TickJogPreset>(),                            // 13
            make<Tick2EventsJogPreset>(),                     // 14
            make<PositionJogPreset>(),                        // 15
            make<TouchTickJogPreset>(),                       // 16
            make<TouchTick2EventsJogPreset>(),                // 17
            make<TouchTickWithAlternateEventJogPreset>(),     // 18
            make<TouchPositionJogPreset>(),                   // 19
            make<IncDecFaderKnobPreset>(),                    // 20
            make<HolderFaderKnobPreset>(),                    // 21
            make<TogglerFaderKnobPreset>(),                   // 22
            make<TriggerNotePreset>(),                        // 23
            make<PitchWheelPreset>(),                         // 24
            make<PolarIncDecButtonPreset>(),                  // 25
            make<PolarWheelPreset>(),                         // 34
            make<IncDecIntegerTriggerPreset>(),               // 35
            make<DirectIntegerTriggerPreset>(),               // 36
            make<IncDecIntegerFaderKnobPreset>(),             // 37
            make<IncNormalTriggerPreset>(),                   // 38
            make<DecNormalTriggerPreset>(),                   // 39
            make<PolarIncDecTriggerPreset>(),                 // 40
            make<RelativeIntegerFaderKnobPreset>(),           // 41
            make<NormalAsLogicIncDecPreset>(),                // 42
            make<NormalAsLogicDirectIntegerButtonPreset>(),   // 43
            make<IntegerMapFaderKnobPreset>(),                // 44
            make<IncDecModifierPreset>(),                     // 45
            make<DirectModifierButtonPreset>(),               // 46
            make<ModifierHolderButtonPreset>(),               // 47
            make<ModifierTogglerButtonPreset>(),              // 48
            make<NormalAsLogicIncDecModifierPreset>(),        // 49
            make<NormalAsLogicDirectModifierButtonPreset>(),  // 50
            make<NormalAsLogicModifierHolderButtonPreset>(),  // 51
            make<NormalAsLogicModifierTogglerButtonPreset>(), // 52
        };
    }

    /** What controller learning sees of the MIDI set-up, for the whole run. */
    midi::MidiLearningSetup& learningSetup()
    {
        // Built on the first call and kept at one address until the program exits, which lets
        // shut-down recognise this object by comparing pointers.
        static midi::MidiLearningSetup setup;
        return setup;
    }

    /** The ids the keyboard registry gives its eight presets, between the MIDI ones. */
    constexpr uint64_t lastIdBeforeKeyboard = 25;
    // Ids 26 to 33 are left free for them, so the next MIDI preset gets 25 + 8 + 1 = 34.
    constexpr uint64_t keyboardPresetCount = 8;
} // namespace

void registerMappingPresets()
{
    // Before any session exists: its controller learning reads the hook once.
    torvane_engine::LearningMidiSetup::setInstance (&learningSetup());
    // The provider is identified by this function's address, and shut-down passes the same one to
    // remove it.
    mapped::Plugin::addChipClassProvider (&midi::registerMidiChipClasses);
    mapped::MidiIOSelector::setContentFactory (&midi::MidiIOSelector::makeContent);
    const auto folder =
        juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
    // The plug-in is looked up by the full path of the directory that contains the running
    // executable, not by the current working directory.
    mapping::PresetCircuit::setPlugin (
        mapped::PluginHolder::getInstance()->getPlugin (folder.getFullPathName()));

    auto& registry = midi::MidiPresetRegistry::getInstance();
    uint64_t id = 0;
    for (const auto& makePreset : midiPresetsInOrder())
    {
        // Counting before use makes the first id 1, and an empty entry still uses up its number.
        ++id;
        // An empty std::function tests false here; calling it would throw std::bad_function_call.
        if (makePreset)
            registry.add (makePreset (lube::Id (id)));
        // This test stands outside the one above, so the jump would happen even if entry 25 were
        // empty.
        if (id == lastIdBeforeKeyboard)
        {
            // Called for its side effect of creating the registry at this point in the sequence;
            // the returned instance is not needed.
            control::KeyboardPresetRegistry::getInstance();
            // The count goes from 25 to 33, and the increment at the top of the next pass gives
            // PolarWheelPreset id 34.
            id += keyboardPresetCount;
        }
    }
}

void deleteMappingSingletons()
{
    // The mappings are cleared while both preset registries still exist. There may be no centre at
    // all, in which case nothing needs clearing.
    if (auto* centre = control::ControlCenter::getInstance())
        centre->clearControllerMappings();
    midi::MidiPresetRegistry::deleteInstance();
    control::KeyboardPresetRegistry::deleteInstance();
    // The hook is cleared only while it still points to this set-up, so an instance installed
    // later by other code stays in place.
    if (torvane_engine::LearningMidiSetup::getInstance() == &learningSetup())
        torvane_engine::LearningMidiSetup::setInstance (nullptr);
    midi::MidiSetup::deleteInstance();
    midi::MidiInputs::deleteInstance();
    // The circuits let go of the plug-in before the holder deletes it; the reverse order would
    // leave them with a dangling pointer for a moment.
    mapping::PresetCircuit::setPlugin (nullptr);
    mapped::PluginHolder::deleteInstance();
    mapped::Plugin::removeChipClassProvider (&midi::registerMidiChipClasses);
    mapped::MidiIOSelector::setContentFactory (nullptr);
}

} // namespace torvane_engine
