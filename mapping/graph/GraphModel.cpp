/*
 * Keeps a circuit's objects and connections in step with the engine that runs them. An addition
 * goes to the engine first and is given up if refused; only then do the lists, the highest ids,
 * the objects at the ends and the listeners learn of it. Removing an object first removes the
 * connections at its id, so that the engine takes them apart while its own object still exists.
 * Flow and hierarchical connections sit in separate lists but share one highest id.
 */
#include "mapping/graph/GraphModel.h"

#include "foundation/core/UnaryNotification.h"

#include <algorithm>

namespace graph
{

namespace
{

    using ObjectAdded = core::UnaryNotification<GraphModel, GraphModelListener, const GraphObjectModel*,
                                                &GraphModelListener::graphObjectAdded>;
    using ObjectRenamed = core::UnaryNotification<GraphModel, GraphModelListener, const GraphObjectModel*,
                                                  &GraphModelListener::graphObjectRenamed>;
    using ObjectRemoved = core::UnaryNotification<GraphModel, GraphModelListener, const GraphObjectModel*,
                                                  &GraphModelListener::graphObjectRemoved>;
    using ConnectionAdded =
        core::UnaryNotification<GraphModel, GraphModelListener, const GraphConnectionModel*,
                                &GraphModelListener::graphConnectionAdded>;
    using ConnectionRemoved =
        core::UnaryNotification<GraphModel, GraphModelListener, const GraphConnectionModel*,
                                &GraphModelListener::graphConnectionRemoved>;

} // namespace

GraphModel::GraphModel (graph_plugin::GraphEngine* ownedEngine) : engine (ownedEngine)
{
    // The other methods that use the engine do so without a null check; the destructor alone
    // allows for none.
    jassert (engine != nullptr);
}

// The engine goes as a whole while the models still exist, so nothing is disconnected one by one
// and no listener is told. Connections are then let go before the objects they name.
GraphModel::~GraphModel()
{
    if (engine != nullptr)
    {
        if (auto* plugin = engine->getPlugin())
            plugin->destroyEngine (engine);
        else
            delete engine; // an engine of no plugin has no one else to give it back to
    }

    hierarchicalConnections.clear();
    flowConnections.clear();
    objectsByName.clear();
    objects.clear();
}

bool GraphModel::addObject (GraphObjectModel* object)
{
    // The engine creates its object before anything is stored, so a refusal leaves the model as it
    // was.
    if (object == nullptr || !engine->createObject (object->getClassName().toRawUTF8(), object->getId()))
        return false;

    objects.add (object);
    // A name already in use now leads to the newcomer. That is why renaming and removing check
    // that the entry is the object's own before erasing it.
    objectsByName[object->getName()] = object;
    // Only raised here: after ids 3, 7 and 5 it stays at 7.
    if (object->getId() > highestObjectId)
        highestObjectId = object->getId();

    listeners.notify (this, ObjectAdded (object));
    return true;
}

void GraphModel::renameObject (const lube::Id& id, const juce::String& newName)
{
    auto* object = objects.find (id);
    // An unknown id, the name the object already has, or one in use in the map changes nothing and
    // tells nobody.
    if (object == nullptr || newName == object->getName() || objectsByName.count (newName) != 0)
        return;

    if (const auto old = objectsByName.find (object->getName());
        old != objectsByName.end() && old->second == object)
        objectsByName.erase (old);
    objectsByName[newName] = object;

    // Set only now because the old entry had to be looked up under the old name; the listeners
    // then read the new one.
    object->setName (newName);
    listeners.notify (this, ObjectRenamed (object));
}

core::Ref<GraphObjectModel> GraphModel::findObjectByName (const juce::String& objectName) const
{
    // Walks the list instead of the map, which holds one object per name. When two share a name
    // and the newer is removed, the map entry goes with it, but the older is still found here.
    for (const auto& object : objects.getAll())
        if (object->getName() == objectName)
            return object;
    return nullptr;
}

void GraphModel::removeObject (GraphObjectModel* object)
{
    if (object == nullptr || !objects.contains (object))
        return;

    // Objects may share an id (a document that repeats one): the id, its connections and the engine's chip
    // belong to the object the id finds, the latest added under it. Another one takes only itself away.
    if (objects.find (object->getId()) == object)
    {
        // The connections go first, since disconnecting names this object to the engine, which
        // must still know it.
        removeObjectConnections (object);
        engine->destroyObject (object->getId());
    }

    // Held until the method returns, because the name is still read and the listeners still get
    // the pointer after the object has left the list.
    const auto held = objects.remove (object);
    if (const auto named = objectsByName.find (object->getName());
        named != objectsByName.end() && named->second == object)
        objectsByName.erase (named);
    listeners.notify (this, ObjectRemoved (object));
}

void GraphModel::removeObjectConnections (GraphObjectModel* object)
{
    if (object == nullptr)
        return;

    const auto id = object->getId();
    // Gathered before any is removed, since removing takes entries out of the list being walked. A
    // connection from the object to itself matches both tests but is gathered once.
    std::vector<GraphFlowConnectionModel*> flows;
    for (const auto& connection : flowConnections.getAll())
        if (connection->getSourceObjectId() == id || connection->getDestinationObjectId() == id)
            flows.push_back (connection.get());
    for (auto* connection : flows)
        removeFlowConnection (connection);

    // Gathered first for the same reason. Each removal shifts the remaining siblings, and each
    // connection's index is read only when its turn comes: children at 0, 1 and 2, removed in that
    // order, each leave from index 0.
    std::vector<GraphHierarchicalConnectionModel*> children;
    for (const auto& connection : hierarchicalConnections.getAll())
        if (connection->getParentObjectId() == id || connection->getChildObjectId() == id)
            children.push_back (connection.get());
    for (auto* connection : children)
        removeHierarchicalConnection (connection);
}

// Called for both kinds of connection, so the highest id covers the two lists together.
void GraphModel::raiseHighestConnectionId (const lube::Id& id)
{
    if (id > highestConnectionId)
        highestConnectionId = id;
}

// Looks each end up by id, the first before the second; a connection from an object to itself
// tells that object twice.
void GraphModel::tellEnds (const lube::Id& first, const lube::Id& second,
                           const GraphConnectionModel* connection, bool added)
{
    // An end that is not (or no longer) an object of this graph hears nothing.
    for (const auto* id : {&first, &second})
        if (auto* object = objects.find (*id))
        {
            if (added)
                object->notifyConnectionAdded (connection);
            else
                object->notifyConnectionRemoved (connection);
        }
}

bool GraphModel::addFlowConnection (GraphFlowConnectionModel* connection)
{
    if (connection == nullptr)
        return false;

    // The connection already at this input goes through the full removal, notifications included,
    // before the engine is asked for the new one, so the input is free by then.
    if (engine->replacesInputConnection (connection))
        if (auto* replaced =
                findFlowConnectionTo (connection->getDestinationObjectId(), connection->getDestinationName()))
            removeFlowConnection (replaced);

    if (!engine->connect (connection->getSourceObjectId(), connection->getSourceName().toRawUTF8(),
                          connection->getDestinationObjectId(), connection->getDestinationName().toRawUTF8()))
        return false;

    flowConnections.add (connection);
    raiseHighestConnectionId (connection->getId());
    tellEnds (connection->getSourceObjectId(), connection->getDestinationObjectId(), connection, true);
    listeners.notify (this, ConnectionAdded (connection));
    return true;
}

GraphFlowConnectionModel* GraphModel::findFlowConnectionTo (const lube::Id& destinationId,
                                                            const juce::String& destinationName) const
{
    for (const auto& connection : flowConnections.getAll())
        if (connection->getDestinationObjectId() == destinationId &&
            connection->getDestinationName() == destinationName)
            return connection.get();
    return nullptr;
}

void GraphModel::removeFlowConnection (GraphFlowConnectionModel* connection)
{
    if (connection == nullptr || !flowConnections.contains (connection))
        return;

    // Uses the connection's own ids and names, so it needs no search; the model drops the
    // connection whatever the engine answers.
    engine->disconnect (connection->getSourceObjectId(), connection->getSourceName().toRawUTF8(),
                        connection->getDestinationObjectId(), connection->getDestinationName().toRawUTF8());

    // Held because the listeners and both ends still get the pointer after it has left the list.
    // Listeners hear before the ends here, the reverse of adding.
    const auto held = flowConnections.remove (connection);
    listeners.notify (this, ConnectionRemoved (connection));
    tellEnds (connection->getSourceObjectId(), connection->getDestinationObjectId(), connection, false);
}

void GraphModel::removeFlowConnectionTo (const lube::Id& destinationId, const juce::String& destinationName)
{
    // Finding nothing gives null, which the removal ignores.
    removeFlowConnection (findFlowConnectionTo (destinationId, destinationName));
}

std::vector<GraphFlowConnectionModel*> GraphModel::getFlowConnectionsInto (const lube::Id& objectId) const
{
    // A separate list of plain pointers: a caller may remove connections while walking it, but a
    // pointer does not keep its connection alive.
    std::vector<GraphFlowConnectionModel*> found;
    for (const auto& connection : flowConnections.getAll())
        if (connection->getDestinationObjectId() == objectId)
            found.push_back (connection.get());
    return found;
}

std::vector<GraphFlowConnectionModel*> GraphModel::getFlowConnectionsFrom (const lube::Id& objectId) const
{
    std::vector<GraphFlowConnectionModel*> found;
    for (const auto& connection : flowConnections.getAll())
        if (connection->getSourceObjectId() == objectId)
            found.push_back (connection.get());
    return found;
}

bool GraphModel::addHierarchicalConnection (GraphHierarchicalConnectionModel* connection)
{
    if (connection == nullptr)
        return false;

    const auto parent = connection->getParentObjectId();
    const auto child = connection->getChildObjectId();
    // Position 0 asks for the first parent found; having one is enough to refuse, unless the
    // engine allows several.
    if (!engine->allowsSeveralParents (child) && findParentConnection (child, 0) != nullptr)
        return false;

    // Stays at -1 when the engine writes no maximum, which then means no limit. With a maximum of
    // 2 and two children, a third is refused.
    int maximum = -1;
    engine->acceptsChildren (parent, &maximum);
    if (maximum >= 0 && engine->getNumChildren (parent) >= maximum)
        return false;

    int index = connection->getIndex();
    if (!engine->insertChild (parent, child, &index))
        return false;

    // Makes room before the newcomer joins the list, or it would shift itself too. Inserting at 1
    // among 0, 1 and 2 turns them into 0, 2 and 3.
    for (const auto& sibling : hierarchicalConnections.getAll())
        if (sibling->getParentObjectId() == parent && sibling->getIndex() >= connection->getIndex())
            sibling->incrementIndex();

    hierarchicalConnections.add (connection);
    raiseHighestConnectionId (connection->getId());
    tellEnds (parent, child, connection, true);
    listeners.notify (this, ConnectionAdded (connection));
    return true;
}

GraphHierarchicalConnectionModel* GraphModel::findParentConnection (const lube::Id& childId, int n) const
{
    // The count goes down only on a match, because the child is compared first: n = 1 passes over
    // the first parent connection and returns the second.
    for (const auto& connection : hierarchicalConnections.getAll())
        if (connection->getChildObjectId() == childId && n-- == 0)
            return connection.get();
    return nullptr;
}

GraphHierarchicalConnectionModel* GraphModel::findChildConnection (const lube::Id& parentId, int index) const
{
    for (const auto& connection : hierarchicalConnections.getAll())
        if (connection->getParentObjectId() == parentId && connection->getIndex() == index)
            return connection.get();
    return nullptr;
}

void GraphModel::removeHierarchicalConnection (GraphHierarchicalConnectionModel* connection)
{
    if (connection == nullptr || !hierarchicalConnections.contains (connection))
        return;

    const auto parent = connection->getParentObjectId();
    int index = connection->getIndex();
    // Asked with the index as it stands, before the siblings move, so that it still names this
    // child.
    engine->removeChild (parent, &index);

    // Closes the gap: when the child at 1 leaves, siblings at 0, 2 and 3 become 0, 1 and 2.
    for (const auto& sibling : hierarchicalConnections.getAll())
        if (sibling.get() != connection && sibling->getParentObjectId() == parent &&
            sibling->getIndex() > connection->getIndex())
            sibling->decrementIndex();

    // Held so that the connection can still be read and passed on below.
    const auto held = hierarchicalConnections.remove (connection);
    listeners.notify (this, ConnectionRemoved (connection));
    tellEnds (parent, connection->getChildObjectId(), connection, false);
}

void GraphModel::removeChildConnection (const lube::Id& parentId, int index)
{
    // An index without a child gives null, and nothing happens.
    removeHierarchicalConnection (findChildConnection (parentId, index));
}

std::vector<GraphHierarchicalConnectionModel*>
GraphModel::getChildConnections (const lube::Id& parentId) const
{
    std::vector<GraphHierarchicalConnectionModel*> found;
    for (const auto& connection : hierarchicalConnections.getAll())
        if (connection->getParentObjectId() == parentId)
            found.push_back (connection.get());
    // Shifting changes the indices but not the places in the list, so the children are put in
    // index order here.
    std::stable_sort (found.begin(), found.end(),
                      [] (const auto* a, const auto* b) { return a->getIndex() < b->getIndex(); });
    return found;
}

} // namespace graph
