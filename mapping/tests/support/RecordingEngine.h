#pragma once

#include "mapping/graph/GraphConnectionModel.h"
#include "mapping/graph/GraphEngine.h"
#include "mapping/graph/GraphPlugin.h"

#include <juce_core/juce_core.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace mapping_testing
{

/** What a recording engine accepts. */
struct EngineRules
{
    std::set<juce::String> refusedClasses{""}; // createObject refuses these class names
    bool refuseConnections = false;
    bool takesChildren = false; // acceptsChildren, acceptsParent and insertChild answer true
    bool severalParents = false;
    int maxChildren = -1; // written by acceptsChildren when 0 or more
};

class RecordingPlugin;

/** An engine that logs every call, in order, to its plugin's log. Every object has the input pins "in",
    "x" and "y" (values any text but "bad") and the output pin "out"; a connection runs from an existing
    object's "out" to an existing object's input, once. */
class RecordingEngine : public graph_plugin::GraphEngine
{
public:
    RecordingEngine (RecordingPlugin* owner, EngineRules engineRules);

    bool createObject (const char* className, const lube::Id& id) override
    {
        log ("createObject " + juce::String::fromUTF8 (className) + " " + text (id));
        if (rules.refusedClasses.count (juce::String::fromUTF8 (className)) != 0)
            return false;
        objects[id.getValue()] = juce::String::fromUTF8 (className);
        return true;
    }

    void destroyObject (const lube::Id& id) override
    {
        log ("destroyObject " + text (id));
        objects.erase (id.getValue());
    }

    const char* objectClassName (const lube::Id& id) override
    {
        const auto found = objects.find (id.getValue());
        if (found == objects.end())
            return nullptr;
        returned = found->second.toStdString();
        return returned.c_str();
    }

    void* getObject (const lube::Id& id) override
    {
        const auto found = objects.find (id.getValue());
        return found != objects.end() ? &found->second : nullptr;
    }

    void openObjectPopup (const lube::Id& id) override { log ("openObjectPopup " + text (id)); }

    void describePorts (const lube::Id& id, graph_plugin::PortDescriptionList& list) override
    {
        log ("describePorts " + text (id));
        list.addValuePort (("in" + text (id)).toRawUTF8(), 1);
        list.addTriggerPort (("out" + text (id)).toRawUTF8(), 2);
    }

    bool setPortValue (const lube::Id& id, const char* pin, const char* value, bool propagate) override
    {
        const auto pinName = juce::String::fromUTF8 (pin);
        const auto valueText = juce::String::fromUTF8 (value);
        log ("setPortValue " + text (id) + " " + pinName + "=" + valueText + (propagate ? " propagate" : ""));
        if (objects.count (id.getValue()) == 0 || !isInput (pinName) || valueText == "bad")
            return false;
        values[{id.getValue(), pinName}] = valueText;
        return true;
    }

    const char* getPortValue (const lube::Id& id, const char* pin) override
    {
        const auto found = values.find ({id.getValue(), juce::String::fromUTF8 (pin)});
        if (found == values.end())
            return nullptr;
        returned = found->second.toStdString();
        return returned.c_str();
    }

    bool replacesInputConnection (const graph::GraphConnectionModel* connection) override
    {
        log ("replacesInputConnection " + text (connection->getId()));
        return false;
    }

    bool connect (const lube::Id& source, const char* sourcePin, const lube::Id& destination,
                  const char* destinationPin) override
    {
        const auto key = connectionText (source, sourcePin, destination, destinationPin);
        log ("connect " + key);
        if (rules.refuseConnections || objects.count (source.getValue()) == 0 ||
            objects.count (destination.getValue()) == 0 || juce::String::fromUTF8 (sourcePin) != "out" ||
            !isInput (juce::String::fromUTF8 (destinationPin)) || connections.count (key) != 0)
            return false;
        connections.insert (key);
        return true;
    }

    bool disconnect (const lube::Id& source, const char* sourcePin, const lube::Id& destination,
                     const char* destinationPin) override
    {
        const auto key = connectionText (source, sourcePin, destination, destinationPin);
        log ("disconnect " + key);
        return connections.erase (key) != 0;
    }

    bool acceptsParent (const lube::Id& id) override
    {
        log ("acceptsParent " + text (id));
        return rules.takesChildren;
    }

    bool acceptsChildren (const lube::Id& id, int* maximum) override
    {
        log ("acceptsChildren " + text (id));
        if (maximum != nullptr && rules.maxChildren >= 0)
            *maximum = rules.maxChildren;
        return rules.takesChildren;
    }

    bool allowsSeveralParents (const lube::Id& id) override
    {
        log ("allowsSeveralParents " + text (id));
        return rules.severalParents;
    }

    int getNumChildren (const lube::Id& id) override
    {
        log ("getNumChildren " + text (id));
        return children[id.getValue()];
    }

    bool insertChild (const lube::Id& parent, const lube::Id& child, int* index) override
    {
        log ("insertChild " + text (parent) + " " + text (child) + " " + juce::String (*index));
        if (!rules.takesChildren)
            return false;
        ++children[parent.getValue()];
        return true;
    }

    bool removeChild (const lube::Id& parent, int* index) override
    {
        log ("removeChild " + text (parent) + " " + juce::String (*index));
        if (!rules.takesChildren || children[parent.getValue()] == 0)
            return false;
        --children[parent.getValue()];
        return true;
    }

    bool knows (const lube::Id& id) const { return objects.count (id.getValue()) != 0; }

    static juce::String text (const lube::Id& id)
    {
        return juce::String (static_cast<juce::uint64> (id.getValue()));
    }

private:
    RecordingPlugin* const plugin;
    EngineRules rules;
    std::map<uint64_t, juce::String> objects;
    std::map<std::pair<uint64_t, juce::String>, juce::String> values;
    std::set<juce::String> connections;
    std::map<uint64_t, int> children;
    std::string returned;

    void log (const juce::String& call);

    static bool isInput (const juce::String& pin) { return pin == "in" || pin == "x" || pin == "y"; }

    static juce::String connectionText (const lube::Id& source, const char* sourcePin,
                                        const lube::Id& destination, const char* destinationPin)
    {
        return text (source) + "." + juce::String::fromUTF8 (sourcePin) + " " + text (destination) + "." +
               juce::String::fromUTF8 (destinationPin);
    }
};

/** The plugin of recording engines: named "mapped", it keeps the log its engines write and logs the
    destruction of each engine it is handed back. */
class RecordingPlugin : public graph_plugin::GraphPlugin
{
public:
    EngineRules rules;
    juce::StringArray calls;
    RecordingEngine* lastEngine = nullptr;
    int enginesAlive = 0;
    bool makesEngines = true;

    const char* getName() const override { return "mapped"; }
    int getNumClasses() const override { return 2; }

    void listClassNames (graph_plugin::ClassNameList& list) const override
    {
        list.add ("Alpha");
        list.add ("Beta");
    }

    graph_plugin::GraphEngine* createEngine() override
    {
        if (!makesEngines)
            return nullptr;
        ++enginesAlive;
        lastEngine = new RecordingEngine (this, rules);
        return lastEngine;
    }

    void destroyEngine (graph_plugin::GraphEngine* engine) override
    {
        calls.add ("destroyEngine");
        if (engine == lastEngine)
            lastEngine = nullptr;
        --enginesAlive;
        delete engine;
    }

    /** The calls logged since the last take. */
    juce::StringArray take() { return std::exchange (calls, {}); }
};

inline RecordingEngine::RecordingEngine (RecordingPlugin* owner, EngineRules engineRules)
    : GraphEngine (owner), plugin (owner), rules (std::move (engineRules))
{
}

inline void RecordingEngine::log (const juce::String& call)
{
    plugin->calls.add (call);
}

} // namespace mapping_testing
