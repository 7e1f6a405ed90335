/*
 * Records the MIDI events a user plays, ties them to the inputs of a chosen preset and turns the
 * result into a mapping of several events. An event arrives in the mapper's process, goes into the
 * shared table model and from there notifies the list view and the window, which passes the change
 * to the draft. The draft reaches the table and the preset list through the adapter. The mapper
 * owns list, table, adapter, draft and window, while the others hold plain references, so the
 * window has to go first and the list last.
 */
#include "midi/MidiEventSequenceLiveMapper.h"
#include "midi/MidiPresetRegistry.h"

#include "control/ChannelChooser.h"
#include "control/ControlAddress.h"
#include "control/ControlCenter.h"
#include "control/EventMappingSet.h"
#include "mapping/presets/PresetOptionsViewport.h"
#include "mapping/presets/PresetParameters.h"
#include "mapping/presets/PresetSelector.h"

namespace midi
{

//==============================================================================
void MidiEventSequenceLiveMappingEngineAdapter::showEvents (const std::vector<control::EventPtr>& events)
{
    // Rows are rebuilt from nothing because names are assigned by row index below. An event that
    // is not a MidiEvent adds no row, so the events after it move up by one.
    tableModel.clearEvents();
    for (const auto& event : events)
        if (const auto* midiEvent = dynamic_cast<const MidiEvent*> (event.get()))
            tableModel.addEvent (*midiEvent);

    // Without a selected preset the events are still shown, but no row is given a name.
    if (auto* preset = presetList.getSelectedPreset())
        for (int i = 0; i < preset->getEventCount(); ++i)
            tableModel.assignName (i, preset->getEventName (i));
}

bool MidiEventSequenceLiveMappingEngineAdapter::getLearntEvents (std::vector<control::EventPtr>& events)
{
    events.clear();
    auto* preset = presetList.getSelectedPreset();
    if (preset == nullptr || !tableModel.isComplete())
        return false;

    // The result follows the order of the preset's inputs, not the order of playing: with inputs
    // "Touch" and "Move", a table recorded as Move, Touch still gives Touch first. The release
    // hands the ownership of each event to the EventPtr in the list.
    for (int i = 0; i < preset->getEventCount(); ++i)
        if (auto event = tableModel.getEventForName (preset->getEventName (i)))
            events.push_back (control::EventPtr (event.release()));
    return true;
}

void MidiEventSequenceLiveMappingEngineAdapter::setPreset (mapping::MappingPreset* preset)
{
    // The old names go even when the preset is null, so that a table without a preset offers none.
    tableModel.clearNames();
    if (preset != nullptr)
        for (int i = 0; i < preset->getEventCount(); ++i)
            tableModel.addName (preset->getEventName (i));
}

void MidiEventSequenceLiveMappingEngineAdapter::loadParameters (const mapping::PresetParameters& parameters)
{
    presetList.selectPreset (parameters, false);
}

bool MidiEventSequenceLiveMappingEngineAdapter::getPresetParameters (mapping::PresetParameters& parameters)
{
    // On failure the caller's parameters are left as they were.
    auto* preset = presetList.getSelectedPreset();
    if (preset == nullptr)
        return false;
    parameters.initFromPreset (preset);
    return true;
}

//==============================================================================
MidiEventSequenceComponent::MidiEventSequenceComponent (MidiMappingTableModel& table) : tableModel (table)
{
    tableModel.addListener (this);

    infoLabel = std::make_unique<juce::Label> ("infoLabel",
                                               TRANS ("Please assign all midi events to a group control."));
    infoLabel->setFont (juce::Font (12.0f, juce::Font::italic));
    addAndMakeVisible (*infoLabel);

    resetButton = std::make_unique<juce::TextButton> (TRANS ("Reset Table"));
    resetButton->addListener (this);
    addAndMakeVisible (*resetButton);

    listBox = std::make_unique<juce::TableListBox> ("MidiEventsListBox", &tableModel);
    listBox->setHeaderHeight (20);
    listBox->setRowHeight (20);
    // The second argument is the column id by which JUCE asks the model for a cell, so 1, 2 and 3
    // have to agree with the table model. The last argument, -1, sets no maximum width.
    auto& header = listBox->getHeader();
    header.addColumn ("#", 1, 20, 30, -1);
    header.addColumn (TRANS ("Event"), 2, 100, 30, -1);
    header.addColumn (TRANS ("Control"), 3, 100, 30, -1);
    addAndMakeVisible (*listBox);

    layout = std::make_unique<vice::VerticalLayoutManager>();
    layout->addComponent (infoLabel.get(), 20);
    layout->addFlexibleComponent (listBox.get());
    layout->addComponent (resetButton.get(), 20);
}

MidiEventSequenceComponent::~MidiEventSequenceComponent()
{
    // The table model belongs to the mapper and outlives this component, so it must not keep a
    // pointer to it.
    tableModel.removeListener (this);
    resetButton->removeListener (this);
    // The layout was given plain pointers to the three components and therefore goes before them.
    layout.reset();
    listBox.reset();
    resetButton.reset();
    infoLabel.reset();
}

void MidiEventSequenceComponent::resized()
{
    layout->layoutComponents (getLocalBounds());
}

void MidiEventSequenceComponent::buttonClicked (juce::Button* button)
{
    if (button == resetButton.get())
    {
        tableModel.clearEvents();
        // Delivers a pending change notice at once instead of in a later message, so the list and
        // the window's OK button match the emptied table when this returns.
        tableModel.handleUpdateNowIfNeeded();
    }
}

void MidiEventSequenceComponent::mappingTableChanged (MidiMappingTableModel*)
{
    // updateContent picks up a changed number of rows; the repaint is needed as well, since a new
    // assignment alters a cell while the number stays the same.
    listBox->updateContent();
    listBox->repaint();
}

//==============================================================================
void MidiEventSequenceMappingWindowComponent::resized()
{
    const int w = getWidth();
    // Children are addressed by index, in the order in which the window's constructor adds them.
    // Reordering that list, or bringing a child to the front, would give the parts each other's
    // places. With fewer than seven children nothing is placed.
    const auto& children = getChildren();
    if (children.size() < 7)
        return;

    // At a width of 620 the table gets 620 - 280 = 340, after a gap of 20 beside the preset
    // choice. The rows end at 200, 430, 460 and 490 of the 500 high content. Indices 3 and 4, the
    // device label and chooser, are passed over because they stay hidden.
    children[0]->setBounds (0, 0, 260, 200);
    children[1]->setBounds (280, 0, w - 280, 200);
    children[2]->setBounds (0, 210, w, 220);
    children[5]->setBounds (0, 440, w, 20);
    children[6]->setBounds (0, 470, w, 20);
}

//==============================================================================
MidiEventSequenceMappingWindow::MidiEventSequenceMappingWindow (control::SequenceMappingDraft& learnDraft,
                                                                MidiMappingTableModel& table,
                                                                const juce::String& title,
                                                                const juce::String& message,
                                                                const control::ChannelChoices& deviceChoices)
    : LiveMapperWindow (title, message), draft (learnDraft), tableModel (table)
{
    deviceChooser = std::make_unique<control::ChannelChooser>();
    auto* list = draft.getPresetList();
    if (list != nullptr)
        list->addListener (this);

    presetSelector = std::make_unique<mapping::PresetSelector> (list);
    tableModel.addListener (this);
    optionsViewport = std::make_unique<mapping::PresetOptionsViewport>();
    optionsViewport->addListener (this);
    sequence = std::make_unique<MidiEventSequenceComponent> (tableModel);

    deviceLabel = std::make_unique<juce::Label> (juce::String(), TRANS ("Target Device"));
    deviceChooser->setChoices (deviceChoices);
    deviceChooser->addListener (this);

    nameLabel = std::make_unique<juce::Label> (juce::String(), TRANS ("Optional name"));
    nameEditor = std::make_unique<juce::TextEditor>();
    nameEditor->setMultiLine (false);
    nameEditor->addListener (this);
    nameEditor->setText (draft.getName(), false);

    content = std::make_unique<MidiEventSequenceMappingWindowComponent>();
    // addChildComponent leaves a part's visibility alone, so all seven get their index here, while
    // the next loop shows only five of them.
    for (auto* part : std::initializer_list<juce::Component*>{
             presetSelector.get(), sequence.get(), optionsViewport.get(), deviceLabel.get(),
             deviceChooser.get(), nameLabel.get(), nameEditor.get()})
        content->addChildComponent (part);
    for (auto* part : std::initializer_list<juce::Component*>{
             presetSelector.get(), sequence.get(), optionsViewport.get(), nameLabel.get(), nameEditor.get()})
        part->setVisible (true);
    // The size is set after the children are added, because it triggers resized, which does
    // nothing until all seven are there.
    content->setSize (620, 500);
    addCustomComponent (content.get());

    addButton (TRANS ("OK"), 0);
    addButton (TRANS ("Cancel"), 1);
    // Escape is used in the name field to restore the stored name, so it must not close the window
    // too.
    setEscapeKeyCancels (false);
    routeButtonClicks ([this] (juce::Button* button) { buttonClicked (button); });
    // Stays disabled until mappingTableChanged finds the table complete.
    if (auto* ok = getButton (0))
        ok->setEnabled (false);

    // Done last: a change of the selection arrives in presetChanged, which uses the options
    // viewport and the sequence component without a null check.
    if (auto* midiList = dynamic_cast<MidiPresetListModel*> (list))
        midiList->filterForSequence();
}

MidiEventSequenceMappingWindow::~MidiEventSequenceMappingWindow()
{
    // Draft, preset list and table live on after the window, so it unregisters from them before
    // its members go.
    deviceChooser->removeListener (this);
    tableModel.removeListener (this);
    if (auto* list = draft.getPresetList())
        list->removeListener (this);
    optionsViewport->removeListener (this);
    nameEditor->removeListener (this);
    // The content is owned by this class, so it is taken out of the base window before being
    // deleted. Deleting the content does not delete its children; their own pointers do that
    // below.
    removeCustomComponent (0);

    content.reset();
    deviceChooser.reset();
    sequence.reset();
    optionsViewport.reset();
    presetSelector.reset();
    deviceLabel.reset();
    nameLabel.reset();
    nameEditor.reset();
}

void MidiEventSequenceMappingWindow::buttonClicked (juce::Button* button)
{
    // Command ID 1 is Cancel; any other button counts as OK. When the draft refuses to revert, the
    // window stays open.
    if (button->getCommandID() == 1)
    {
        if (draft.revert())
            exitModalState (1);
        return;
    }

    // Reads the editor directly, since the text may not yet have been stored by Return or by a
    // loss of focus.
    draft.setName (nameEditor->getText());
    // The draft's question may outlast the window; the draft goes with its mapper, and its answer with it.
    draft.confirmConflicts (
        [window = juce::Component::SafePointer<MidiEventSequenceMappingWindow> (this)] (bool confirmed)
        {
            // The safe pointer turns null once the window is deleted, so a late answer touches
            // nothing. A refusal leaves the window open and the learn running.
            if (!confirmed || window == nullptr)
                return;
            window->draft.stopLearning();
            window->exitModalState (0);
        });
}

void MidiEventSequenceMappingWindow::presetChanged (const mapping::MappingPreset*)
{
    // The selection is read from the list instead of the argument. A missing list or selection
    // passes null on, which clears the preset in both the options editor and the draft.
    auto* list = draft.getPresetList();
    auto* preset = list != nullptr ? list->getSelectedPreset() : nullptr;
    optionsViewport->getOptionsEditor().setPreset (preset);
    draft.setPreset (preset);
    sequence->getListBox().updateContent();
    sequence->getListBox().repaint();
}

void MidiEventSequenceMappingWindow::presetOptionChanged (const mapping::MappingPreset*)
{
    draft.presetOptionChanged();
}

void MidiEventSequenceMappingWindow::mappingTableChanged (MidiMappingTableModel*)
{
    if (auto* ok = getButton (0))
        ok->setEnabled (tableModel.isComplete());
    draft.updateFromTable();
}

void MidiEventSequenceMappingWindow::comboBoxChanged (juce::ComboBox* box)
{
    if (box == deviceChooser.get())
        draft.setTargetDevice (static_cast<uint8_t> (deviceChooser->getSelectedChannel()));
}

void MidiEventSequenceMappingWindow::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    draft.setName (editor.getText());
}

