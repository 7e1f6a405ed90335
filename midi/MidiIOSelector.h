#pragma once

#include "foundation/vice/HorizontalLayoutManager.h"
#include "mapping/circuit/Chip.h"
#include "mapping/circuit/StringPin.h"
#include "mapping/learn/IOSelector.h"
#include "mapping/mapped/MidiIOSelector.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace midi
{

/** Picks the MIDI input of a circuit and switches its output on: a list of the present input devices and
    the toggle "Midi OUT". Its outputs "midiIn" and "midiOut" carry the chosen input's name and, while
    "Midi OUT" is on, the same name as the output (empty otherwise). The list is refreshed every second,
    the selection kept while its device is there; while a selector exists the MIDI inputs registry scans
    the devices. Every device has an item of its own, whatever its name hashes to; a selection goes by
    name. Message thread only. */
class MidiIOSelector : public control::IOSelector,
                       public mapping::Chip,
                       public juce::ComboBox::Listener,
                       public juce::Button::Listener
{
public:
    /** Refreshes every 1000 ms, and once now. */
    MidiIOSelector();
    ~MidiIOSelector() override;

    /** The list's text, and "midiOut" while "Midi OUT" is on (else empty). */
    void getSelection (juce::String& input, juce::String& output) override;

    /** Selects the device of that name (the empty name clears the selection), told later from the message
        loop; "Midi OUT" follows the name. */
    void selectDevice (const juce::String& name) override;

    /** "Midi OUT" on for a name, off for the empty one, without notice. */
    void showSelectionState (const juce::String& name) override;

    /** Lists the present input devices again, keeping the selection while its device is listed; a
        selected device that went clears "midiIn" (and "midiOut" while on). */
    void refreshDevices() override;

    void process (mapping::ChipPin*) override {}
    void comboBoxChanged (juce::ComboBox* box) override;
    void buttonClicked (juce::Button* button) override;

    /** The row, 300 by 16, centred. */
    void resized() override;

    juce::ComboBox& getInputBox() noexcept { return *inputBox; }
    juce::TextButton& getOutputButton() noexcept { return *outputButton; }
    mapping::StringPin& getMidiInPin() const noexcept { return *midiIn; }
    mapping::StringPin& getMidiOutPin() const noexcept { return *midiOut; }

    /** A selector as the content of the circuit's selector window (the window owns it). */
    static mapped::MidiIOSelectorContent makeContent();

    /** The item id each name gets in order: its hash when that is free and not 0, else the next free
        one. */
    static std::vector<int> itemIds (const juce::StringArray& names);

private:
    mapping::StringPin* const midiIn;
    mapping::StringPin* const midiOut;
    std::unique_ptr<juce::ComboBox> inputBox;
    std::unique_ptr<juce::TextButton> outputButton;
    std::unique_ptr<vice::HorizontalLayoutManager> layout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiIOSelector)
};

} // namespace midi
