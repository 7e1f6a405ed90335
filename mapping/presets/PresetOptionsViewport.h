#pragma once

#include "mapping/presets/MappingPresetNotifier.h"

#include "foundation/vice/HorizontalLayoutManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace mapping
{

class PresetOptionsViewport;

/** The row of a preset's option editors, 150 px per editor, each 140 px wide. The editors stay the
    preset's; the row only shows them and has its viewport listen to them. Message thread. */
class PresetOptionsEditor : public juce::Component, private juce::ComponentListener
{
public:
    /** An empty row of the viewport. Message thread. */
    explicit PresetOptionsEditor (PresetOptionsViewport* owner);

    /** Detaches the shown editors without deleting them. Message thread. */
    ~PresetOptionsEditor() override;

    /** Shows the preset's option editors (and its extra one), sized to the viewport; the preset already
        shown changes nothing, null empties the row without resizing it. Message thread. */
    void setPreset (MappingPreset* preset);

    /** Appends an editor to the row; null is skipped. Message thread. */
    void addOptionEditor (MappingOptionEditor* editor);

    MappingPreset* getCurrentPreset() const noexcept { return currentPreset; }

    /** The editors in the row, in order. Message thread. */
    const std::vector<MappingOptionEditor*>& getShownEditors() const noexcept { return shown; }

    void resized() override;

private:
    PresetOptionsViewport* owner;
    MappingPreset* currentPreset = nullptr;
    std::unique_ptr<vice::HorizontalLayoutManager> layout;
    std::vector<MappingOptionEditor*> shown;

    void detach (MappingOptionEditor* editor);
    void componentBeingDeleted (juce::Component& component) override;

    JUCE_LEAK_DETECTOR (PresetOptionsEditor)
};

/** The labelled ("Preset Options"), horizontally scrolling view of a preset's option editors. Option
    changes reach it synchronously and leave it from the message loop as one `presetOptionChanged` per
    round of the loop. A row narrower than the view is shown centred. Message thread. */
class PresetOptionsViewport : public juce::Component,
                              public MappingPresetNotifier,
                              public MappingOptionEditorListener,
                              private juce::AsyncUpdater
{
public:
    PresetOptionsViewport();
    ~PresetOptionsViewport() override;

    PresetOptionsEditor& getOptionsEditor() noexcept { return *optionsEditor; }
    juce::Viewport& getViewport() noexcept { return *viewport; }
    juce::Label& getLabel() noexcept { return label; }

    /** Tells the listeners from the message loop. Message thread. */
    void optionChanged (const MappingOptionEditor* editor) override;

    /** Places the row in the view: centred when narrower, at the left edge otherwise. Message thread. */
    void placeRow();

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::Label label;
    std::unique_ptr<juce::Viewport> viewport;
    juce::Component* holder = nullptr;
    PresetOptionsEditor* optionsEditor = nullptr;

    void handleAsyncUpdate() override;

    JUCE_LEAK_DETECTOR (PresetOptionsViewport)
};

} // namespace mapping
