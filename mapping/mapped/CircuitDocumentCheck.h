#pragma once

#include <juce_core/juce_core.h>

namespace mapped
{

/** Reads a circuit document into a fresh engine of the process's plugin (PluginHolder), drops the
    circuit and answers the reader's problems, each naming the document: none for a document that builds
    whole. The thread that builds circuits. */
juce::StringArray checkCircuitDocument (const juce::String& text, const juce::String& documentName);

} // namespace mapped
