#pragma once

#include "mapping/graph/GraphConnectionModel.h"
#include "mapping/graph/GraphEngine.h"
#include "mapping/graph/GraphObjectModel.h"
#include "mapping/graph/GraphPlugin.h"

#include "foundation/core/Notifier.h"
#include "foundation/core/Ref.h"
#include "foundation/core/RefCounted.h"
#include "foundation/lube/Id.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <vector>

namespace graph
{

class GraphModel;

/** Hears of the objects and connections of one graph. Graphs do not own their listeners. */
class GraphModelListener
{
public:
    virtual void graphObjectAdded (const GraphModel* graph, const GraphObjectModel* object) = 0;
    virtual void graphObjectRenamed (const GraphModel* graph, const GraphObjectModel* object) = 0;
    virtual void graphObjectRemoved (const GraphModel* graph, const GraphObjectModel* object) = 0;
    virtual void graphConnectionAdded (const GraphModel* graph, const GraphConnectionModel* connection) = 0;
    virtual void graphConnectionRemoved (const GraphModel* graph, const GraphConnectionModel* connection) = 0;

protected:
    ~GraphModelListener() = default;
};

/** The elements of one kind in the order of addition, with an index from id to the latest element added
    under it and a cache of list positions that every removal drops. */
template <typename Element> class GraphElementList
{
public:
    int size() const noexcept { return static_cast<int> (elements.size()); }

    Element* at (int position) const noexcept
    {
        return position >= 0 && position < size() ? elements[size_t (position)].get() : nullptr;
    }

    /** The latest element added under the id; null for id 0 and unknown ids. */
    Element* find (const lube::Id& id) const
    {
        if (id.isNull())
            return nullptr;
        const auto found = byId.find (id.getValue());
        return found != byId.end() ? found->second : nullptr;
    }

    void add (Element* element)
    {
        positions[element] = elements.size();
        elements.emplace_back (element);
        byId[element->getId().getValue()] = element;
    }

    /** Takes the element out of the list and drops its id's entry when that entry is its own (a later
        element under the same id keeps being found), handing back the list's reference; null, with nothing
        changed, for an element not in the list. */
    core::Ref<Element> remove (const Element* element)
    {
        const auto position = positionOf (element);
        positions.clear();
        if (position < 0)
            return nullptr;

        core::Ref<Element> held = elements[size_t (position)];
        elements.erase (elements.begin() + position);
        if (const auto found = byId.find (element->getId().getValue());
            found != byId.end() && found->second == element)
            byId.erase (found);
        return held;
    }

    bool contains (const Element* element) const { return positionOf (element) >= 0; }

    const std::vector<core::Ref<Element>>& getAll() const noexcept { return elements; }

    /** Drops every element, the latest first. */
    void clear()
    {
        positions.clear();
        byId.clear();
        while (!elements.empty())
            elements.pop_back();
    }

private:
    std::vector<core::Ref<Element>> elements;
    std::map<uint64_t, Element*> byId;
    std::map<const Element*, size_t> positions; // since the last removal

    int positionOf (const Element* element) const
    {
        if (const auto cached = positions.find (element); cached != positions.end())
            return static_cast<int> (cached->second);
        for (size_t i = 0; i < elements.size(); ++i)
            if (elements[i].get() == element)
                return static_cast<int> (i);
        return -1;
    }
};

/** One circuit: its objects and the flow and hierarchical connections between them, kept in step with the
    engine it owns. Every change goes to the engine first; only what it accepts enters the model, and
    then the objects concerned and the model's listeners hear of it. Remove operations given an element of
    another model change nothing. One thread at a time; no lock. */
class GraphModel : public core::RefCounted
{
public:
    /** An empty graph named "Untitled" that owns the engine. */
    explicit GraphModel (graph_plugin::GraphEngine* ownedEngine);

    /** Hands the engine back to its plugin, with its live objects; then drops the elements. Nothing is told.
     */
    ~GraphModel() override;

    const juce::String& getName() const noexcept { return name; }
    void setName (const juce::String& newName) { name = newName; }
    graph_plugin::GraphEngine* getEngine() const noexcept { return engine; }
    graph_plugin::GraphPlugin* getPlugin() const noexcept { return engine->getPlugin(); }

