/*
 * Shows a list of preset ids as rows and tracks which preset is selected. Ids are turned into
 * presets through the adaptor at each use, so a row may have no preset behind it. Each path that
 * changes the selection stores it before notifying, so a listener that asks back sees the new one.
 */
#include "mapping/presets/PresetListModel.h"

namespace mapping
{

PresetListModel::PresetListModel (IdentifiablePresetListAdaptor* presetAdaptor) : adaptor (presetAdaptor) {}

PresetListModel::~PresetListModel() = default;

MappingPreset* PresetListModel::presetOf (const lube::Id& id) const
{
    return adaptor != nullptr ? adaptor->getPreset (static_cast<int32_t> (id.getValue())) : nullptr;
}

void PresetListModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    if (row < 0 || row >= getNumRows())
        return;

    const auto* preset = presetOf (ids[static_cast<size_t> (row)]);
    if (preset == nullptr)
        return;

    g.fillAll (juce::Colour (rowIsSelected ? 0xffffa500 : 0xffffffff));
    g.setColour (juce::Colour (rowIsSelected ? 0xffffffff : 0xff000000));
    g.drawText (preset->getName(), 0, 0, width, height, juce::Justification::centred, false);
}

void PresetListModel::selectedRowsChanged (int lastRowSelected)
{
    // Unforced, so a selection event for the preset already selected notifies nobody.
    selectPresetAt (lastRowSelected, false);
}

void PresetListModel::selectPresetAt (int row, bool force)
{
    // A row outside the list, such as -1 when nothing is selected, clears the selection.
    auto* preset = row >= 0 && row < getNumRows() ? presetOf (ids[static_cast<size_t> (row)]) : nullptr;
    const bool changed = preset != selected;
    selected = preset;

    if (force || changed)
        notifyPresetChanged (selected);
}

void PresetListModel::setPresetIds (const std::vector<lube::Id>& newIds)
{
    // Given the model's own list, the copy is skipped and only the selection is checked again.
    if (&newIds != &ids)
        ids = newIds;

    if (ids.empty())
    {
        if (selected != nullptr)
        {
            selected = nullptr;
            notifyPresetChanged (nullptr);
        }
        return;
    }

    // The selection survives if its id is in the new list: with 7 selected, ids 7 and 9 change
    // nothing, while 9 alone moves the selection to 9.
    if (selected != nullptr && indexOfPreset (selected->getId()) >= 0)
        return;

    auto* first = presetOf (ids.front());
    // Equal here only when both are null or the same preset; a first id without a preset otherwise
    // clears the selection and notifies null.
    if (first == selected)
        return;

    selected = first;
    notifyPresetChanged (selected);
}

void PresetListModel::setSelectedPreset (MappingPreset* preset)
{
    if (preset == selected)
        return;

    // The preset is not looked up in the ids; one outside the list makes getSelectedIndex answer
    // -1.
    selected = preset;
    notifyPresetChanged (selected);
}

MappingPreset* PresetListModel::findPresetByName (const juce::String& name) const
{
    // With duplicate names the earliest row wins.
    for (const auto& id : ids)
        if (auto* preset = presetOf (id); preset != nullptr && preset->getName() == name)
            return preset;

    return nullptr;
}

int PresetListModel::indexOfPreset (const lube::Id& id) const noexcept
{
    for (size_t row = 0; row < ids.size(); ++row)
        if (ids[row] == id)
            return static_cast<int> (row);

    return -1;
}

int PresetListModel::getSelectedIndex() const noexcept
{
    return selected != nullptr ? indexOfPreset (selected->getId()) : -1;
}

lube::Id PresetListModel::getPresetId (int row) const noexcept
{
    // A row outside the list gives a default-constructed id.
    return row >= 0 && row < static_cast<int> (ids.size()) ? ids[static_cast<size_t> (row)] : lube::Id();
}

} // namespace mapping
