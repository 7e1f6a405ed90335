#include "midi/MidiIncrementPresets.h"
#include "midi/MidiIncrementDocuments.h"

#include "mapping/presets/LogicOptionEditors.h"
#include "mapping/presets/ValueOptionEditors.h"

namespace midi
{

StepPresetBase::StepPresetBase (const juce::String& presetName, const lube::Id& presetId, Step presetStep,
                                bool repeats)
    : MidiObjectOptionPreset (presetName, presetId,
                              repeats ? MidiIncrementDocuments::normalPolarButton
                                      : MidiIncrementDocuments::normalPolarTrigger),
      step (presetStep), repeating (repeats)
{
}

mapping::MappingOptionEditor* StepPresetBase::createOptionEditor (int index)
{
    if (index == 0)
        return step == Step::addPolar
                   ? new mapping::ValueOptionEditor ("VALUE", "polar", -1.0, 1.0, 0.01, 1.0)
                   : new mapping::ValueOptionEditor ("VALUE", "normal", 0.0, 1.0, 0.01, 1.0);
    return index == 1 && repeating ? new mapping::AutoRepeatOptionEditor() : nullptr;
}

juce::String StepPresetBase::objectOfOption (int index) const
{
    if (index == 0)
        return step == Step::addPolar ? "polar-action"
                                      : (step == Step::subNormal ? "sub-normal-action" : "add-normal-action");
    return index == 1 && repeating ? "metronom" : "";
}

void StepPresetBase::saveFixed (mapping::PresetParameters& parameters) const
{
    auto& objects = parameters.getObjectParameterMap();
    if (step != Step::addPolar)
        objects["sub-normal"] = {{"on", step == Step::subNormal ? "on" : "off"}};
    objects["use-polar"] = {{"on", step == Step::addPolar ? "on" : "off"}};
}

NormalIncDecButtonPreset::NormalIncDecButtonPreset (const juce::String& presetName, const lube::Id& presetId,
                                                    bool decrement)
    : StepPresetBase (presetName, presetId, decrement ? Step::subNormal : Step::addNormal, true)
{
}

IncButtonPreset::IncButtonPreset (const lube::Id& presetId)
    : NormalIncDecButtonPreset ("Normal Inc. Button", presetId, false)
{
}

DecButtonPreset::DecButtonPreset (const lube::Id& presetId)
    : NormalIncDecButtonPreset ("Normal Dec. Button", presetId, true)
{
}

PolarIncDecButtonPreset::PolarIncDecButtonPreset (const lube::Id& presetId)
    : StepPresetBase ("Polar Inc.-Dec. Button", presetId, Step::addPolar, true)
{
}

IncDecNormalTriggerPreset::IncDecNormalTriggerPreset (const juce::String& presetName,
                                                      const lube::Id& presetId, bool decrement)
    : StepPresetBase (presetName, presetId, decrement ? Step::subNormal : Step::addNormal, false)
{
}

IncNormalTriggerPreset::IncNormalTriggerPreset (const lube::Id& presetId)
    : IncDecNormalTriggerPreset ("Normal Inc. Trigger", presetId, false)
{
}

DecNormalTriggerPreset::DecNormalTriggerPreset (const lube::Id& presetId)
    : IncDecNormalTriggerPreset ("Normal Dec. Trigger", presetId, true)
{
}

PolarIncDecTriggerPreset::PolarIncDecTriggerPreset (const lube::Id& presetId)
    : StepPresetBase ("Polar Inc.-Dec. Trigger", presetId, Step::addPolar, false)
{
}

//==============================================================================
RepeatingButtonPresetBase::RepeatingButtonPresetBase (const juce::String& presetName,
                                                      const lube::Id& presetId, bool setsModifier,
                                                      bool controllerAsNote)
    : MidiButtonPairBase (presetName, presetId,
                          setsModifier ? MidiIncrementDocuments::incDecModifierButton
                                       : MidiIncrementDocuments::incDecButton,
                          controllerAsNote),
      modifier (setsModifier)
{
}

mapping::MappingOptionEditor* RepeatingButtonPresetBase::createOptionEditor (int index)
{
    if (index == 0)
        return new mapping::AutoRepeatOptionEditor();
    if (index != 1)
        return nullptr;
    return modifier ? withValue (new mapping::IntegerValueOptionEditor ("VALUE", "modifier", -7, 7),
                                 "modifier", "1")
                    : withValue (new mapping::IntegerValueOptionEditor ("VALUE", "integer", -100, 100),
                                 "integer", "1");
}

juce::String RepeatingButtonPresetBase::objectOfOption (int index) const
{
    return index == 0 ? "metronom" : (index == 1 ? "action-0" : "");
}

IncDecPresetBase::IncDecPresetBase (const juce::String& presetName, const lube::Id& presetId,
                                    bool controllerAsNote)
    : RepeatingButtonPresetBase (presetName, presetId, false, controllerAsNote)
{
}

IncDecModifierPresetBase::IncDecModifierPresetBase (const juce::String& presetName, const lube::Id& presetId,
                                                    bool controllerAsNote)
    : RepeatingButtonPresetBase (presetName, presetId, true, controllerAsNote)
{
}

IncDecPreset::IncDecPreset (const lube::Id& presetId) : IncDecPresetBase ("Inc.-Dec. Button", presetId, false)
{
}

NormalAsLogicIncDecPreset::NormalAsLogicIncDecPreset (const lube::Id& presetId)
    : IncDecPresetBase ("Inc.-Dec. Button (as Note)", presetId, true)
{
}

IncDecModifierPreset::IncDecModifierPreset (const lube::Id& presetId)
    : IncDecModifierPresetBase ("Inc.-Dec. Modifier Button", presetId, false)
{
}

NormalAsLogicIncDecModifierPreset::NormalAsLogicIncDecModifierPreset (const lube::Id& presetId)
    : IncDecModifierPresetBase ("Inc.-Dec. Modifier Button (as Note)", presetId, true)
{
}

//==============================================================================
mapping::MappingOptionEditor* IntegerTriggerPresetBase::createOptionEditor (int index)
{
    return index == 0 ? withValue (new mapping::IntegerValueOptionEditor ("VALUE", "integer", -100, 100),
                                   "integer", "1")
                      : nullptr;
}

juce::String IntegerTriggerPresetBase::objectOfOption (int index) const
{
    return index == 0 ? "action-0" : "";
}

DirectIntegerTriggerPreset::DirectIntegerTriggerPreset (const lube::Id& presetId)
    : IntegerTriggerPresetBase ("Direct Integer Trigger", presetId,
                                MidiIncrementDocuments::directIntegerTrigger)
{
}

IncDecIntegerTriggerPreset::IncDecIntegerTriggerPreset (const lube::Id& presetId)
    : IntegerTriggerPresetBase ("Inc.-Dec. Integer Trigger", presetId,
                                MidiIncrementDocuments::incDecIntegerTrigger)
{
}

} // namespace midi
