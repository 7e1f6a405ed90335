#pragma once

#include "mapping/presets/PresetListModel.h"

#include "foundation/vice/VerticalLayoutManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace mapping
{

/** The labelled list of a preset list model ("Available Presets"), whose selected row follows the model's
    selection. Message thread, except `presetChanged`, which any thread may call. */
class PresetSelector : public juce::Component, public MappingPresetListener, private juce::AsyncUpdater
{
public:
    /** Shows the model, which must outlive the selector, and listens to it. Message thread. */
    explicit PresetSelector (PresetListModel* model);
    ~PresetSelector() override;

    /** Refreshes at once on the message thread, otherwise from the message loop. Any thread. */
    void presetChanged (const MappingPreset* preset) override;

    void presetOptionChanged (const MappingPreset*) override {}

    juce::Label& getLabel() noexcept { return label; }
    juce::ListBox& getListBox() noexcept { return *listBox; }

    void resized() override;

private:
    PresetListModel* model;
    juce::Label label;
    std::unique_ptr<juce::ListBox> listBox;
    std::unique_ptr<vice::VerticalLayoutManager> layout;

    void handleAsyncUpdate() override;
    void refresh();

    JUCE_LEAK_DETECTOR (PresetSelector)
};

} // namespace mapping
