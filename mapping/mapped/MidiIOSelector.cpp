/*
 * Carries the device choices made in a popup window into the circuit. The window's content comes
 * from an installed factory, and openPopup wires the content's outputs to the inner chip's "gui"
 * inputs. From there process copies each text to the matching output, so the circuit stays
 * connected to the same pins however often the window is closed and reopened.
 */
#include "mapping/mapped/MidiIOSelector.h"

#include <atomic>

namespace mapped
{

namespace
{

    // One factory serves all selectors of the process.
    std::atomic<MidiIOSelectorContentFactory> contentFactory{nullptr};

} // namespace

MidiIOSelectorChip::MidiIOSelectorChip()
    : guiMidiIn (new mapping::StringPin (this)), guiMidiOut (new mapping::StringPin (this)),
      midiIn (new mapping::StringPin (this)), midiOut (new mapping::StringPin (this))
{
    addInputPin ("guiMidiIn", guiMidiIn, "");
    addInputPin ("guiMidiOut", guiMidiOut, "");
    addOutputPin ("midiIn", midiIn);
    addOutputPin ("midiOut", midiOut);
}

void MidiIOSelectorChip::process (mapping::ChipPin* pin)
{
    // The pin that was reached decides which text is copied, so a new input device does not send
    // the output device again.
    if (pin == guiMidiIn)
        midiIn->setValue (guiMidiIn->value());
    else if (pin == guiMidiOut)
        midiOut->setValue (guiMidiOut->value());
}

// Closing or destroying the chip deletes the window's content, and with it the content's pins and their
// connections into the inner chip.
MidiIOSelector::MidiIOSelector() : PopupChip (new MidiIOSelectorChip()) {}

const juce::String& MidiIOSelector::className() const
{
    static const juce::String text ("MidiIOSelector");
    return text;
}

void MidiIOSelector::setContentFactory (MidiIOSelectorContentFactory factory) noexcept
{
    contentFactory.store (factory);
}

void MidiIOSelector::openPopup()
{
    // The pointer is loaded once, so the one tested for null is the one called below.
    const auto factory = contentFactory.load();
    if (getWindow() != nullptr || factory == nullptr)
        return;

    const auto content = factory();
    if (content.component == nullptr)
        return;

    if (content.chip != nullptr)
    {
        auto* inner = getChip();
        // Pairs "midiIn" with "guiMidiIn" and "midiOut" with "guiMidiOut". The constructor added
        // both inputs under these names, so renaming a pin there must be matched here; an output
        // the content lacks is skipped.
        for (const auto* name : {"In", "Out"})
            if (auto* output = content.chip->findOutputPin (juce::String ("midi") + name))
                output->connect (inner->findInputPin (juce::String ("guiMidi") + name));
    }

    showWindow ("MidiIOSelector", content.component, 400, 80, true);
}

Chip* MidiIOSelector::clone() const
{
    return new MidiIOSelector();
}

} // namespace mapped
