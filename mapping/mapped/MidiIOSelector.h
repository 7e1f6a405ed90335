#pragma once

#include "mapping/mapped/PopupChip.h"

#include "mapping/circuit/StringPin.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mapped
{

/** The inner chip of a MIDI input/output selector: a text reaching "guiMidiIn" (or "guiMidiOut") is copied
    to "midiIn" (or "midiOut") and propagated, on every traversal, changed or not. The propagating thread. */
class MidiIOSelectorChip : public mapping::Chip
{
public:
    MidiIOSelectorChip();

    void process (mapping::ChipPin* pin) override;

private:
    mapping::StringPin* guiMidiIn;
    mapping::StringPin* guiMidiOut;
    mapping::StringPin* midiIn;
    mapping::StringPin* midiOut;

    JUCE_LEAK_DETECTOR (MidiIOSelectorChip)
};

/** The content of a selector's window, made by the layer that knows MIDI devices: a component whose chip
    part has the outputs "midiIn" and "midiOut". The window owns the component; the chip part goes with
    it. */
struct MidiIOSelectorContent
{
    juce::Component* component = nullptr;
    mapping::Chip* chip = nullptr;
};

/** Makes one window content; installed by the MIDI layer at start-up. */
using MidiIOSelectorContentFactory = MidiIOSelectorContent (*)();

/** The named chip "MidiIOSelector": opens a resizable "MidiIOSelector" window whose content's choices of
    MIDI device reach the circuit through the inner chip. Without an installed content factory it opens
    nothing. Message thread, except its inner chip's processing. */
class MidiIOSelector : public PopupChip
{
public:
    MidiIOSelector();

    const juce::String& className() const override;

    /** Makes a new content, connects its outputs to the inner chip and opens the window, unless it is
        open or no factory is installed. Sends nothing into the circuit. Message thread. */
    void openPopup() override;

    /** A fresh selector with empty texts and no window. */
    Chip* clone() const override;

    /** Installs the factory of window contents (null: none). Start-up, before any window opens. */
    static void setContentFactory (MidiIOSelectorContentFactory factory) noexcept;
};

} // namespace mapped
