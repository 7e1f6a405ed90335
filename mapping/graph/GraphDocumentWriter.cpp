/*
 * Collects objects and connections and joins them into one document: objects are kept as they come
 * and ordered only when the text is asked for, while each connection becomes a finished line at
 * once.
 */
#include "mapping/graph/GraphDocumentWriter.h"

#include <algorithm>

namespace graph
{

void GraphDocumentWriter::addObject (int id, const juce::String& element)
{
    objects.push_back ({id, element});
}

void GraphDocumentWriter::connect (int source, const char* sourceName, int destination,
                                   const char* destinationName)
{
    // With a first id of 100, two calls write 100 and 101.
    connections << "    <connection id=\"" << nextConnectionId++ << "\" source-object-id=\"" << source
                << "\" source-name=\"" << sourceName << "\" destination-object-id=\"" << destination
                << "\" destination-name=\"" << destinationName << "\"/>\n";
}

juce::String GraphDocumentWriter::toText() const
{
    auto sorted = objects;
    // Sorts a copy, leaving the writer unchanged; stable, so objects sharing an id keep their
    // adding order.
    std::stable_sort (sorted.begin(), sorted.end(),
                      [] (const Object& a, const Object& b) { return a.id < b.id; });

    juce::String text ("<graph plugin=\"mapped\" name=\"Untitled\">\n  <objects>\n");
    for (const auto& object : sorted)
        text << "    <object id=\"" << object.id << "\" " << object.element << "\n";
    return text << "  </objects>\n  <flow-connections>\n" << connections << "  </flow-connections>\n</graph>";
}

} // namespace graph