void MidiEventSequenceMappingWindow::textEditorFocusLost (juce::TextEditor& editor)
{
    draft.setName (editor.getText());
}

void MidiEventSequenceMappingWindow::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    // Drops what was typed since the last store: with "A" stored and "AB" typed, the field shows
    // "A" again. The change message this sends ends in the empty textEditorTextChanged, so the
    // draft is not altered.
    editor.setText (draft.getName(), true);
}

//==============================================================================
MidiEventSequenceLiveMapper::MidiEventSequenceLiveMapper (control::EventMappingSet& mappingSet,
                                                          const control::EventMapping& commandMapping,
                                                          int position)
    : LiveMapper (mappingSet.getControlCenter()), input (new MidiEventPin (this)),
      output (new MidiEventPin (this)), set (mappingSet),
      learnsModifier (commandMapping.getFirstCommand().getAddress().getSpace() ==
                      control::ControlAddress::Spaces::modifier)
{
    addInputPin ("input", input, input->getDefaultValueText());
    addOutputPin ("output", output);

    jassert (set.getControlCenter() != nullptr);
    // Built in order of dependence: the adapter refers to the list and the table, and the draft
    // works through the adapter. The destructor takes them down in reverse.
    presetList = std::make_unique<MidiPresetListModel> (*set.getControlCenter(), commandMapping);
    tableModel = std::make_unique<MidiMappingTableModel>();
    adapter = std::make_unique<MidiEventSequenceLiveMappingEngineAdapter> (*presetList, *tableModel);
    draft = std::make_unique<control::SequenceMappingDraft> (adapter.get(), &set, commandMapping, position);
}

