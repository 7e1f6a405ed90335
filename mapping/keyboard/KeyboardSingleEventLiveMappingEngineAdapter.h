#pragma once

#include "mapping/learn/SingleEventLiveMappingEngineAdapter.h"

namespace control
{

class KeyboardPresetListModel;

/** The keyboard's answers to the learn engine: its preset list, filtered for the control whatever the
    key, and never a preset named in advance. Message thread. */
class KeyboardSingleEventLiveMappingEngineAdapter : public SingleEventLiveMappingEngineAdapter
{
public:
    /** Over the preset list (not owned). */
    explicit KeyboardSingleEventLiveMappingEngineAdapter (KeyboardPresetListModel* list) noexcept
        : presetList (list)
    {
    }

    mapping::PresetListModel* getPresetList() override;
    void eventChanged (const Event& event) override;
    void loadMapping (const EventMapping& mapping, const mapping::PresetParameters& parameters) override;
    bool getPresetParameters (mapping::PresetParameters& parameters) override;
    bool hasPresetToSelect() override { return false; }
    void selectPresetToSelect() override {}

private:
    KeyboardPresetListModel* presetList;

    JUCE_DECLARE_NON_COPYABLE (KeyboardSingleEventLiveMappingEngineAdapter)
};

} // namespace control
