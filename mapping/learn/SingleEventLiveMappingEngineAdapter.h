#pragma once

namespace mapping
{
class PresetListModel;
class PresetParameters;
} // namespace mapping

namespace control
{

class Event;
class EventMapping;

/** How the single-event learn engine reaches a live mapper's preset list. Message thread. */
class SingleEventLiveMappingEngineAdapter
{
public:
    virtual ~SingleEventLiveMappingEngineAdapter() = default;

    /** The presets the learn window shows. */
    virtual mapping::PresetListModel* getPresetList() = 0;

    /** Adjusts the preset list to a learnt event. */
    virtual void eventChanged (const Event& event) = 0;

    /** Selects the mapping's preset and loads its options. */
    virtual void loadMapping (const EventMapping& mapping, const mapping::PresetParameters& parameters) = 0;

    /** The selected preset's parameters; false when no preset is selected. */
    virtual bool getPresetParameters (mapping::PresetParameters& parameters) = 0;

    /** Whether a preset was named before the learn, and selecting it. */
    virtual bool hasPresetToSelect() = 0;
    virtual void selectPresetToSelect() = 0;
};

} // namespace control
