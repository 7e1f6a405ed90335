#pragma once

#include "midi/MidiPresetRegistry.h"
#include "mididevices/MidiEvent.h"

#include "control/ControlCenter.h"
#include "control/EventMapping.h"
#include "mapping/presets/PresetListModel.h"
#include "mapping/presets/PresetParameters.h"

namespace midi
{

/** Answers the list model's ids from the MIDI preset registry. Message thread. */
class MidiPresetListAdaptor : public mapping::IdentifiablePresetListAdaptor
{
public:
    explicit MidiPresetListAdaptor (const MidiPresetRegistry& registry = MidiPresetRegistry::getInstance())
        : presets (registry)
    {
    }

    /** The registry's preset of the id, or null. */
    mapping::MappingPreset* getPreset (int32_t id) override;

private:
    const MidiPresetRegistry& presets;
};

/** The MIDI presets that fit the mapping being edited: for a single event, those whose event kind matches
    the event and whose target kind matches the target control; for an event sequence, the sequence
    presets that serve the target's control name. Message thread. */
class MidiPresetListModel : public mapping::PresetListModel
{
public:
    /** An empty list for the mapping; Auto MIDI OUT is available when its first target reports its state.
        Message thread. */
    MidiPresetListModel (const control::ControlCenter& centre, const control::EventMapping& mapping,
                         const MidiPresetRegistry& registry = MidiPresetRegistry::getInstance());

    /** Takes the mapping, lists the presets for its first event and selects the parameters' preset with
        the parameters loaded, ending with a forced notification. Message thread. */
    void setMapping (const control::EventMapping& mapping, const mapping::PresetParameters& parameters);

    /** Lists the single-event presets that fit the event and the mapping's first target. Message thread. */
    void filterForEvent (const MidiEvent& firstEvent);

    /** Lists the sequence presets that accept the name of the mapping's first target; nothing changes
        for a target without name. Message thread. */
    void filterForSequence();

    /** Selects the parameters' preset (row -1 when it is not listed), then loads the parameters into the
        selection. Message thread. */
    void selectPreset (const mapping::PresetParameters& parameters, bool forceNotification);

    /** Whether the mapping's first target has the Out direction. */
    bool isAutoMidiOutAvailable() const noexcept { return autoMidiOutAvailable; }

    /** The initial state of Auto MIDI OUT given to the listed presets. */
    bool getAutoMidiOutDefault() const noexcept { return autoMidiOutDefault; }

    /** The preset's action kind for a control value kind, or -1 for a kind no preset serves. */
    static int actionKindForValueKind (int32_t valueKind) noexcept;

    /** Whether the preset's input kind matches the message. */
    static bool inputKindMatches (int inputKind, const juce::MidiMessage& message) noexcept;

private:
    const control::ControlCenter& centre;
    const MidiPresetRegistry& registry;
    control::EventMapping mapping;
    bool autoMidiOutAvailable = false;
    bool autoMidiOutDefault = true;

    void takeMapping (const control::EventMapping& newMapping);

    JUCE_LEAK_DETECTOR (MidiPresetListModel)
};

} // namespace midi
