#pragma once

#include <juce_core/juce_core.h>

namespace graph
{
class GraphModel;
}

namespace mapped
{

/** One line for each group of two or more objects of the graph wired in a loop through flow connections,
    naming the document and the objects; an object feeding its own input is no loop. A value sent around
    a loop is cut off by the push's traversal budget, so such a circuit still ends. Any thread that holds
    the graph. */
juce::StringArray describeObjectLoops (const graph::GraphModel& graph, const juce::String& documentName);

/** Reads a circuit document into a fresh engine of the process's plugin (PluginHolder), drops the
    circuit and answers the reader's problems, each naming the document: none for a document that builds
    whole. The thread that builds circuits. */
juce::StringArray checkCircuitDocument (const juce::String& text, const juce::String& documentName);

} // namespace mapped
