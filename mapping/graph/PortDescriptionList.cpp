/*
 * Builds one object's port list: each append returns the index that addChoice later takes, and
 * null text is stored as empty text.
 */
#include "mapping/graph/PortDescriptionList.h"

namespace graph_plugin
{

PortDescription::PortDescription (const char* portName, int32_t portDirection, PortKind portKind)
    : name (juce::String::fromUTF8 (portName != nullptr ? portName : "")), direction (portDirection),
      kind (portKind)
{
}

int PortDescriptionList::add (const char* name, int32_t direction, PortKind kind)
{
    ports.add (new PortDescription (name, direction, kind));
    return ports.size() - 1;
}

int PortDescriptionList::addChoice (int portIndex, const char* text)
{
    // OwnedArray yields null for an index outside the list, which covers negative ones too.
    auto* port = ports[portIndex];
    if (port == nullptr)
        return -1;

    port->choices.add (juce::String::fromUTF8 (text != nullptr ? text : ""));
    return port->choices.size() - 1;
}

} // namespace graph_plugin
