#pragma once

#include "control/EventPtr.h"

#include <vector>

namespace mapping
{
class MappingPreset;
class PresetListModel;
class PresetParameters;
} // namespace mapping

namespace control
{

/** The window side of learning a mapping driven by a sequence of events: its table of learnt events, its
    preset choice and the chosen preset's options. Message thread. */
class EventSequenceLiveMappingEngineAdapter
{
public:
    virtual ~EventSequenceLiveMappingEngineAdapter() = default;

    /** Stops or resumes taking events into the table. */
    virtual void setListening (bool listening) = 0;

    /** Shows the events in the table, labelled with the chosen preset's event names. */
    virtual void showEvents (const std::vector<EventPtr>& events) = 0;

    /** The events of the table; true, with the list filled, only when every event the preset needs is
        there. */
    virtual bool getLearntEvents (std::vector<EventPtr>& events) = 0;

    /** Chooses a preset; the table takes its event names. */
    virtual void setPreset (mapping::MappingPreset* preset) = 0;

    /** Loads the options of the chosen preset. */
    virtual void loadParameters (const mapping::PresetParameters& parameters) = 0;

    /** The chosen preset's parameters; false when no preset is chosen. */
    virtual bool getPresetParameters (mapping::PresetParameters& parameters) = 0;

    /** The presets the window offers. */
    virtual mapping::PresetListModel* getPresetList() = 0;
};

} // namespace control