MidiEventSequenceLiveMapper::~MidiEventSequenceLiveMapper()
{
    jassert (window == nullptr);
    // The window's destructor still calls the draft and the table, so it has to run before they
    // are deleted.
    closeWindow();
    draft.reset();
    adapter.reset();
    tableModel.reset();
    presetList.reset();

    // The registry and its presets are shared and survive this mapper, so editors made for this
    // learn would otherwise stay in them. This comes after the window, whose options viewport
    // works on those presets.
    auto& registry = MidiPresetRegistry::getInstance();
    for (int i = 0; i < registry.getCount(); ++i)
        if (auto* preset = registry.getAt (i))
            preset->clearOptionEditors();
}

juce::Component* MidiEventSequenceLiveMapper::createWindow (juce::Component* lookAndFeelSource)
{
    auto* centre = getControlCenter();
    const auto& commandMapping = draft->getCommandMapping();
    juce::String label;
    if (centre != nullptr && commandMapping.getCommandCount() > 0)
        label = centre->getControlLabel (commandMapping.getFirstCommand().getAddress());

    control::ChannelChoices choices;
    if (centre != nullptr)
        centre->fillChannelChoices (commandMapping, choices);

    window = std::make_unique<MidiEventSequenceMappingWindow> (
        *draft, *tableModel, TRANS ("Complex midi control mapping for ") + "\"" + label + "\"",
        juce::String(), choices);
    applyLookAndFeel (*window, lookAndFeelSource);
    // Loaded once the window exists, so that the window, already listening to table and list, sees
    // the changes.
    draft->loadExistingMapping();
    return window.get();
}

void MidiEventSequenceLiveMapper::closeWindow()
{
    // With no window open this does nothing, so the destructor can call it after an earlier close.
    if (window != nullptr)
        window->setLookAndFeel (nullptr);
    window.reset();
}

void MidiEventSequenceLiveMapper::process (mapping::ChipPin* pin)
{
    if (pin != input)
        return;

    const MidiEvent copy (input->getEvent());
    // When a modifier is being learnt, every event is recorded. Otherwise an event that drives a
    // modifier is left out, so that holding one while playing adds no row. Either way the event is
    // sent on below.
    if (learnsModifier || !set.isModifierEvent (copy))
        tableModel->addEvent (copy);
    output->send (copy);
}

} // namespace midi
