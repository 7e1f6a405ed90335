#pragma once

#include "mapping/learn/LiveMapperWindow.h"
#include "mapping/presets/MappingPreset.h"

#include "control/ChannelChoices.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace mapping
{
class PresetOptionsViewport;
class PresetSelector;
} // namespace mapping

namespace control
{

class ChannelChooser;
class SingleEventLiveMappingEngine;

/** The content of the single-event mapping window: the preset choice, its options, the (hidden) target
    device and the optional name, 450 by 450. Message thread. */
class SingleEventMappingWindowComponent : public juce::Component
{
public:
    SingleEventMappingWindowComponent() = default;

    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE (SingleEventMappingWindowComponent)
};

/** The window in which one single-event mapping is learnt: the live mapper's title and message (the
    learnt event), the preset choice with the chosen preset's options, the optional name, OK (confirms the
    conflicts; stays open when the user cancels the question) and Cancel (reverts). Escape does not end
    the window: keys are what it learns. Message thread; preset notices from other threads come over
    through a posted message. */
class SingleEventMappingWindow : public LiveMapperWindow,
                                 public mapping::MappingPresetListener,
                                 public juce::ComboBox::Listener,
                                 public juce::TextEditor::Listener,
                                 public juce::MessageListener
{
public:
    /** The window on the engine (not owned), with the device choices of the command's control. */
    SingleEventMappingWindow (SingleEventLiveMappingEngine* engine, const juce::String& title,
                              const juce::String& message, const ChannelChoices& deviceChoices);
    ~SingleEventMappingWindow() override;

    /** OK or Cancel. */
    virtual void buttonClicked (juce::Button* button);

    void lookAndFeelChanged() override;
    void presetChanged (const mapping::MappingPreset* preset) override;
    void presetOptionChanged (const mapping::MappingPreset* preset) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void textEditorTextChanged (juce::TextEditor&) override {}
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;
    void handleMessage (const juce::Message& message) override;

    SingleEventMappingWindowComponent& getContent() noexcept { return *content; }
    mapping::PresetSelector& getPresetSelector() noexcept { return *presetSelector; }
    mapping::PresetOptionsViewport& getOptionsViewport() noexcept { return *optionsViewport; }
    juce::Label& getNameLabel() noexcept { return *nameLabel; }
    juce::TextEditor& getNameEditor() noexcept { return *nameEditor; }
    juce::Label& getDeviceLabel() noexcept { return *deviceLabel; }
    ChannelChooser& getDeviceChooser() noexcept { return *deviceChooser; }

private:
    SingleEventLiveMappingEngine* engine;
    std::unique_ptr<SingleEventMappingWindowComponent> content;
    std::unique_ptr<mapping::PresetOptionsViewport> optionsViewport;
    std::unique_ptr<mapping::PresetSelector> presetSelector;
    std::unique_ptr<juce::Label> nameLabel;
    std::unique_ptr<juce::TextEditor> nameEditor;
    std::unique_ptr<juce::Label> deviceLabel;
    std::unique_ptr<ChannelChooser> deviceChooser;

    void presetChangedOnMessageThread();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SingleEventMappingWindow)
};

} // namespace control
