/*
 * Answers the learn engine's questions by passing them to the keyboard preset list, which does the
 * filtering, selecting and loading.
 */
#include "mapping/keyboard/KeyboardSingleEventLiveMappingEngineAdapter.h"

#include "mapping/keyboard/KeyboardPresetRegistry.h"
#include "mapping/presets/PresetParameters.h"

namespace control
{

mapping::PresetListModel* KeyboardSingleEventLiveMappingEngineAdapter::getPresetList()
{
    return presetList;
}

void KeyboardSingleEventLiveMappingEngineAdapter::eventChanged (const Event&)
{
    // The event is ignored because the list depends only on the control's kind.
    presetList->filterForControl();
}

void KeyboardSingleEventLiveMappingEngineAdapter::loadMapping (const EventMapping&,
                                                               const mapping::PresetParameters& parameters)
{
    presetList->setMapping (parameters);
}

// Without a selected preset it returns false and leaves the parameters untouched; the engine then
// installs no mapping.
bool KeyboardSingleEventLiveMappingEngineAdapter::getPresetParameters (mapping::PresetParameters& parameters)
{
    auto* preset = presetList->getSelectedPreset();
    if (preset == nullptr)
        return false;

    parameters.initFromPreset (preset);
    return true;
}

} // namespace control
