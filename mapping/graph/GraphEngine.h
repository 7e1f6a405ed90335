#pragma once

#include "mapping/graph/PortDescriptionList.h"

#include "foundation/lube/Id.h"

namespace graph
{
class GraphConnectionModel;
} // namespace graph

namespace graph_plugin
{

class GraphPlugin;

/** What the objects of a circuit graph are and what their connections do: a graph plugin creates the
    engine, a graph model owns it and puts every change to it first. Objects are named by id; texts cross
    as UTF-8 and texts the engine returns stay its own (the caller copies them at once). Nothing here
    locks: the thread that builds and edits circuits uses an engine. */
class GraphEngine
{
public:
    /** An engine of the plugin (not owned; it outlives the engine). */
    explicit GraphEngine (GraphPlugin* owningPlugin) : plugin (owningPlugin) {}
    virtual ~GraphEngine() = default;

    /** Creates the live object of the class under the id; false when it cannot. */
    virtual bool createObject (const char* className, const lube::Id& id) = 0;

    /** Destroys the live object of the id. */
    virtual void destroyObject (const lube::Id& id) = 0;

    /** The class name of the object, or null. */
    virtual const char* objectClassName (const lube::Id& id) = 0;

    /** The live object, or null. */
    virtual void* getObject (const lube::Id&) { return nullptr; }

    /** Opens the object's own window, if it has one. */
    virtual void openObjectPopup (const lube::Id& id) = 0;

    /** Appends the object's ports to the list. */
    virtual void describePorts (const lube::Id& id, PortDescriptionList& list) = 0;

    /** Sets a pin from its value text, propagating when asked; false when refused. */
    virtual bool setPortValue (const lube::Id& id, const char* pinName, const char* valueText,
                               bool propagate) = 0;

    /** The value text of a pin, or null when there is none. */
    virtual const char* getPortValue (const lube::Id& id, const char* pinName) = 0;

    /** The engine's own commands: none unless an engine offers some. */
    virtual int getNumCommands() { return 0; }
    virtual const char* getCommandName (int) { return nullptr; }
    virtual void performCommand (int) {}

    /** Kept in their places with their plain answers: nothing gives these a meaning. */
    virtual int reservedQueryA() { return 0; }
    virtual int reservedQueryB() { return 0; }
    virtual void reservedOperationA() {}

    /** Whether a new connection into an input replaces the one already there. */
    virtual bool replacesInputConnection (const graph::GraphConnectionModel* connection) = 0;

    /** Connects the source object's output pin to the destination object's input pin; false when refused. */
    virtual bool connect (const lube::Id& sourceId, const char* sourcePin, const lube::Id& destinationId,
                          const char* destinationPin) = 0;

    /** Removes that connection; false when there was none. */
    virtual bool disconnect (const lube::Id& sourceId, const char* sourcePin, const lube::Id& destinationId,
                             const char* destinationPin) = 0;

    /** Kept in its place doing nothing: nothing gives it a meaning. */
    virtual void reservedOperationB() {}

    /** Whether the object may become a child: not unless an engine says so. */
    virtual bool acceptsParent (const lube::Id&) { return false; }

    /** Whether the object takes children, writing their maximum (when it has one) through the pointer,
        which may be null: not unless an engine says so, writing nothing. */
    virtual bool acceptsChildren (const lube::Id&, int*) { return false; }

    /** Whether a child may have several parents: not unless an engine says so. */
    virtual bool allowsSeveralParents (const lube::Id&) { return false; }

    /** The number of the parent's children: 0 unless an engine keeps some. */
    virtual int getNumChildren (const lube::Id&) { return 0; }

    /** Inserts the child after the parent's last child. */
    virtual bool appendChild (const lube::Id& parentId, const lube::Id& childId);

    /** Inserts the child at the index (which the engine may write back): refused unless an engine takes
        children. */
    virtual bool insertChild (const lube::Id&, const lube::Id&, int*) { return false; }

    /** Removes the child at the index: refused unless an engine takes children. */
    virtual bool removeChild (const lube::Id&, int*) { return false; }

    /** The plugin that created the engine. */
    GraphPlugin* getPlugin() const noexcept { return plugin; }

    /** The plugin's name. */
    const char* getPluginName() const;

    /** The object's ports in the engine's one list, refilled on every call: valid and unchanged until the
        next call on this engine. */
    const PortDescriptionList& getPortDescriptions (const lube::Id& id);

    /** Removes every child of the parent, always at index 0. */
    void removeAllChildren (const lube::Id& parentId);

private:
    GraphPlugin* const plugin;
    PortDescriptionList portDescriptions;

    JUCE_DECLARE_NON_COPYABLE (GraphEngine)
};

} // namespace graph_plugin
