#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace graph
{

/** Writes the text of a circuit document in the layout the presets keep theirs in: the objects one a line
    in id order, then the connections one a line, numbered in the order they are made. The id order is
    the order in which an event source serves its targets, so callers choose ids with that in mind. Any
    thread; one writer per document. */
class GraphDocumentWriter
{
public:
    /** A document with no objects whose first connection gets firstConnectionId. */
    explicit GraphDocumentWriter (int firstConnectionId = 100) : nextConnectionId (firstConnectionId) {}

    /** Adds the object with the id; element is the rest of its element after the id, from its name to
        its end ("name=\"command\" classname=\"CommandSink\"/>"). */
    void addObject (int id, const juce::String& element);

    /** Connects the source object's output to the destination object's input. */
    void connect (int source, const char* sourceName, int destination, const char* destinationName);

    /** The whole document, without a final line break. */
    juce::String toText() const;

private:
    struct Object
    {
        int id;
        juce::String element;
    };

    std::vector<Object> objects;
    juce::String connections;
    int nextConnectionId;
};

} // namespace graph
