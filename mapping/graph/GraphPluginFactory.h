#pragma once

#include "mapping/graph/GraphPlugin.h"

#include <juce_core/juce_core.h>

namespace graph
{

/** Finds the plugin a circuit document names. The building thread. */
class GraphPluginFactory
{
public:
    virtual ~GraphPluginFactory() = default;

    /** The plugin for the name, or null. */
    virtual graph_plugin::GraphPlugin* findPlugin (const juce::String& name) = 0;
};

/** A factory of one plugin, which it answers for every name: a document's plugin name selects nothing.
    The plugin is not owned. */
class SingleGraphPluginFactory : public GraphPluginFactory
{
public:
    explicit SingleGraphPluginFactory (graph_plugin::GraphPlugin* onlyPlugin) noexcept : plugin (onlyPlugin)
    {
    }

    graph_plugin::GraphPlugin* findPlugin (const juce::String&) override { return plugin; }

private:
    graph_plugin::GraphPlugin* plugin;
};

} // namespace graph
