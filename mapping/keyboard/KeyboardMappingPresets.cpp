/*
 * Defines the concrete keyboard presets, each made of a name, an id, a circuit document and a list
 * of object names, one per option. createOptionEditor builds the editor for an option index, and
 * the base class carries the editors' values to and from PresetParameters under the object name at
 * the same index. The order of names in each constructor must therefore match the order of editors
 * in that class's createOptionEditor.
 */
#include "mapping/keyboard/KeyboardMappingPresets.h"

#include "mapping/keyboard/KeyboardPresetDocuments.h"

#include "mapping/presets/LogicOptionEditors.h"
#include "mapping/presets/PresetParameters.h"
#include "mapping/presets/ValueOptionEditors.h"

namespace control
{

namespace
{
    // Makes a new editor per call, limited to -100 to 100, so the presets that use it do not share
    // one.
    mapping::MappingOptionEditor* integerValueEditor()
    {
        return new mapping::IntegerValueOptionEditor ("VALUE", "integer", -100, 100);
    }
} // namespace

KeyboardMappingPreset::KeyboardMappingPreset (const juce::String& presetName, uint64_t presetId,
                                              const juce::String& presetDocument,
                                              std::vector<juce::String> objectOfEachOption)
    : MappingPreset (presetName, lube::Id (presetId), presetDocument),
      optionObjects (std::move (objectOfEachOption))
{
}

KeyboardMappingPreset::~KeyboardMappingPreset()
{
    clearOptionEditors();
}

void KeyboardMappingPreset::saveParameters (mapping::PresetParameters& parameters)
{
    // The option count is the size of optionObjects, so the index stays in range. For "Inc.-Dec.
    // Button", option 0 is stored under "metronom" and option 1 under "action". An option without
    // an editor is skipped and stores nothing.
    for (int i = 0; i < getOptionCount(); ++i)
        if (auto* editor = getOrCreateOptionEditor (i))
        {
            mapping::ObjectParameters values;
            editor->saveValues (values);
            parameters.setObjectParameters (optionObjects[(size_t)i], values);
        }
}

void KeyboardMappingPreset::loadParameters (const mapping::PresetParameters& parameters)
{
    // Asks for each editor in the same way as saving does, so values can be loaded before an
    // editor has been made.
    for (int i = 0; i < getOptionCount(); ++i)
        if (auto* editor = getOrCreateOptionEditor (i))
            editor->loadValues (parameters.getObjectParameters (optionObjects[(size_t)i]));
}

TriggerButtonKeyboardPreset::TriggerButtonKeyboardPreset (uint64_t presetId)
    : KeyboardMappingPreset ("Trigger Button", presetId, keyboard_documents::triggerButton(), {"metronom"})
{
}

mapping::MappingOptionEditor* TriggerButtonKeyboardPreset::createOptionEditor (int index)
{
    // An index past the only option gives null, which saveParameters and loadParameters skip.
    return index == 0 ? new mapping::AutoRepeatOptionEditor() : nullptr;
}

HolderButtonKeyboardPreset::HolderButtonKeyboardPreset (uint64_t presetId)
    : KeyboardMappingPreset ("Holder Button", presetId, keyboard_documents::holderButton(), {"invert"})
{
}

mapping::MappingOptionEditor* HolderButtonKeyboardPreset::createOptionEditor (int index)
{
    return index == 0 ? new mapping::InvertOptionEditor() : nullptr;
}

TogglerButtonKeyboardPreset::TogglerButtonKeyboardPreset (uint64_t presetId)
    : KeyboardMappingPreset ("Toggler Button", presetId, keyboard_documents::togglerButton(), {"invert"})
{
}

mapping::MappingOptionEditor* TogglerButtonKeyboardPreset::createOptionEditor (int index)
{
    return index == 0 ? new mapping::InvertOptionEditor() : nullptr;
}

IncDecKeyboardPreset::IncDecKeyboardPreset (uint64_t presetId)
    : KeyboardMappingPreset ("Inc.-Dec. Button", presetId, keyboard_documents::incDecButton(),
                             {"metronom", "action"})
{
}

mapping::MappingOptionEditor* IncDecKeyboardPreset::createOptionEditor (int index)
{
    // Option 0 belongs to "metronom" and option 1 to "action", the reverse of
    // IncDecButtonKeyboardPreset. Swapping the editors without the names would store the repeat
    // values under the action object.
    if (index == 0)
        return new mapping::AutoRepeatOptionEditor();
    return index == 1 ? integerValueEditor() : nullptr;
}

IncDecButtonKeyboardPreset::IncDecButtonKeyboardPreset (const juce::String& presetName, uint64_t presetId,
                                                        const juce::String& presetDocument)
    : KeyboardMappingPreset (presetName, presetId, presetDocument, {"action", "metronom"})
{
}

mapping::MappingOptionEditor* IncDecButtonKeyboardPreset::createOptionEditor (int index)
{
    // Here "action" comes first, so the value editor is option 0 for both derived presets, which
    // differ only in name, id and document.
    if (index == 0)
        return new mapping::NormalValueOptionEditor();
    return index == 1 ? new mapping::AutoRepeatOptionEditor() : nullptr;
}

IncButtonKeyboardPreset::IncButtonKeyboardPreset (uint64_t presetId)
    : IncDecButtonKeyboardPreset ("Inc. Button", presetId, keyboard_documents::incButton())
{
}

DecButtonKeyboardPreset::DecButtonKeyboardPreset (uint64_t presetId)
    : IncDecButtonKeyboardPreset ("Dec. Button", presetId, keyboard_documents::decButton())
{
}

DirectButtonKeyboardPreset::DirectButtonKeyboardPreset (uint64_t presetId)
    : KeyboardMappingPreset ("Direct Button", presetId, keyboard_documents::directButton(), {"action"})
{
}

mapping::MappingOptionEditor* DirectButtonKeyboardPreset::createOptionEditor (int index)
{
    return index == 0 ? new mapping::NormalValueOptionEditor() : nullptr;
}

DirectIntegerButtonKeyboardPreset::DirectIntegerButtonKeyboardPreset (uint64_t presetId)
    : KeyboardMappingPreset ("Direct Integer Button", presetId, keyboard_documents::directIntegerButton(),
                             {"action"})
{
}

mapping::MappingOptionEditor* DirectIntegerButtonKeyboardPreset::createOptionEditor (int index)
{
    if (index != 0)
        return nullptr;

    // The start value 1 is loaded before the editor is returned, so values from loadParameters
    // come after it. "Inc.-Dec. Button" uses the same kind of editor without this step.
    auto* editor = integerValueEditor();
    editor->loadValues ({{"integer", "1"}});
    return editor;
}

} // namespace control
