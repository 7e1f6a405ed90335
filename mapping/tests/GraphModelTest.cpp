/*
 * Runs a graph model on a recording engine through adding, renaming, connecting and removing, and
 * compares the exact order of engine calls and notifications. The rig listens to the model and to
 * its objects and writes into the engine's own log, so a single list shows who acts first. Engine
 * rules decide what is refused, and a refused element must leave no trace in the model. Tests
 * empty the log with take() after the set-up, so that the next take() holds just the step being
 * checked. The rig keeps its own references, so elements that were refused or removed can still be
 * looked at.
 */
#include "mapping/graph/GraphModel.h"
#include "mapping/tests/support/RecordingEngine.h"

#include <gtest/gtest.h>

#include <vector>

using graph::GraphConnectionModel;
using graph::GraphFlowConnectionModel;
using graph::GraphHierarchicalConnectionModel;
using graph::GraphModel;
using graph::GraphObjectModel;
using mapping_testing::EngineRules;
using mapping_testing::RecordingPlugin;

namespace
{

juce::String idText (const lube::Id& id)
{
    return mapping_testing::RecordingEngine::text (id);
}

// A model on a recording engine whose listeners write into the engine's log, so that engine calls and
// notifications show in one order.
struct ModelRig : graph::GraphModelListener, graph::GraphObjectModelListener
{
    // Declared ahead of the model, and so destroyed after it: the engine still writes to this log
    // when the model lets it go.
    RecordingPlugin plugin;
    core::Ref<GraphModel> model;
    // Both lists keep the order of creation and hold refused and removed elements too, so tests
    // can pick an element by position whatever the model did with it.
    std::vector<core::Ref<graph::GraphConnectionModel>> connections;
    std::vector<core::Ref<GraphObjectModel>> objects;

    explicit ModelRig (EngineRules rules = {})
    {
        plugin.rules = rules;
        // The model takes over the engine made here; the engine ends with the model, as the last
        // test shows.
        model = new GraphModel (plugin.createEngine());
        model->addListener (this);
    }

    // Unregisters the rig before its members are destroyed. `model` is used without a check, so a
    // test that drops the model has to put another in its place.
    ~ModelRig()
    {
        for (auto& object : objects)
            object->removeListener (this);
        model->removeListener (this);
    }

    // The rig listens to the object before the model receives it, so nothing the object reports
    // while being added is missed. The object is kept in `objects` even if the engine refuses it.
    GraphObjectModel* object (uint64_t id, const char* name, const char* className = "Alpha")
    {
        objects.emplace_back (new GraphObjectModel (model->getEngine(), className, name, lube::Id (id)));
        objects.back()->addListener (this);
        model->addObject (objects.back().get());
        return objects.back().get();
    }

    // The output pin is fixed as "out", so tests vary the target pin alone. The returned pointer
    // stays valid after a refusal because `connections` holds a reference; lastAnswer tells
    // whether the model took it.
    GraphFlowConnectionModel* flow (uint64_t id, uint64_t from, uint64_t to, const char* pin = "in")
    {
        auto* connection =
            new GraphFlowConnectionModel (lube::Id (id), lube::Id (from), "out", lube::Id (to), pin);
        connections.emplace_back (connection);
        lastAnswer = model->addFlowConnection (connection);
        return connection;
    }

    // The index is the place wanted among the parent's children. It can change later, when the
    // model shifts siblings to make room or to close a gap.
    GraphHierarchicalConnectionModel* child (uint64_t id, uint64_t parent, uint64_t childId, int index)
    {
        auto* connection = new GraphHierarchicalConnectionModel (lube::Id (id), lube::Id (parent),
                                                                 lube::Id (childId), index);
        connections.emplace_back (connection);
        lastAnswer = model->addHierarchicalConnection (connection);
        return connection;
    }

    // Lists the indexes in the order in which the model returns the connections, so a result such
    // as {0, 1, 2} shows that they are sorted and also free of gaps and duplicates.
    std::vector<int> childIndexes (uint64_t parent) const
    {
        std::vector<int> indexes;
        for (auto* connection : model->getChildConnections (lube::Id (parent)))
            indexes.push_back (connection->getIndex());
        return indexes;
    }

