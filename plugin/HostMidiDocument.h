#pragma once

#include <juce_core/juce_core.h>

/** The plug-in's built-in controller document for the host's MIDI ("VST" by "MIDI", device "VST MIDI"):
    one note per pad of the ten by ten grid, n = 10 (column - 1) + row on channel 1, held through the
    "Holder Button" preset, and the pad's play state sent back as the same note at 127 or 0. */
namespace host_midi_document
{

/** The document's controller id. */
constexpr const char* kId = "1234084399";

/** The document as XML text, built once; the text stays for the process. Any thread. */
const juce::String& getText();

/** The note of the pad at column and row (both from 1): 10 (column - 1) + row. */
constexpr int noteOf (int column, int row) noexcept
{
    return 10 * (column - 1) + row;
}

/** A number as the document writes it: lower-case hexadecimal after "0x", no leading zeros. */
juce::String hex (int value);

} // namespace host_midi_document