    void addListener (GraphModelListener* listener) { listeners.addListener (listener, false); }
    void removeListener (GraphModelListener* listener) { listeners.removeListener (listener); }

    /** Has the engine create the object, then keeps it; false, keeping nothing, when the engine refuses. */
    bool addObject (GraphObjectModel* object);

    /** Renames the object of the id, unless the name is its own or another's. */
    void renameObject (const lube::Id& id, const juce::String& newName);

    core::Ref<GraphObjectModel> getObjectById (const lube::Id& id) const { return objects.find (id); }

    /** The first object in list order with exactly this name, or null. */
    core::Ref<GraphObjectModel> findObjectByName (const juce::String& objectName) const;

    int getNumObjects() const noexcept { return objects.size(); }
    core::Ref<GraphObjectModel> getObjectAt (int position) const { return objects.at (position); }

    /** Removes the object's connections, has the engine destroy it, then drops it. An object whose id
        finds a later object drops only itself: that id's connections and chip are the later one's. */
    void removeObject (GraphObjectModel* object);

    /** Removes every flow and hierarchical connection of the object, leaving the object. */
    void removeObjectConnections (GraphObjectModel* object);

    /** The highest object id plus one, which becomes the highest. */
    lube::Id nextObjectId() { return ++highestObjectId; }

    /** Has the engine connect the pins, then keeps the connection; false when the engine refuses. */
    bool addFlowConnection (GraphFlowConnectionModel* connection);

    GraphFlowConnectionModel* findFlowConnectionTo (const lube::Id& destinationId,
                                                    const juce::String& destinationName) const;
    void removeFlowConnection (GraphFlowConnectionModel* connection);
    void removeFlowConnectionTo (const lube::Id& destinationId, const juce::String& destinationName);
    std::vector<GraphFlowConnectionModel*> getFlowConnectionsInto (const lube::Id& objectId) const;
    std::vector<GraphFlowConnectionModel*> getFlowConnectionsFrom (const lube::Id& objectId) const;
    int getNumFlowConnections() const noexcept { return flowConnections.size(); }
    GraphFlowConnectionModel* getFlowConnectionAt (int position) const
    {
        return flowConnections.at (position);
    }

    /** Has the engine insert the child, then keeps the connection and moves later siblings up by one;
        false when refused. */
    bool addHierarchicalConnection (GraphHierarchicalConnectionModel* connection);

    GraphHierarchicalConnectionModel* findParentConnection (const lube::Id& childId, int n) const;
    GraphHierarchicalConnectionModel* findChildConnection (const lube::Id& parentId, int index) const;
    void removeHierarchicalConnection (GraphHierarchicalConnectionModel* connection);
    void removeChildConnection (const lube::Id& parentId, int index);

    /** The parent's connections by ascending index; equal indexes keep list order. */
    std::vector<GraphHierarchicalConnectionModel*> getChildConnections (const lube::Id& parentId) const;

    int getNumHierarchicalConnections() const noexcept { return hierarchicalConnections.size(); }
    GraphHierarchicalConnectionModel* getHierarchicalConnectionAt (int position) const
    {
        return hierarchicalConnections.at (position);
    }

    /** The highest connection id plus one, which becomes the highest. */
    lube::Id nextConnectionId() { return ++highestConnectionId; }

private:
    using Listeners = core::Notifier<GraphModel, GraphModelListener>;

    juce::String name{"Untitled"};
    graph_plugin::GraphEngine* engine;
    Listeners listeners;
    GraphElementList<GraphObjectModel> objects;
    std::map<juce::String, GraphObjectModel*> objectsByName;
    GraphElementList<GraphFlowConnectionModel> flowConnections;
    GraphElementList<GraphHierarchicalConnectionModel> hierarchicalConnections;
    lube::Id highestObjectId;
    lube::Id highestConnectionId;

    void raiseHighestConnectionId (const lube::Id& id);
    void tellEnds (const lube::Id& first, const lube::Id& second, const GraphConnectionModel* connection,
                   bool added);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphModel)
};

} // namespace graph