    // The model's answer to the latest flow() or child(); object() does not touch it.
    bool lastAnswer = false;

    // Writes into the list the engine uses for its calls, which is what puts both kinds of entry
    // in one order.
    void log (const juce::String& text) { plugin.calls.add (text); }

    void graphObjectAdded (const GraphModel*, const GraphObjectModel* o) override
    {
        log ("graphObjectAdded " + idText (o->getId()));
    }
    void graphObjectRenamed (const GraphModel*, const GraphObjectModel* o) override
    {
        log ("graphObjectRenamed " + o->getName());
    }
    void graphObjectRemoved (const GraphModel*, const GraphObjectModel* o) override
    {
        log ("graphObjectRemoved " + idText (o->getId()));
    }
    void graphConnectionAdded (const GraphModel*, const GraphConnectionModel* c) override
    {
        log ("graphConnectionAdded " + idText (c->getId()));
    }
    void graphConnectionRemoved (const GraphModel*, const GraphConnectionModel* c) override
    {
        log ("graphConnectionRemoved " + idText (c->getId()));
    }
    void objectRenamed (const GraphObjectModel* o) override { log ("objectRenamed " + o->getName()); }

    void objectConnectionAdded (const GraphObjectModel* o, const GraphConnectionModel* c) override
    {
        log ("objectConnectionAdded " + idText (o->getId()) + " " + idText (c->getId()));
    }

    void objectConnectionRemoved (const GraphObjectModel* o, const GraphConnectionModel* c) override
    {
        log ("objectConnectionRemoved " + idText (o->getId()) + " " + idText (c->getId()));
    }
};

} // namespace

TEST (GraphModel, ANewModelIsUntitledAndEmptyWithBothIdsStartingAtOne)
{
    ModelRig rig;
    EXPECT_EQ (rig.model->getName(), "Untitled");
    EXPECT_EQ (rig.model->getNumObjects(), 0);
    EXPECT_EQ (rig.model->getNumFlowConnections(), 0);
    EXPECT_EQ (rig.model->getNumHierarchicalConnections(), 0);
    EXPECT_EQ (rig.model->nextObjectId().getValue(), 1u);
    EXPECT_EQ (rig.model->nextConnectionId().getValue(), 1u);
    EXPECT_EQ (rig.model->getPlugin(), &rig.plugin);
}

TEST (GraphModel, ObjectsAreListedInOrderAndFoundByTheirLatestIdAndFirstName)
{
    ModelRig rig;
    rig.object (5, "a");
    rig.object (3, "b");
    // Repeats an id and a name at once. The id now finds this later object, while the name "a"
    // still finds the first one.
    rig.object (3, "a");
    rig.object (0, "zero");

    EXPECT_EQ (rig.model->getNumObjects(), 4);
    EXPECT_EQ (rig.model->getObjectById (lube::Id (3)).get(), rig.objects[2].get());
    // An object with id 0 is counted and can be reached by position, but a lookup by id 0 finds
    // nothing.
    EXPECT_EQ (rig.model->getObjectById (lube::Id (0)), nullptr);
    EXPECT_EQ (rig.model->findObjectByName ("a").get(), rig.objects[0].get());
    EXPECT_EQ (rig.model->findObjectByName ("A"), nullptr);
    EXPECT_EQ (rig.model->getObjectAt (-1), nullptr);
    EXPECT_EQ (rig.model->getObjectAt (4), nullptr);
    EXPECT_EQ (rig.model->getObjectAt (3).get(), rig.objects[3].get());
    // The next id follows the highest seen, not the latest: 5 gives 6, although 3 and 0 were added
    // after it.
    EXPECT_EQ (rig.model->nextObjectId().getValue(), 6u);
}

TEST (GraphModel, ARefusedObjectIsNeitherKeptNorAnnounced)
{
    EngineRules rules;
    rules.refusedClasses.insert ("JogHandlerSpeed");
    ModelRig rig (rules);
    rig.object (9, "jog", "JogHandlerSpeed");

    EXPECT_EQ (rig.model->getNumObjects(), 0);
    // The engine is asked first and its refusal ends the matter, so no graphObjectAdded follows.
    EXPECT_EQ (rig.plugin.take(), juce::StringArray ({"createObject JogHandlerSpeed 9"}));
    // The single reference is the rig's own; the model kept none.
    EXPECT_EQ (rig.objects[0]->getReferenceCount(), 1);
}

