#pragma once

#include "mapping/presets/MappingPresetNotifier.h"

#include "foundation/lube/Id.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace mapping
{

/** Turns the ids of a preset list into the presets of the registry behind it. Message thread. */
class IdentifiablePresetListAdaptor
{
public:
    virtual ~IdentifiablePresetListAdaptor() = default;

    /** The preset with the id, or null when the registry has none. */
    virtual MappingPreset* getPreset (int32_t id) = 0;
};

/** The ids behind a list of presets, with the selected preset: every change of the selection is told to
    the listeners as `presetChanged`. Message thread. */
class PresetListModel : public juce::ListBoxModel, public MappingPresetNotifier
{
public:
    /** An empty list without selection; the adaptor is owned. */
    explicit PresetListModel (IdentifiablePresetListAdaptor* adaptor);
    ~PresetListModel() override;

    int getNumRows() override { return static_cast<int> (ids.size()); }

    /** The preset's name, centred, white on orange when selected, black on white otherwise. */
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected) override;

    /** The user (or a selection with notification) picked the row. */
    void selectedRowsChanged (int lastRowSelected) override;

    /** The row's preset (null for -1 or a row not listed) becomes the selection, told when forced or
        changed. */
    virtual void selectPresetAt (int row, bool force);

    /** Replaces the ids; a selection still listed stays without notice, otherwise the first id's preset
        (null for an empty list) is selected and told when it changed. */
    void setPresetIds (const std::vector<lube::Id>& newIds);

    /** Selects the preset, listed or not, and tells it when it changed. */
    void setSelectedPreset (MappingPreset* preset);

    MappingPreset* getSelectedPreset() const noexcept { return selected; }

    /** The first listed preset whose name equals the text exactly, or null. */
    MappingPreset* findPresetByName (const juce::String& name) const;

    /** The first row of the id, or -1. */
    int indexOfPreset (const lube::Id& id) const noexcept;

    /** The row of the selection's id, or -1 with nothing selected or its id not listed. */
    int getSelectedIndex() const noexcept;

    /** The id of a row; the null id outside the list. */
    lube::Id getPresetId (int row) const noexcept;

    const std::vector<lube::Id>& getPresetIds() const noexcept { return ids; }

private:
    std::vector<lube::Id> ids;
    MappingPreset* selected = nullptr;
    std::unique_ptr<IdentifiablePresetListAdaptor> adaptor;

    MappingPreset* presetOf (const lube::Id& id) const;

    JUCE_LEAK_DETECTOR (PresetListModel)
};

} // namespace mapping
