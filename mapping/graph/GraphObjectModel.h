#pragma once

#include "mapping/graph/GraphConnectionModel.h"
#include "mapping/graph/GraphEngine.h"

#include "foundation/core/Notification.h"
#include "foundation/core/Notifier.h"
#include "foundation/core/RefCounted.h"
#include "foundation/lube/Id.h"

#include <juce_core/juce_core.h>

namespace graph
{

class GraphObjectModel;

/** Hears of one graph object's renaming and connections. Objects do not own their listeners. */
class GraphObjectModelListener
{
public:
    virtual void objectRenamed (const GraphObjectModel* object) = 0;
    virtual void objectConnectionAdded (const GraphObjectModel* object,
                                        const GraphConnectionModel* connection) = 0;
    virtual void objectConnectionRemoved (const GraphObjectModel* object,
                                          const GraphConnectionModel* connection) = 0;

protected:
    ~GraphObjectModelListener() = default;
};

/** One node of a circuit graph: its id, name and the class name under which the engine created its live
    counterpart. Every question about the live object goes to the engine with the id. One thread at a
    time. */
class GraphObjectModel : public core::RefCounted
{
public:
    /** An object of the engine (not owned), without listeners. */
    GraphObjectModel (graph_plugin::GraphEngine* objectEngine, const juce::String& objectClassName,
                      const juce::String& objectName, const lube::Id& objectId);

    const lube::Id& getId() const noexcept { return id; }
    const juce::String& getName() const noexcept { return name; }
    const juce::String& getClassName() const noexcept { return className; }

    /** Stores a different name, then tells the listeners; the same name changes nothing. An object of a
        graph is renamed through its graph, which keeps its name index. */
    void setName (const juce::String& newName);

    void addListener (GraphObjectModelListener* listener) { listeners.addListener (listener, false); }
    void removeListener (GraphObjectModelListener* listener) { listeners.removeListener (listener); }

    /** Tell the listeners of a connection of this object; the graph model calls them. */
    void notifyConnectionAdded (const GraphConnectionModel* connection);
    void notifyConnectionRemoved (const GraphConnectionModel* connection);

    /** The live object, or null when the engine has none under the id. */
    void* getEngineObject() const;

    /** The engine's list of the object's ports, refilled on every call. */
    const graph_plugin::PortDescriptionList& getPortDescriptions() const;

    /** Opens the object's own window, if it has one. */
    void openPopup() const;

    /** Copies the pin's value text into the argument at once and answers true; false, the argument
        untouched, when the engine has no such object or pin. */
    bool getPortValue (const juce::String& pinName, juce::String& valueText) const;

    /** Sets the pin from the text, propagating when asked; the engine's answer is not kept. */
    void setPortValue (const juce::String& pinName, const juce::String& valueText, bool propagate) const;

    int getNumChildren() const;
    bool acceptsChildren() const;

    /** The most children the object takes; -1 for no limit. */
    int getMaxNumChildren() const;

    bool acceptsParent() const;

    graph_plugin::GraphEngine* getEngine() const noexcept { return engine; }

private:
    using Listeners = core::Notifier<GraphObjectModel, GraphObjectModelListener>;

    Listeners listeners;
    graph_plugin::GraphEngine* const engine;
    const lube::Id id;
    juce::String name;
    const juce::String className;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphObjectModel)
};

} // namespace graph
