#pragma once

#include "mapping/presets/LogicOptionEditors.h"
#include "mapping/presets/MappingPreset.h"
#include "mapping/presets/PresetParameters.h"

#include <memory>

namespace midi
{

/** The base of every MIDI mapping preset: a mapping preset with the "Auto MIDI OUT" option, which the
    presets whose target can report its state back offer as their extra option editor. Message thread,
    except the identity getters. */
class MidiMappingPreset : public mapping::MappingPreset
{
public:
    /** The key the Auto MIDI OUT editor saves and loads. */
    static constexpr const char* autoMidiOutKey = "AutoMirrorMidiOut";

    /** A preset of the name, id and circuit document, Auto MIDI OUT not available. Message thread. */
    MidiMappingPreset (const juce::String& name, const lube::Id& id, const juce::String& document);

    /** Deletes the Auto MIDI OUT editor. Message thread. */
    ~MidiMappingPreset() override;

    /** Stores whether the option is available and its initial state, then refreshes the editor when it
        exists. Message thread. */
    void setAutoMidiOut (bool available, bool initialState);

    /** Whether the list model found that the mapping's target sends its state back. */
    bool isAutoMidiOutAvailable() const noexcept { return autoMidiOutAvailable; }

    /** The initial state of the option. */
    bool getAutoMidiOutDefault() const noexcept { return autoMidiOutDefault; }

    /** The "Auto MIDI OUT" editor, made on the first call and kept by the preset, refreshed on every call.
        Message thread. */
    mapping::MappingOptionEditor* getExtraOptionEditor() override;

    /** Copies the editor's state into the parameters' auto-mirror flags when the editor exists and is
        offered; otherwise leaves them. Message thread. */
    void storeAutoMidiOut (mapping::PresetParameters& parameters);

private:
    bool autoMidiOutAvailable = false;
    bool autoMidiOutDefault = false;
    std::unique_ptr<mapping::LogicOptionEditor> autoMidiOutEditor;

    void refreshAutoMidiOut();

    JUCE_LEAK_DETECTOR (MidiMappingPreset)
};

} // namespace midi
