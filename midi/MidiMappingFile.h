#pragma once

#include "midi/MidiInputMappings.h"

#include "control/ControlAddress.h"
#include "mapping/presets/PresetParameters.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace midi
{

/** Reads an "input-mappings" element into the table, after the table's own clear: the 14-bit pair tables
    ("fourteenBitsMidiTable" > "pair"; a table without "channel" applies to every channel and ends the
    tables when it is not the first), then each "mapping" whose events, controls (by alias) and registered
    preset with its "parameters" load. What does not load is kept and written back: a mapping whose alias
    does not resolve yet waits for resolvePending, partly added when another of its controls did; a
    modifier mapping of an "Integer" preset is read as its "Modifier" preset. Always true. Message
    thread. */
bool readInputMappings (MidiInputMappings& table, const juce::XmlElement& element,
                        const control::AliasTranslator& translator, const control::Controllable& centre);

/** A new "input-mappings" element of the table: every pair table read, empty ones too, the elements that
    were not read, the mappings in the order added with numbers as "0x" and lower-case digits and the
    parameters sorted, then the mappings that did not load, as they were read. Message thread. */
std::unique_ptr<juce::XmlElement> writeInputMappings (const MidiInputMappings& table,
                                                      const control::AliasTranslator& translator);

/** Reads the "parameters" of a "preset" element and finds its preset, by its "name", among the registered
    MIDI presets; false when either fails. Message thread. */
bool readPresetParameters (const juce::XmlElement& preset, mapping::PresetParameters& parameters);

/** Whether the centre describes a control at the address that takes commands. Any thread. */
bool isInputControl (const control::Controllable& centre, const control::ControlAddress& address);

} // namespace midi
