#pragma once

#include "midi/MidiEventPin.h"
#include "midi/MidiMappingTableModel.h"
#include "midi/MidiPresetListModel.h"

#include "control/ChannelChoices.h"
#include "control/EventMapping.h"
#include "foundation/vice/VerticalLayoutManager.h"
#include "mapping/binding/EventSequenceLiveMappingEngineAdapter.h"
#include "mapping/binding/SequenceMappingDraft.h"
#include "mapping/circuit/Chip.h"
#include "mapping/learn/LiveMapper.h"
#include "mapping/learn/LiveMapperWindow.h"
#include "mapping/presets/MappingPreset.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace control
{
class ChannelChooser;
class EventMappingSet;
} // namespace control

namespace mapping
{
class PresetOptionsViewport;
class PresetSelector;
} // namespace mapping

namespace midi
{

/** The link between a sequence learn's draft and its MIDI models: the table of recorded events, whose
    event names are the chosen preset's inputs, and the list of the sequence presets of the control.
    Message thread. */
class MidiEventSequenceLiveMappingEngineAdapter : public control::EventSequenceLiveMappingEngineAdapter
{
public:
    /** Over the list and the table (neither owned). */
    MidiEventSequenceLiveMappingEngineAdapter (MidiPresetListModel& list,
                                               MidiMappingTableModel& table) noexcept
        : presetList (list), tableModel (table)
    {
    }

    void setListening (bool listening) override { tableModel.setAcceptingEvents (listening); }

    /** The table holds the events in order, the i-th assigned to the chosen preset's i-th input. */
    void showEvents (const std::vector<control::EventPtr>& events) override;

    /** For each input of the chosen preset, a copy of its event; false, the list empty, while the table is
        not complete or no preset is chosen. */
    bool getLearntEvents (std::vector<control::EventPtr>& events) override;

    /** The table offers the preset's input names. */
    void setPreset (mapping::MappingPreset* preset) override;

    /** Selects the parameters' preset and loads them into it. */
    void loadParameters (const mapping::PresetParameters& parameters) override;

    bool getPresetParameters (mapping::PresetParameters& parameters) override;
    mapping::PresetListModel* getPresetList() override { return &presetList; }

private:
    MidiPresetListModel& presetList;
    MidiMappingTableModel& tableModel;