TEST (GraphModel, RenamingTakesOnlyANameNoOneHolds)
{
    ModelRig rig;
    rig.object (1, "a");
    rig.object (2, "b");
    rig.plugin.take();

    // Three renames without effect: to the object's own name, to a name held by object 2, and of
    // an id that does not exist. None of them may write a log entry.
    rig.model->renameObject (lube::Id (1), "a");
    rig.model->renameObject (lube::Id (1), "b");
    rig.model->renameObject (lube::Id (7), "c");
    EXPECT_TRUE (rig.plugin.take().isEmpty());

    rig.model->renameObject (lube::Id (1), "c");
    // The object tells its own listeners first, then the model tells its listeners.
    EXPECT_EQ (rig.plugin.take(), juce::StringArray ({"objectRenamed c", "graphObjectRenamed c"}));
    EXPECT_EQ (rig.model->findObjectByName ("c").get(), rig.objects[0].get());

    // The rename to "c" released "a", so another object may now take it.
    rig.model->renameObject (lube::Id (2), "a");
    EXPECT_EQ (rig.model->findObjectByName ("a").get(), rig.objects[1].get());
}

TEST (GraphModel, ARefusedFlowConnectionIsNotKeptAndTheHighestIdStays)
{
    EngineRules rules;
    rules.refuseConnections = true;
    ModelRig rig (rules);
    rig.object (1, "a");
    rig.object (2, "b");
    rig.plugin.take();

    // The engine is asked whether the input would be replaced before it is asked to connect. The
    // refusal comes from the second call, and id 8 then does not count: the next id stays 1
    // instead of becoming 9.
    rig.flow (8, 1, 2);
    EXPECT_FALSE (rig.lastAnswer);
    EXPECT_EQ (rig.plugin.take(), juce::StringArray ({"replacesInputConnection 8", "connect 1.out 2.in"}));
    EXPECT_EQ (rig.model->getNumFlowConnections(), 0);
    EXPECT_EQ (rig.model->nextConnectionId().getValue(), 1u);
}

TEST (GraphModel, FlowConnectionsTellTheirEndsFirstWhenAddedAndLastWhenRemoved)
{
    ModelRig rig;
    rig.object (1, "a");
    rig.object (2, "b");
    rig.plugin.take();

    auto* connection = rig.flow (4, 1, 2);
    EXPECT_TRUE (rig.lastAnswer);
    // On adding, the engine connects first, then the source object 1 and the target object 2
    // report it, and the model comes last. By then a model listener can rely on both ends knowing
    // the connection.
    EXPECT_EQ (
        rig.plugin.take(),
        juce::StringArray ({"replacesInputConnection 4", "connect 1.out 2.in", "objectConnectionAdded 1 4",
                            "objectConnectionAdded 2 4", "graphConnectionAdded 4"}));
    EXPECT_EQ (rig.model->findFlowConnectionTo (lube::Id (2), "in"), connection);
    EXPECT_EQ (rig.model->getFlowConnectionsFrom (lube::Id (1)),
               std::vector<GraphFlowConnectionModel*> ({connection}));
    // Object 1 is the source, so the connection counts among those leaving it and not among those
    // entering it.
    EXPECT_EQ (rig.model->getFlowConnectionsInto (lube::Id (1)).size(), 0u);
    EXPECT_EQ (rig.model->nextConnectionId().getValue(), 5u);

    rig.model->removeFlowConnectionTo (lube::Id (2), "in");
    // On removal the engine still goes first, but the model now reports before the two ends do.
    EXPECT_EQ (rig.plugin.take(),
               juce::StringArray ({"disconnect 1.out 2.in", "graphConnectionRemoved 4",
                                   "objectConnectionRemoved 1 4", "objectConnectionRemoved 2 4"}));
    EXPECT_EQ (rig.model->getFlowConnectionAt (0), nullptr);
}

