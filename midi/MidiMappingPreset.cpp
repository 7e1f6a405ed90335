/*
 * Keeps the default of the Auto MIDI OUT option and the editor that shows it. The editor is made
 * on first request, so a default set earlier is only stored and reaches it then. Values flow from
 * the default into the editor on each refresh, and from the editor into the parameters through
 * storeAutoMidiOut.
 */
#include "midi/MidiMappingPreset.h"

namespace midi
{

MidiMappingPreset::MidiMappingPreset (const juce::String& presetName, const lube::Id& presetId,
                                      const juce::String& presetDocument)
    : MappingPreset (presetName, presetId, presetDocument)
{
}

MidiMappingPreset::~MidiMappingPreset() = default;

void MidiMappingPreset::setAutoMidiOut (bool available, bool initialState)
{
    autoMidiOutAvailable = available;
    autoMidiOutDefault = initialState;
    refreshAutoMidiOut();
}

mapping::MappingOptionEditor* MidiMappingPreset::getExtraOptionEditor()
{
    if (autoMidiOutEditor == nullptr)
        autoMidiOutEditor = std::make_unique<mapping::LogicOptionEditor> ("Auto MIDI OUT", autoMidiOutKey);
    // Loads the default again, replacing a choice made in the editor and not stored yet.
    refreshAutoMidiOut();
    return autoMidiOutEditor.get();
}

void MidiMappingPreset::refreshAutoMidiOut()
{
    if (autoMidiOutEditor == nullptr || !hasExtraOptionEditor())
        return;

    const mapping::ObjectParameters values{{autoMidiOutKey, autoMidiOutDefault ? "on" : "off"}};
    autoMidiOutEditor->loadValues (values);
}

void MidiMappingPreset::storeAutoMidiOut (mapping::PresetParameters& parameters)
{
    if (autoMidiOutEditor == nullptr || !hasExtraOptionEditor())
        return;

    mapping::ObjectParameters values;
    autoMidiOutEditor->saveValues (values);
    // Any text but "on" counts as off; without the key the parameters stay as they are.
    if (const auto found = values.find (autoMidiOutKey); found != values.end())
        parameters.setAutoMirror (found->second == "on");
}

} // namespace midi
