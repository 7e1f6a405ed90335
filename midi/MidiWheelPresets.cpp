/*
 * Builds the option editors of the two wheel presets and moves their values to and from the stored
 * parameters. The base class handles options 0 and 1, the two input ranges. The pitch wheel adds
 * options 2 and 3 and passes everything else down to the base, while the polar wheel adds only its
 * name and document.
 */
#include "midi/MidiWheelPresets.h"
#include "midi/MidiFaderKnobDocuments.h"
#include "midi/MidiObjectOptionPreset.h"

#include "mapping/presets/ValueOptionEditors.h"

namespace midi
{

mapping::MappingOptionEditor* WheelPresetBase::createOptionEditor (int index)
{
    // The text holds both ends of the range. The two ranges meet at 0.5, so the middle of the
    // wheel is where the negative side ends and the positive one begins.
    if (index == 0)
        return withValue (
            new mapping::Value2OptionEditor ("- INPUT", "negativeNormalRange", 1, 0.0, 1.0, 0.01),
            "negativeNormalRange", "0 0.5");
    if (index == 1)
        return withValue (
            new mapping::Value2OptionEditor ("+ INPUT", "positiveNormalRange", 1, 0.0, 1.0, 0.01),
            "positiveNormalRange", "0.5 1");
    return nullptr;
}

void WheelPresetBase::saveParameters (mapping::PresetParameters& parameters)
{
    storeOptions (*this, parameters, "map", {0, 1});
}

void WheelPresetBase::loadParameters (const mapping::PresetParameters& parameters)
{
    // Both editors get the same values, and each has its own key in them, so neither range can be
    // taken for the other.
    const auto& map = parameters.getObjectParameters ("map");
    loadOption (*this, 0, map);
    loadOption (*this, 1, map);
}

PitchWheelPreset::PitchWheelPreset (const lube::Id& presetId)
    : WheelPresetBase ("Pitch Wheel", presetId, MidiFaderKnobDocuments::pitchWheel)
{
}

mapping::MappingOptionEditor* PitchWheelPreset::createOptionEditor (int index)
{
    if (index == 2)
        return new mapping::ValueOptionEditor ("SENSITIVITY", "factor", 0.1, 10.0, 0.1, 1.0);
    if (index == 3)
        return withValue (
            new mapping::ValueOptionEditor ("TIMEOUT (ms)", "Repeat Time", 1.0, 500.0, 1.0, 1.0),
            "Repeat Time", "100");
    // Indexes 0 and 1 get their range editors here, and an index beyond the last option gets null.
    return WheelPresetBase::createOptionEditor (index);
}

void PitchWheelPreset::saveParameters (mapping::PresetParameters& parameters)
{
    WheelPresetBase::saveParameters (parameters);
    // The numbers in braces are the option indexes of createOptionEditor, 3 for TIMEOUT and 2 for
    // SENSITIVITY; loadParameters has to use the same pairs.
    storeOptions (*this, parameters, "timeout", {3});
    storeOptions (*this, parameters, "factor", {2});
}

void PitchWheelPreset::loadParameters (const mapping::PresetParameters& parameters)
{
    WheelPresetBase::loadParameters (parameters);
    loadOption (*this, 3, parameters.getObjectParameters ("timeout"));
    loadOption (*this, 2, parameters.getObjectParameters ("factor"));
}

PolarWheelPreset::PolarWheelPreset (const lube::Id& presetId)
    : WheelPresetBase ("Polar Wheel", presetId, MidiFaderKnobDocuments::polarWheel)
{
}

} // namespace midi
