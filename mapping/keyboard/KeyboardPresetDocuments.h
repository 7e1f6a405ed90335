#pragma once

#include <juce_core/juce_core.h>

namespace control::keyboard_documents
{

/** The circuit documents of the eight keyboard presets, in the graph format of the mapping circuits.
    Each is written once, on first use; any thread. */
const juce::String& triggerButton();
const juce::String& holderButton();
const juce::String& togglerButton();
const juce::String& incDecButton();
const juce::String& incButton();
const juce::String& decButton();
const juce::String& directButton();
const juce::String& directIntegerButton();

} // namespace control::keyboard_documents