TEST (GraphModel, RemovingAnObjectRemovesItsConnectionsBeforeItIsDestroyed)
{
    ModelRig rig;
    rig.object (1, "a");
    rig.object (2, "b");
    rig.object (3, "c");
    rig.flow (10, 1, 2);
    rig.flow (11, 3, 1, "x");
    rig.flow (12, 3, 2, "y");
    rig.plugin.take();

    // Object 1 is the source of 10 and the target of 11; connection 12 joins the two other objects
    // and stays. Each affected connection is taken down completely before the next, and the engine
    // object is destroyed after both, so the engine can still find the ends while it disconnects.
    rig.model->removeObject (rig.objects[0].get());
    EXPECT_EQ (rig.plugin.take(),
               juce::StringArray ({"disconnect 1.out 2.in", "graphConnectionRemoved 10",
                                   "objectConnectionRemoved 1 10", "objectConnectionRemoved 2 10",
                                   "disconnect 3.out 1.x", "graphConnectionRemoved 11",
                                   "objectConnectionRemoved 3 11", "objectConnectionRemoved 1 11",
                                   "destroyObject 1", "graphObjectRemoved 1"}));
    EXPECT_EQ (rig.model->getNumObjects(), 2);
    EXPECT_EQ (rig.model->getNumFlowConnections(), 1);
    EXPECT_EQ (rig.model->getObjectById (lube::Id (1)), nullptr);
    EXPECT_EQ (rig.model->findObjectByName ("a"), nullptr);
}

TEST (GraphModel, RemovingOneOfTwoObjectsThatShareAnIdOrANameLeavesTheOthersChipAndEntries)
{
    ModelRig rig;
    // By position in `objects`, 0 and 1 share id 4, 1 and 2 share the name "b", and 3 is the far
    // end of the connection.
    rig.object (4, "a");
    rig.object (4, "b");
    rig.object (5, "b");
    rig.object (6, "c");
    rig.flow (10, 4, 6);
    rig.plugin.take();

    // The first object's id finds the second, which owns the engine's chip and the connection.
    rig.model->removeObject (rig.objects[0].get());
    // There is no destroyObject entry: the engine knows objects by id, and destroying id 4 here
    // would take the engine object from the one that remains.
    EXPECT_EQ (rig.plugin.take(), juce::StringArray ({"graphObjectRemoved 4"}));
    EXPECT_EQ (rig.model->getObjectById (lube::Id (4)).get(), rig.objects[1].get());
    EXPECT_EQ (rig.model->getNumFlowConnections(), 1);

    // The second "b" holds the name: a rename to it is still refused once the first "b" is gone.
    rig.model->removeObject (rig.objects[1].get());
    EXPECT_EQ (rig.plugin.take().joinIntoString ("|"),
               "disconnect 4.out 6.in|graphConnectionRemoved 10|objectConnectionRemoved 4 10|"
               "objectConnectionRemoved 6 10|destroyObject 4|graphObjectRemoved 4");
    EXPECT_EQ (rig.model->getObjectById (lube::Id (4)), nullptr);
    rig.model->renameObject (lube::Id (6), "b");
    EXPECT_EQ (rig.objects[3]->getName(), "c");
}

TEST (GraphModel, AnElementOfAnotherModelIsNotRemoved)
{
    ModelRig rig;
    ModelRig other;
    rig.object (1, "a");
    rig.object (2, "b");
    rig.flow (4, 1, 2);
    // Has the same id and name as an object in the first model, so a removal that went by id or
    // name instead of by the element itself would hit the wrong object.
    other.object (1, "a");
    rig.plugin.take();

    // Null connections are ignored as well: nothing is logged and nothing is removed.
    rig.model->removeFlowConnection (nullptr);
    rig.model->removeObject (other.objects[0].get());
    rig.model->removeHierarchicalConnection (nullptr);
    EXPECT_TRUE (rig.plugin.take().isEmpty());
    EXPECT_EQ (rig.model->getNumObjects(), 2);
}