    JUCE_DECLARE_NON_COPYABLE (MidiEventSequenceLiveMappingEngineAdapter)
};

/** The table of the recorded events with its rule above it and "Reset Table" below. Message thread. */
class MidiEventSequenceComponent : public juce::Component,
                                   public juce::Button::Listener,
                                   public MidiMappingTableModelListener
{
public:
    /** Over the table model (not owned). */
    explicit MidiEventSequenceComponent (MidiMappingTableModel& table);
    ~MidiEventSequenceComponent() override;

    void resized() override;

    /** "Reset Table": the events and their assignments go. */
    void buttonClicked (juce::Button* button) override;

    void mappingTableChanged (MidiMappingTableModel* model) override;

    juce::Label& getInfoLabel() noexcept { return *infoLabel; }
    juce::TableListBox& getListBox() noexcept { return *listBox; }
    juce::TextButton& getResetButton() noexcept { return *resetButton; }

private:
    MidiMappingTableModel& tableModel;
    std::unique_ptr<juce::TableListBox> listBox;
    std::unique_ptr<juce::TextButton> resetButton;
    std::unique_ptr<juce::Label> infoLabel;
    std::unique_ptr<vice::VerticalLayoutManager> layout;

    JUCE_DECLARE_NON_COPYABLE (MidiEventSequenceComponent)
};

/** The content of the sequence window, 620 by 500: the preset choice beside the table, the options below,
    then the optional name; the target device stays hidden. Message thread. */
class MidiEventSequenceMappingWindowComponent : public juce::Component
{
public:
    MidiEventSequenceMappingWindowComponent() = default;
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE (MidiEventSequenceMappingWindowComponent)
};

/** The window in which a mapping of several events is learnt: the events the user plays are recorded in
    the table, each assigned to an input of the chosen preset; "OK" is enabled once every input has its
    event. Message thread. */
class MidiEventSequenceMappingWindow : public control::LiveMapperWindow,
                                       public mapping::MappingPresetListener,
                                       public MidiMappingTableModelListener,
                                       public juce::ComboBox::Listener,
                                       public juce::TextEditor::Listener
{
public:
    /** On the draft and the table (neither owned), with the device choices of the control. */
    MidiEventSequenceMappingWindow (control::SequenceMappingDraft& draft, MidiMappingTableModel& table,
                                    const juce::String& title, const juce::String& message,
                                    const control::ChannelChoices& deviceChoices);
    ~MidiEventSequenceMappingWindow() override;

    /** OK (commits, stays open when the conflict question is cancelled) or Cancel (reverts). */
    void buttonClicked (juce::Button* button);

    void presetChanged (const mapping::MappingPreset* preset) override;
    void presetOptionChanged (const mapping::MappingPreset* preset) override;
    void mappingTableChanged (MidiMappingTableModel* model) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void textEditorTextChanged (juce::TextEditor&) override {}
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;

    MidiEventSequenceMappingWindowComponent& getContent() noexcept { return *content; }
    MidiEventSequenceComponent& getSequenceComponent() noexcept { return *sequence; }
    mapping::PresetSelector& getPresetSelector() noexcept { return *presetSelector; }
    mapping::PresetOptionsViewport& getOptionsViewport() noexcept { return *optionsViewport; }
    juce::TextEditor& getNameEditor() noexcept { return *nameEditor; }
    control::SequenceMappingDraft& getDraft() noexcept { return draft; }
    MidiMappingTableModel& getTableModel() noexcept { return tableModel; }

private:
    control::SequenceMappingDraft& draft;
    MidiMappingTableModel& tableModel;
    std::unique_ptr<MidiEventSequenceMappingWindowComponent> content;
    std::unique_ptr<MidiEventSequenceComponent> sequence;
    std::unique_ptr<mapping::PresetOptionsViewport> optionsViewport;
    std::unique_ptr<mapping::PresetSelector> presetSelector;
    std::unique_ptr<juce::Label> nameLabel;
    std::unique_ptr<juce::TextEditor> nameEditor;
    std::unique_ptr<juce::Label> deviceLabel;
    std::unique_ptr<control::ChannelChooser> deviceChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiEventSequenceMappingWindow)
};

/** Learns a mapping of several events for a control the catalogue names (a jog with "Touch" and "Move"):
    while its window is open every event on "input" is recorded in the table, unless it drives a modifier
    and the learnt control is none, and goes on to "output". Used with its window only. Lives for one
    learn; close its window before deleting it.

    Threads: process on the thread that carries the event (the table takes its own lock); everything else
    on the message thread. */
class MidiEventSequenceLiveMapper : public control::LiveMapper, public mapping::Chip
{
public:
    /** A learn of the command mapping at position (-1: a new mapping) in the set (not owned), which has a
        control centre. */
    MidiEventSequenceLiveMapper (control::EventMappingSet& set, const control::EventMapping& commandMapping,
                                 int position);

    /** Deletes the draft, the adapter, the table and the list, then the option editors of every MIDI
        preset. The window must be closed. */
    ~MidiEventSequenceLiveMapper() override;

    mapping::ChipPin* getInputPin() override { return input; }
    mapping::ChipPin* getOutputPin() override { return output; }

    /** Titles the window with the control's label, styles it and starts the draft. */
    juce::Component* createWindow (juce::Component* lookAndFeelSource) override;

    /** Deletes the window, if any. */
    void closeWindow() override;

    /** An event on "input": recorded (see the class), then sent on. */
    void process (mapping::ChipPin* pin) override;

    control::SequenceMappingDraft& getDraft() noexcept { return *draft; }
    MidiMappingTableModel& getTableModel() noexcept { return *tableModel; }
    MidiPresetListModel& getPresetList() noexcept { return *presetList; }
    MidiEventSequenceMappingWindow* getWindow() const noexcept { return window.get(); }

private:
    MidiEventPin* input;
    MidiEventPin* output;
    control::EventMappingSet& set;
    std::unique_ptr<MidiPresetListModel> presetList;
    std::unique_ptr<MidiMappingTableModel> tableModel;
    std::unique_ptr<MidiEventSequenceLiveMappingEngineAdapter> adapter;
    std::unique_ptr<control::SequenceMappingDraft> draft;
    std::unique_ptr<MidiEventSequenceMappingWindow> window;
    bool learnsModifier;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiEventSequenceLiveMapper)
};

} // namespace midi
