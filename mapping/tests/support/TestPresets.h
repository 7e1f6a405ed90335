#pragma once

#include "mapping/presets/LogicOptionEditors.h"
#include "mapping/presets/MappingPreset.h"
#include "mapping/presets/PresetListModel.h"
#include "mapping/presets/PresetParameters.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace mapping_testing
{

/** An on/off editor that writes its option number into a log when it is deleted. */
class LoggedOptionEditor : public mapping::InvertOptionEditor
{
public:
    LoggedOptionEditor (int optionIndex, std::vector<int>* deletionLog)
        : index (optionIndex), log (deletionLog)
    {
    }
    ~LoggedOptionEditor() override
    {
        if (log != nullptr)
            log->push_back (index);
    }

    const int index;

private:
    std::vector<int>* log;
};

/** A preset of a few on/off options, each saved under "option-<index>"; options listed in `nullOptions`
    make no editor, and an extra auto-reset editor follows when asked. */
class TestPreset : public mapping::MappingPreset
{
public:
    TestPreset (const juce::String& presetName, uint64_t presetId, const juce::String& presetDocument = {},
                int optionCount = 0, bool withExtra = false)
        : mapping::MappingPreset (presetName, lube::Id (presetId), presetDocument), options (optionCount),
          extra (withExtra)
    {
    }

    ~TestPreset() override { clearOptionEditors(); }

    int getInputKind() const override { return 1; }
    int getActionKind() const override { return 0; }
    int getOptionCount() const override { return options; }

    void saveParameters (mapping::PresetParameters& parameters) override
    {
        ++saves;
        for (int i = 0; i < getOptionEditorSlotCount(); ++i)
            if (auto* editor = getOptionEditor (i))
            {
                mapping::ObjectParameters values;
                editor->saveValues (values);
                parameters.setObjectParameters ("option-" + juce::String (i), values);
            }
    }

    void loadParameters (const mapping::PresetParameters& parameters) override
    {
        for (int i = 0; i < getOptionEditorSlotCount(); ++i)
            if (auto* editor = getOptionEditor (i))
                editor->loadValues (parameters.getObjectParameters ("option-" + juce::String (i)));
    }

    bool hasExtraOptionEditor() const override { return extra; }

    mapping::MappingOptionEditor* getExtraOptionEditor() override
    {
        if (extra && extraEditor == nullptr)
            extraEditor = std::make_unique<mapping::AutoResetOptionEditor>();
        return extraEditor.get();
    }

    mapping::MappingOptionEditor* createOptionEditor (int index) override
    {
        ++creations;
        if (index >= options ||
            std::find (nullOptions.begin(), nullOptions.end(), index) != nullOptions.end())
            return nullptr;
        return new LoggedOptionEditor (index, &deletions);
    }

    int options;
    bool extra;
    std::vector<int> nullOptions;
    std::vector<int> deletions;
    int creations = 0;
    int saves = 0;
    std::unique_ptr<mapping::MappingOptionEditor> extraEditor;
};

/** The presets of a test registry by id. */
class MapAdaptor : public mapping::IdentifiablePresetListAdaptor
{
public:
    explicit MapAdaptor (std::map<int32_t, mapping::MappingPreset*> byId) : presets (std::move (byId)) {}

    mapping::MappingPreset* getPreset (int32_t id) override
    {
        const auto found = presets.find (id);
        return found != presets.end() ? found->second : nullptr;
    }

private:
    std::map<int32_t, mapping::MappingPreset*> presets;
};

/** Records the presets told by a notifier, in order. */
struct PresetEar : mapping::MappingPresetListener
{
    std::vector<const mapping::MappingPreset*> changed;
    std::vector<const mapping::MappingPreset*> optionChanged;

    void presetChanged (const mapping::MappingPreset* preset) override { changed.push_back (preset); }
    void presetOptionChanged (const mapping::MappingPreset* preset) override
    {
        optionChanged.push_back (preset);
    }
};

} // namespace mapping_testing
