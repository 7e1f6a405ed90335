/*
 * Carries option values between a preset's editors and the parameter store: saving collects the
 * values of created editors into a fresh map per object, and loading hands the map of an option's
 * object back to its editor.
 */
#include "midi/MidiObjectOptionPreset.h"

namespace midi
{

void storeOptions (const mapping::MappingPreset& preset, mapping::PresetParameters& parameters,
                   const juce::String& object, std::initializer_list<int> indexes)
{
    mapping::ObjectParameters values;
    bool any = false;
    for (const auto index : indexes)
        if (auto* editor = preset.getOptionEditor (index))
        {
            editor->saveValues (values);
            any = true;
        }
    // Without this check, an option whose editor was not created would have an empty map stored
    // under its object.
    if (any)
        parameters.setObjectParameters (object, values);
}

void loadOption (const mapping::MappingPreset& preset, int index, const mapping::ObjectParameters& values)
{
    if (auto* editor = preset.getOptionEditor (index))
        editor->loadValues (values);
}

MidiObjectOptionPreset::MidiObjectOptionPreset (const juce::String& presetName, const lube::Id& presetId,
                                                const juce::String& presetDocument)
    : MidiMappingPreset (presetName, presetId, presetDocument)
{
}

void MidiObjectOptionPreset::saveParameters (mapping::PresetParameters& parameters)
{
    for (int i = 0; i < getOptionCount(); ++i)
        storeOptions (*this, parameters, objectOfOption (i), {i});
    saveFixed (parameters);
}

void MidiObjectOptionPreset::loadParameters (const mapping::PresetParameters& parameters)
{
    // The lookup runs for every option; loadOption drops the values where no editor exists.
    for (int i = 0; i < getOptionCount(); ++i)
        loadOption (*this, i, parameters.getObjectParameters (objectOfOption (i)));
}

} // namespace midi
