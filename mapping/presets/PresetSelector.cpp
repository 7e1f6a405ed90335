/*
 * Keeps a labelled list box in step with the selection of a model it does not own. A change on the
 * message thread refreshes the list at once, one from another thread through the pending update.
 */
#include "mapping/presets/PresetSelector.h"

namespace mapping
{

PresetSelector::PresetSelector (PresetListModel* listModel)
    : model (listModel), label ({}, "Available Presets"),
      listBox (std::make_unique<juce::ListBox> ("", model)),
      layout (std::make_unique<vice::VerticalLayoutManager>())
{
    addAndMakeVisible (label);

    listBox->setMultipleSelectionEnabled (false);
    listBox->updateContent();
    listBox->setWantsKeyboardFocus (false);
    addAndMakeVisible (*listBox);

    layout->setGaps (0, 5);
    layout->addComponent (&label, 20);
    layout->addFlexibleComponent (listBox.get());

    model->addListener (this);
}

PresetSelector::~PresetSelector()
{
    cancelPendingUpdate();
    // The list box holds a pointer to the model, and the model one to this listener; both ties end
    // here.
    listBox.reset();
    layout.reset();
    model->removeListener (this);
}

void PresetSelector::presetChanged (const MappingPreset*)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        refresh();
    else
        triggerAsyncUpdate();
}

void PresetSelector::handleAsyncUpdate()
{
    refresh();
}

void PresetSelector::refresh()
{
    // Cleared silently first, so that updateContent finds no selected row beyond a shortened list
    // to report to the model.
    listBox->setSelectedRows ({}, juce::dontSendNotification);
    listBox->updateContent();

    const auto row = model->getSelectedIndex();
    if (row >= 0)
        listBox->selectRow (row, false, true);
}

void PresetSelector::resized()
{
    layout->layoutComponents (getLocalBounds());
}

} // namespace mapping
