/*
 * Defines the MIDI button presets, each one a circuit document plus a short list of options. For
 * an option index a preset gives two answers that must agree: createOptionEditor picks the
 * parameter key and its range, and objectOfOption names the object in the document that holds that
 * parameter. Presets that exist for both notes and controllers share a base class, and the two
 * differ only in name, input kind and the flag that saveFixed writes. No event is handled here:
 * what a press does is laid down by the document handed to the base constructor.
 */
#include "midi/MidiButtonPresets.h"
#include "midi/MidiButtonDocuments.h"

#include "mapping/presets/LogicOptionEditors.h"
#include "mapping/presets/ValueOptionEditors.h"

namespace midi
{

namespace
{
    /** A VALUE editor of whole numbers under the key, holding 1 until something is loaded into it. */
    mapping::MappingOptionEditor* integerValueEditor (const char* key, int32_t lowest, int32_t highest)
    {
        // The key goes both to the editor and to withValue, so the starting value lands under the
        // parameter being edited. 1 lies inside each range used below (-100 to 100, 0 to 7, 1 to
        // 7); a caller with a range that leaves out 1 would start with a value its own editor does
        // not allow.
        return withValue (new mapping::IntegerValueOptionEditor ("VALUE", key, lowest, highest), key, "1");
    }
} // namespace

//==============================================================================
DirectNormalButtonPreset::DirectNormalButtonPreset (const lube::Id& presetId)
    : MidiButtonPresetBase ("Direct Normal Button", presetId, MidiButtonDocuments::directNormal)
{
}

mapping::MappingOptionEditor* DirectNormalButtonPreset::createOptionEditor (int index)
{
    // The valid indices must match getOptionCount: with a count of 1 only index 0 yields an
    // editor, any other gives null.
    return index == 0 ? new mapping::NormalValueOptionEditor() : nullptr;
}

juce::String DirectNormalButtonPreset::objectOfOption (int index) const
{
    // Names the object whose parameter the editor of the same index edits; an index without an
    // option gives an empty name.
    return index == 0 ? "action-0" : "";
}

HolderButtonPreset::HolderButtonPreset (const lube::Id& presetId)
    : MidiButtonPresetBase ("Holder Button", presetId, MidiButtonDocuments::holder)
{
}

mapping::MappingOptionEditor* HolderButtonPreset::createOptionEditor (int index)
{
    // This preset has no VALUE: its only option is the inversion, which belongs to the "invert"
    // object and not to an action.
    return index == 0 ? new mapping::InvertOptionEditor() : nullptr;
}

juce::String HolderButtonPreset::objectOfOption (int index) const
{
    return index == 0 ? "invert" : "";
}

//==============================================================================
MidiButtonPairBase::MidiButtonPairBase (const juce::String& presetName, const lube::Id& presetId,
                                        const juce::String& presetDocument, bool controllerAsNote)
    : MidiButtonPresetBase (presetName, presetId, presetDocument),
      interpretControllerAsNote (controllerAsNote)
{
}

void MidiButtonPairBase::saveFixed (mapping::PresetParameters& parameters) const
{
    // The flag comes from the class and not from an editor, so a user cannot change it through the
    // options. Both twins load the same document and part ways here: "Direct Integer Button" saves
    // "off", its "(as Note)" twin "on".
    parameters.getObjectParameterMap()["dispatch"] = {
        {"interpretCCasNote", interpretControllerAsNote ? "on" : "off"}};
}

DirectIntegerButtonPresetBase::DirectIntegerButtonPresetBase (const juce::String& presetName,
                                                              const lube::Id& presetId, bool controllerAsNote)
    : MidiButtonPairBase (presetName, presetId, MidiButtonDocuments::directInteger, controllerAsNote)
{
}

mapping::MappingOptionEditor* DirectIntegerButtonPresetBase::createOptionEditor (int index)
{
    // The key "integer" is a parameter of "action-0", the object objectOfOption gives for index 0;
    // changing one without the other would save the value where the circuit does not look for it.
    return index == 0 ? integerValueEditor ("integer", -100, 100) : nullptr;
}

juce::String DirectIntegerButtonPresetBase::objectOfOption (int index) const
{
    return index == 0 ? "action-0" : "";
}

DirectModifierButtonPresetBase::DirectModifierButtonPresetBase (const juce::String& presetName,
                                                                const lube::Id& presetId,
                                                                bool controllerAsNote)
    : MidiButtonPairBase (presetName, presetId, MidiButtonDocuments::directModifier, controllerAsNote)
{
}

mapping::MappingOptionEditor* DirectModifierButtonPresetBase::createOptionEditor (int index)
{
    // 0 is allowed here, unlike in the toggler and the holder, because setting a modifier to 0 is
    // a useful action of its own: it clears it.
    return index == 0 ? integerValueEditor ("modifier", 0, 7) : nullptr;
}

juce::String DirectModifierButtonPresetBase::objectOfOption (int index) const
{
    return index == 0 ? "action-0" : "";
}

ModifierTogglerButtonPresetBase::ModifierTogglerButtonPresetBase (const juce::String& presetName,
                                                                  const lube::Id& presetId,
                                                                  bool controllerAsNote)
    : MidiButtonPairBase (presetName, presetId, MidiButtonDocuments::modifierToggler, controllerAsNote)
{
}

mapping::MappingOptionEditor* ModifierTogglerButtonPresetBase::createOptionEditor (int index)
{
    // The range starts at 1 because the modifier switches between VALUE and 0; with a VALUE of 0
    // both states would be the same.
    if (index == 0)
        return integerValueEditor ("modifier", 1, 7);
    return index == 1 ? new mapping::InvertOptionEditor() : nullptr;
}

juce::String ModifierTogglerButtonPresetBase::objectOfOption (int index) const
{
    // Keeps the order of createOptionEditor: 0 is the modifier value, 1 the inversion. Swapping
    // the order in one method alone would save each option to the other's object.
    return index == 0 ? "action-0" : (index == 1 ? "invert" : "");
}

ModifierHolderButtonPresetBase::ModifierHolderButtonPresetBase (const juce::String& presetName,
                                                                const lube::Id& presetId,
                                                                bool controllerAsNote)
    : MidiButtonPairBase (presetName, presetId, MidiButtonDocuments::modifierHolder, controllerAsNote)
{
}

mapping::MappingOptionEditor* ModifierHolderButtonPresetBase::createOptionEditor (int index)
{
    // The value sits in another place than in the toggler: under "incoming" of the object
    // "modifier-value", not under "modifier" of "action-0".
    if (index == 0)
        return integerValueEditor ("incoming", 1, 7);
    return index == 1 ? new mapping::InvertOptionEditor() : nullptr;
}

juce::String ModifierHolderButtonPresetBase::objectOfOption (int index) const
{
    return index == 0 ? "modifier-value" : (index == 1 ? "invert" : "");
}

//==============================================================================
DirectIntegerButtonPreset::DirectIntegerButtonPreset (const lube::Id& presetId)
    : DirectIntegerButtonPresetBase ("Direct Integer Button", presetId, false)
{
}

// The flag has to agree with the input kind of the class: true goes with getInputKind 2, as here,
// and false with 1, as in the plain twin. The same holds for the modifier pairs below.
NormalAsLogicDirectIntegerButtonPreset::NormalAsLogicDirectIntegerButtonPreset (const lube::Id& presetId)
    : DirectIntegerButtonPresetBase ("Direct Integer Button (as Note)", presetId, true)
{
}

DirectModifierButtonPreset::DirectModifierButtonPreset (const lube::Id& presetId)
    : DirectModifierButtonPresetBase ("Direct Modifier Button", presetId, false)
{
}

NormalAsLogicDirectModifierButtonPreset::NormalAsLogicDirectModifierButtonPreset (const lube::Id& presetId)
    : DirectModifierButtonPresetBase ("Direct Modifier Button (as Note)", presetId, true)
{
}

ModifierTogglerButtonPreset::ModifierTogglerButtonPreset (const lube::Id& presetId)
    : ModifierTogglerButtonPresetBase ("Modifier Toggler Button", presetId, false)
{
}

NormalAsLogicModifierTogglerButtonPreset::NormalAsLogicModifierTogglerButtonPreset (const lube::Id& presetId)
    : ModifierTogglerButtonPresetBase ("Modifier Toggler Button (as Note)", presetId, true)
{
}

ModifierHolderButtonPreset::ModifierHolderButtonPreset (const lube::Id& presetId)
    : ModifierHolderButtonPresetBase ("Modifier Holder Button", presetId, false)
{
}

NormalAsLogicModifierHolderButtonPreset::NormalAsLogicModifierHolderButtonPreset (const lube::Id& presetId)
    : ModifierHolderButtonPresetBase ("Modifier Holder Button (as Note)", presetId, true)
{
}

} // namespace midi