TEST (GraphModel, ChildIndexesMakeRoomAndCloseUp)
{
    EngineRules rules;
    rules.takesChildren = true;
    ModelRig rig (rules);
    for (uint64_t id = 1; id <= 5; ++id)
        rig.object (id, juce::String (id).toRawUTF8());

    rig.child (20, 1, 2, 0);
    rig.child (21, 1, 3, 1);
    rig.child (22, 1, 4, 2);
    EXPECT_EQ (rig.childIndexes (1), std::vector<int> ({0, 1, 2}));

    // Inserting at 1 moves connection 21 from 1 to 2 and connection 22 from 2 to 3, while
    // connection 20 stays at 0.
    auto* inserted = rig.child (23, 1, 5, 1);
    EXPECT_TRUE (rig.lastAnswer);
    EXPECT_EQ (rig.model->findChildConnection (lube::Id (1), 1), inserted);
    EXPECT_EQ (rig.connections[1]->getId().getValue(), 21u);
    EXPECT_EQ (static_cast<GraphHierarchicalConnectionModel*> (rig.connections[1].get())->getIndex(), 2);
    EXPECT_EQ (rig.childIndexes (1), std::vector<int> ({0, 1, 2, 3}));

    rig.plugin.take();
    // Takes out connection 23 and closes the gap: 21 goes back to 1 and 22 to 2. The shift gives
    // no log entries, so the siblings' listeners hear nothing of it.
    rig.model->removeChildConnection (lube::Id (1), 1);
    EXPECT_EQ (rig.plugin.take(),
               juce::StringArray ({"removeChild 1 1", "graphConnectionRemoved 23",
                                   "objectConnectionRemoved 1 23", "objectConnectionRemoved 5 23"}));
    EXPECT_EQ (rig.childIndexes (1), std::vector<int> ({0, 1, 2}));
    // The second argument counts the parents of object 3, not its place among siblings; its first
    // and only parent connection is 21.
    EXPECT_EQ (rig.model->findParentConnection (lube::Id (3), 0), rig.connections[1].get());
}

TEST (GraphModel, ASecondParentIsRefusedUnlessTheEngineAllowsSeveral)
{
    for (const bool several : {false, true})
    {
        SCOPED_TRACE (several ? "several parents" : "one parent");
        EngineRules rules;
        rules.takesChildren = true;
        rules.severalParents = several;
        ModelRig rig (rules);
        rig.object (1, "p");
        rig.object (2, "q");
        rig.object (3, "c");
        rig.child (10, 1, 3, 0);
        // Index 0 is free under the second parent, since indexes are counted per parent. The
        // answer therefore depends only on whether the child may have several parents.
        rig.child (11, 2, 3, 0);
        EXPECT_EQ (rig.lastAnswer, several);
        EXPECT_EQ (rig.model->getNumHierarchicalConnections(), several ? 2 : 1);
    }
}

TEST (GraphModel, AParentAtItsMaximumTakesNoMoreChildren)
{
    EngineRules rules;
    rules.takesChildren = true;
    rules.maxChildren = 1;
    ModelRig rig (rules);
    rig.object (1, "p");
    rig.object (2, "a");
    rig.object (3, "b");
    rig.child (10, 1, 2, 0);
    EXPECT_TRUE (rig.lastAnswer);
    // Index 1 is the next place in line, so the refusal comes from the maximum of 1 and not from a
    // wrong index.
    rig.child (11, 1, 3, 1);
    EXPECT_FALSE (rig.lastAnswer);
}

TEST (GraphModel, DestroyingTheModelHandsTheEngineBackAndTellsNoOne)
{
    ModelRig rig;
    rig.object (1, "a");
    rig.object (2, "b");
    rig.flow (3, 1, 2);
    rig.plugin.take();

    // The rig gives up its own references first, so that dropping the model is what ends the model
    // and its elements.
    rig.objects.clear();
    rig.connections.clear();
    rig.model = nullptr;

    // The engine's own end is the single entry: no disconnect, no destroyObject and no removal
    // notice, although two objects and a connection were still in the model.
    EXPECT_EQ (rig.plugin.take(), juce::StringArray ({"destroyEngine"}));
    EXPECT_EQ (rig.plugin.enginesAlive, 0);
    // The rig's destructor calls the model without a check, so it needs one again before the test
    // ends.
    rig.model = new GraphModel (rig.plugin.createEngine());
}
