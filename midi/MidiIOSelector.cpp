/*
 * Lets the user pick a MIDI input from a combo box and, with a toggle button, use the same device
 * name for output. The choice leaves through two string pins, midiIn and midiOut, which the box
 * and button callbacks write. refreshDevices rebuilds the list and carries the selection over by
 * name, while selectDevice sets it from outside.
 */
#include "midi/MidiIOSelector.h"
#include "mididevices/MidiDeviceLayer.h"
#include "mididevices/MidiInputs.h"

#include <cmath>
#include <limits>
#include <set>

namespace midi
{

std::vector<int> MidiIOSelector::itemIds (const juce::StringArray& names)
{
    std::vector<int> ids;
    std::set<int> taken;
    for (const auto& name : names)
    {
        // JUCE refuses the id 0, and two names of one hash would select each other.
        int id = name.hashCode();
        // Steps to the next free id, so two equal names get h and h + 1. The jump from the largest
        // int to 1 avoids a signed overflow.
        while (id == 0 || taken.count (id) != 0)
            id = id == std::numeric_limits<int>::max() ? 1 : id + 1;
        taken.insert (id);
        ids.push_back (id);
    }
    return ids;
}

MidiIOSelector::MidiIOSelector()
    : control::IOSelector (1000), midiIn (new mapping::StringPin (this)),
      midiOut (new mapping::StringPin (this))
{
    addOutputPin ("midiIn", midiIn);
    addOutputPin ("midiOut", midiOut);

    inputBox = std::make_unique<juce::ComboBox> ("Midi Input ComboBox");
    inputBox->addListener (this);
    addAndMakeVisible (*inputBox);

    outputButton = std::make_unique<juce::TextButton> ("Midi OUT", "Midi OUT");
    outputButton->setClickingTogglesState (true);
    outputButton->addListener (this);
    addAndMakeVisible (*outputButton);

    layout = std::make_unique<vice::HorizontalLayoutManager>();
    layout->addFlexibleComponent (inputBox.get());
    layout->addComponent (outputButton.get(), 80);

    // Comes last because it fills inputBox; with nothing selected yet, it writes no pin.
    refreshDevices();
}

MidiIOSelector::~MidiIOSelector()
{
    inputBox->removeListener (this);
    outputButton->removeListener (this);
    // The layout holds plain pointers to the box and the button, so it goes before them.
    layout.reset();
    inputBox.reset();
    outputButton.reset();
}

mapped::MidiIOSelectorContent MidiIOSelector::makeContent()
{
    auto* selector = new MidiIOSelector();
    return {selector, selector};
}

void MidiIOSelector::getSelection (juce::String& input, juce::String& output)
{
    input = inputBox->getText();
    output = outputButton->getToggleState() ? midiOut->value() : juce::String();
}

void MidiIOSelector::selectDevice (const juce::String& name)
{
    int index = -1;
    if (name.isNotEmpty())
        for (int i = 0; i < inputBox->getNumItems(); ++i)
            if (inputBox->getItemText (i) == name)
                index = i;
    // An empty or unknown name leaves index at -1, which deselects. The notification is
    // asynchronous, so the button is already set when comboBoxChanged decides whether midiOut
    // follows.
    inputBox->setSelectedItemIndex (index, juce::sendNotificationAsync);
    showSelectionState (name);
}

void MidiIOSelector::showSelectionState (const juce::String& name)
{
    // Silent, so buttonClicked doesn't run and midiOut is left to comboBoxChanged.
    outputButton->setToggleState (name.isNotEmpty(), juce::dontSendNotification);
}

void MidiIOSelector::refreshDevices()
{
    // Both are read before clear() wipes the selection.
    const auto selected = inputBox->getText();
    const bool hadSelection = inputBox->getSelectedId() != 0;

    inputBox->clear (juce::dontSendNotification);
    inputBox->setTextWhenNothingSelected (TRANS ("Select a Midi Input"));
    inputBox->setTextWhenNoChoicesAvailable (TRANS ("No available Midi Input"));

    MidiInputs::getInstance().startPolling (true);

    juce::StringArray names;
    for (const auto& device : MidiDeviceLayer::getInputs())
        names.add (device.name);
    const auto ids = itemIds (names);
    for (int i = 0; i < names.size(); ++i)
        inputBox->addItem (names[i], ids[static_cast<size_t> (i)]);

    if (!hadSelection)
        return;

    const int index = names.indexOf (selected);
    // A device still present is reselected silently, as the pins hold its name already. If it is
    // gone, the handler is called directly, because the silent clear() told no one, and empties
    // midiIn.
    if (index >= 0)
        inputBox->setSelectedId (ids[static_cast<size_t> (index)], juce::dontSendNotification);
    else
        comboBoxChanged (inputBox.get());
}

void MidiIOSelector::comboBoxChanged (juce::ComboBox* box)
{
    if (box != inputBox.get())
        return;
    const auto text = inputBox->getSelectedId() != 0 ? inputBox->getText() : juce::String();
    midiIn->setValue (text);
    if (outputButton->getToggleState())
        midiOut->setValue (text);
}

void MidiIOSelector::buttonClicked (juce::Button* button)
{
    if (button != outputButton.get())
        return;
    // Switching the button off, or on with nothing selected, empties midiOut.
    midiOut->setValue (outputButton->getToggleState() && inputBox->getSelectedId() != 0 ? inputBox->getText()
                                                                                        : juce::String());
}

void MidiIOSelector::resized()
{
    // Centres a 300 by 16 strip; a width of 200 gives a left edge of -50, so both sides are cut
    // equally.
    const auto left = static_cast<int> (std::lround ((getWidth() - 300) / 2.0));
    const auto top = static_cast<int> (std::lround ((getHeight() - 16) / 2.0));
    layout->layoutComponents ({left, top, 300, 16});
}

} // namespace midi
