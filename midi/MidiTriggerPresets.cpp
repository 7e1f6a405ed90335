/*
 * Ties the trigger, toggler and relative presets to their circuit documents and builds the editors
 * of their options. An option is known by its index: createOptionEditor makes the editor for it,
 * and objectOfOption names the circuit object its values belong to, so both must number the
 * options alike and agree with getOptionCount in the header. The relative preset has no such
 * one-to-one table, because two of its options share one object and one of them is stored
 * converted. It therefore has its own saveParameters and loadParameters, which must stay exact
 * opposites.
 */
#include "midi/MidiTriggerPresets.h"
#include "midi/MidiTriggerDocuments.h"

#include "mapping/circuit/NumberText.h"
#include "mapping/presets/LogicOptionEditors.h"
#include "mapping/presets/ValueOptionEditors.h"

namespace midi
{

TriggerPreset::TriggerPreset (const lube::Id& presetId)
    : MidiObjectOptionPreset ("Trigger", presetId, MidiTriggerDocuments::trigger)
{
}

TriggerNotePreset::TriggerNotePreset (const lube::Id& presetId)
    : MidiObjectOptionPreset ("Trigger Note", presetId, MidiTriggerDocuments::triggerNote)
{
}

//==============================================================================
TriggerButtonPreset::TriggerButtonPreset (const lube::Id& presetId)
    : MidiObjectOptionPreset ("Trigger Button", presetId, MidiTriggerDocuments::triggerButton)
{
}

void TriggerButtonPreset::loadParameters (const mapping::PresetParameters& parameters)
{
    // Parameters without any object skip the base class load, so AUTO-REPEAT keeps the state its
    // editor already has.
    if (parameters.getObjectCount() > 0)
        MidiObjectOptionPreset::loadParameters (parameters);
}

mapping::MappingOptionEditor* TriggerButtonPreset::createOptionEditor (int index)
{
    return index == 0 ? new mapping::AutoRepeatOptionEditor() : nullptr;
}

juce::String TriggerButtonPreset::objectOfOption (int index) const
{
    // The name is matched as text at run time, so the compiler does not notice a change of its
    // spelling.
    return index == 0 ? "metronom" : "";
}

//==============================================================================
TriggerFaderKnobPreset::TriggerFaderKnobPreset (const lube::Id& presetId)
    : MidiObjectOptionPreset ("Trigger Fader/Knob", presetId, MidiTriggerDocuments::triggerFaderKnob)
{
}

mapping::MappingOptionEditor* TriggerFaderKnobPreset::createOptionEditor (int index)
{
    switch (index)
    {
    case 0:
        return new mapping::InvertOptionEditor();
    case 1:
        return new mapping::RangeOptionEditor ("RANGE");
    case 2:
        return new mapping::OnTheEdgeOptionEditor();
    default:
        return nullptr;
    }
}

juce::String TriggerFaderKnobPreset::objectOfOption (int index) const
{
    // The order follows the cases of createOptionEditor: INVERT, RANGE, ON-THE-EDGE. A new option
    // needs an entry here, a case there and a higher bound in the check below, which keeps other
    // indexes from reading outside the array.
    static const char* const objects[] = {"invert", "range", "on-the-edge"};
    return index >= 0 && index < 3 ? objects[index] : "";
}

//==============================================================================
TogglerButtonPreset::TogglerButtonPreset (const lube::Id& presetId)
    : MidiObjectOptionPreset ("Toggler Button", presetId, MidiTriggerDocuments::togglerButton)
{
}

mapping::MappingOptionEditor* TogglerButtonPreset::createOptionEditor (int index)
{
    return index == 0 ? new mapping::InvertOptionEditor() : nullptr;
}

juce::String TogglerButtonPreset::objectOfOption (int index) const
{
    return index == 0 ? "invert" : "";
}

//==============================================================================
TogglerFaderKnobPreset::TogglerFaderKnobPreset (const lube::Id& presetId)
    : MidiObjectOptionPreset ("Toggler Fader/Knob", presetId, MidiTriggerDocuments::togglerFaderKnob)
{
}

mapping::MappingOptionEditor* TogglerFaderKnobPreset::createOptionEditor (int index)
{
    if (index == 0)
        return new mapping::InvertOptionEditor();
    // The label differs from that of the trigger preset, but the values still belong to an object
    // called "range".
    return index == 1 ? new mapping::RangeOptionEditor ("ON-RANGE") : nullptr;
}

juce::String TogglerFaderKnobPreset::objectOfOption (int index) const
{
    return index == 0 ? "invert" : (index == 1 ? "range" : "");
}

//==============================================================================
RelativeIntegerFaderKnobPreset::RelativeIntegerFaderKnobPreset (const lube::Id& presetId)
    : MidiMappingPreset ("Relative Integer Fader/Knob", presetId, MidiTriggerDocuments::relativeInteger)
{
}

mapping::MappingOptionEditor* RelativeIntegerFaderKnobPreset::createOptionEditor (int index)
{
    switch (index)
    {
    case 0:
        // STEP is edited directly under "flushValue", the key it is also stored with, so unlike
        // SENSITIVITY it needs no conversion.
        return withValue (new mapping::IntegerValueOptionEditor ("STEP", "flushValue", 1, 100), "flushValue",
                          "1");
    case 1:
        return new mapping::ValueOptionEditor ("SENSITIVITY", "value", 0.01, 1.0, 0.01, 1.0);
    case 2:
        return new mapping::InvertOptionEditor();
    default:
        return nullptr;
    }
}

void RelativeIntegerFaderKnobPreset::saveParameters (mapping::PresetParameters& parameters)
{
    // Collects the values of both STEP and SENSITIVITY, so that they are written as one set for
    // the one object.
    mapping::ObjectParameters gate;
    if (auto* step = getOptionEditor (0))
        step->saveValues (gate);
    if (auto* sensitivity = getOptionEditor (1))
    {
        // The editor writes into a map of its own, because its key "value" is not one the gate is
        // stored with; only the converted number goes on.
        mapping::ObjectParameters values;
        sensitivity->saveValues (values);
        double value = 1.0;
        mapping::NumberText::readDecimal (values["value"].toRawUTF8(), value);
        // A high sensitivity means a low gate: 1.0 gives 0, 0.75 gives 25 and the lowest setting,
        // 0.01, gives 99. Rounding keeps a product such as 24.999 from becoming 24.
        gate["gateValue"] = juce::String (juce::roundToInt ((1.0 - value) * 100.0));
    }
    // Without editors for the first two options nothing was collected, and no entry is made for
    // the gate.
    if (!gate.empty())
        parameters.setObjectParameters ("sensitivity-gate", gate);
    storeOptions (*this, parameters, "invert", {2});
}

void RelativeIntegerFaderKnobPreset::loadParameters (const mapping::PresetParameters& parameters)
{
    const auto& gate = parameters.getObjectParameters ("sensitivity-gate");
    loadOption (*this, 0, gate);
    // A gate stored without "gateValue" leaves the SENSITIVITY editor as it is.
    if (const auto found = gate.find ("gateValue"); found != gate.end())
    {
        int64_t gateValue = 0;
        mapping::NumberText::readInteger (found->second.toRawUTF8(), -1000000, 1000000, gateValue);
        // Undoes the conversion of saveParameters: a stored 25 becomes 1 - 25 / 100 = 0.75, handed
        // over under "value", the key the editor was made with.
        loadOption (
            *this, 1,
            {{"value", mapping::NumberText::writeDecimal (1.0 - static_cast<double> (gateValue) / 100.0)}});
    }
    loadOption (*this, 2, parameters.getObjectParameters ("invert"));
}

} // namespace midi
