/*
 * Checks what graph elements and plugin engines promise each other without a graph model between
 * them. One engine overrides just the required functions and logs the child calls, which shows
 * what the base class does by itself; the others come from a recording plugin whose rules set
 * their answers. Objects receive their engine as a plain pointer, so the engine has to outlive
 * them, and they ask it about themselves under their own id. Further tests cover port lists, class
 * names, connection kinds and the notice of a new name.
 */
#include "mapping/graph/GraphConnectionModel.h"
#include "mapping/graph/GraphObjectModel.h"
#include "mapping/graph/GraphPluginFactory.h"
#include "mapping/tests/support/RecordingEngine.h"

#include <gtest/gtest.h>

#include <memory>

using mapping_testing::RecordingPlugin;

namespace
{

// An engine that overrides only what it must, logging the two child queries the base class calls.
class PlainEngine : public graph_plugin::GraphEngine
{
public:
    juce::StringArray calls;
    // The answer of getNumChildren(). Removing a child does not lower it, so the log shows whether
    // the base class reads the count once or again after each removal.
    int children = 0;

    PlainEngine() : GraphEngine (nullptr) {}

    bool createObject (const char*, const lube::Id&) override { return true; }
    void destroyObject (const lube::Id&) override {}
    const char* objectClassName (const lube::Id&) override { return nullptr; }
    void openObjectPopup (const lube::Id&) override {}
    void describePorts (const lube::Id&, graph_plugin::PortDescriptionList&) override {}
    bool setPortValue (const lube::Id&, const char*, const char*, bool) override { return false; }
    const char* getPortValue (const lube::Id&, const char*) override { return nullptr; }
    bool replacesInputConnection (const graph::GraphConnectionModel*) override { return false; }
    bool connect (const lube::Id&, const char*, const lube::Id&, const char*) override { return false; }
    bool disconnect (const lube::Id&, const char*, const lube::Id&, const char*) override { return false; }

    int getNumChildren (const lube::Id& id) override
    {
        calls.add ("getNumChildren " + juce::String (static_cast<juce::int64> (id.getValue())));
        return children;
    }

    // The index is logged before the base class receives the pointer, so the log shows the value
    // the caller passed in. The base answer is returned unchanged.
    bool insertChild (const lube::Id& parent, const lube::Id& child, int* index) override
    {
        calls.add ("insertChild " + juce::String (static_cast<juce::int64> (parent.getValue())) + " " +
                   juce::String (static_cast<juce::int64> (child.getValue())) + " " + juce::String (*index));
        return GraphEngine::insertChild (parent, child, index);
    }

    // As with insertion, the index is logged before the base call; the parent is left out of the
    // entry.
    bool removeChild (const lube::Id& parent, int* index) override
    {
        calls.add ("removeChild " + juce::String (*index));
        return GraphEngine::removeChild (parent, index);
    }
};

} // namespace

TEST (GraphEngine, AFactoryOnOnePluginAnswersItForEveryName)
{
    RecordingPlugin plugin;
    graph::SingleGraphPluginFactory factory (&plugin);
    // The name plays no part in the lookup: an empty or unknown one gets the same plugin. It is
    // streamed so that a failure tells which name it was.
    for (const auto* name : {"mapped", "", "x"})
        EXPECT_EQ (factory.findPlugin (name), &plugin) << name;
}

TEST (GraphEngine, TheBaseEngineRefusesChildrenAndAppendsAtTheChildCount)
{
    PlainEngine engine;
    // The 7 is a marker: finding it unchanged shows that a refused query does not write to the
    // caller's maximum.
    int maximum = 7;
    EXPECT_FALSE (engine.acceptsChildren (lube::Id (1), &maximum));
    EXPECT_EQ (maximum, 7);
    EXPECT_FALSE (engine.acceptsParent (lube::Id (2)));
    EXPECT_FALSE (engine.allowsSeveralParents (lube::Id (2)));
    // The qualified call goes past the override, so it reaches the base default and leaves no
    // entry in the log compared below.
    EXPECT_EQ (engine.GraphEngine::getNumChildren (lube::Id (1)), 0);
    EXPECT_EQ (engine.getObject (lube::Id (1)), nullptr);
    EXPECT_EQ (engine.getNumCommands(), 0);
    EXPECT_EQ (engine.getCommandName (0), nullptr);

    // With three children, at indexes 0 to 2, appending asks for the count and tries to insert at
    // 3. The base class refuses the insertion, and appendChild() passes that refusal on.
    engine.children = 3;
    EXPECT_FALSE (engine.appendChild (lube::Id (1), lube::Id (2)));
    // The count is asked for once and then index 0 is removed three times. `children` stays at 3
    // throughout, so a loop that waited for the count to reach zero would not end here.
    engine.removeAllChildren (lube::Id (1));
    EXPECT_EQ (engine.calls, juce::StringArray ({"getNumChildren 1", "insertChild 1 2 3", "getNumChildren 1",
                                                 "removeChild 0", "removeChild 0", "removeChild 0"}));
}

TEST (GraphEngine, PortDescriptionsRefillTheEnginesOneList)
{
    RecordingPlugin plugin;
    std::unique_ptr<graph_plugin::GraphEngine> engine (plugin.createEngine());
    // Both calls return the same list, refilled the second time. From then on `first` describes
    // object 2 as well, so a caller must finish with one description, or copy it, before asking
    // for the next.
    const auto& first = engine->getPortDescriptions (lube::Id (1));
    const auto& second = engine->getPortDescriptions (lube::Id (2));

    EXPECT_EQ (&first, &second);
    ASSERT_EQ (second.getNumPorts(), 2);
    EXPECT_EQ (second.getPort (0)->getName(), "in2");
    EXPECT_EQ (second.getPort (0)->getDirection(), 1);
    EXPECT_EQ (second.getPort (0)->getKind(), graph_plugin::PortKind::Value);
    EXPECT_EQ (second.getPort (1)->getName(), "out2");
    // An index just past the two ports gives null.
    EXPECT_EQ (second.getPort (2), nullptr);
    EXPECT_STREQ (engine->getPluginName(), "mapped");
}

TEST (GraphEngine, PortListsTakeChoicesOnlyForTheirPorts)
{
    graph_plugin::PortDescriptionList list;
    // The value returned is the port's index in the list, 0 for the first one, and later calls use
    // it to name the port.
    const auto port = list.addEnumPort ("mode", 1);
    EXPECT_EQ (list.addChoice (port, "one"), 0);
    EXPECT_EQ (list.addChoice (port, "two"), 1);
    // Index 1 belongs to no port yet, so the choice is refused with -1. The refusal adds nothing:
    // the next port still gets index 1, and the first keeps its two choices.
    EXPECT_EQ (list.addChoice (port + 1, "none"), -1);
    EXPECT_EQ (list.getPort (port)->getNumChoices(), 2);
    EXPECT_EQ (list.getPort (port)->getChoice (1), "two");
    EXPECT_EQ (list.addOtherPort ("other", 2), 1);
    EXPECT_EQ (list.getPort (1)->getKind(), graph_plugin::PortKind::Other);
}

TEST (GraphEngine, ClassNamesAreListedOnceHoweverOftenAsked)
{
    RecordingPlugin plugin;
    // The result of this first call is dropped on purpose. If the second call listed the classes
    // afresh on top of the first, there would be four names instead of two.
    plugin.getClassNames();
    const auto& names = plugin.getClassNames();
    ASSERT_EQ (names.size(), 2);
    EXPECT_EQ (names.get (0), "Alpha");
    EXPECT_EQ (names.get (1), "Beta");
    EXPECT_FALSE (plugin.isExtension());
}

TEST (GraphElements, ConnectionsReportTheKindOfTheirClass)
{
    core::Ref<graph::GraphConnectionModel> flow (
        new graph::GraphFlowConnectionModel (lube::Id (1), lube::Id (2), "out", lube::Id (3), "in"));
    core::Ref<graph::GraphHierarchicalConnectionModel> child (
        new graph::GraphHierarchicalConnectionModel (lube::Id (4), lube::Id (2), lube::Id (3), 0));
    // The kind comes from the class: 1 for a flow connection, 2 for a hierarchical one. The second
    // stays 2 when read through its own type.
    EXPECT_EQ (flow->getKind(), 1);
    EXPECT_EQ (child->getKind(), 2);
    // Starting from index 0, two steps up and one down leave 1.
    child->incrementIndex();
    child->incrementIndex();
    child->decrementIndex();
    EXPECT_EQ (child->getIndex(), 1);
}

TEST (GraphElements, AnObjectTellsOfANewNameOnceItIsStored)
{
    struct Renames : graph::GraphObjectModelListener
    {
        juce::StringArray heard;
        // Reads the name from the object during the call, so hearing "b" proves that the name was
        // stored before the listeners were told.
        void objectRenamed (const graph::GraphObjectModel* object) override { heard.add (object->getName()); }
        void objectConnectionAdded (const graph::GraphObjectModel*,
                                    const graph::GraphConnectionModel*) override
        {
        }
        void objectConnectionRemoved (const graph::GraphObjectModel*,
                                      const graph::GraphConnectionModel*) override
        {
        }
    } renames;

    // No engine is needed, as renaming an object does not depend on one here.
    core::Ref<graph::GraphObjectModel> object (
        new graph::GraphObjectModel (nullptr, "Alpha", "a", lube::Id (1)));
    object->addListener (&renames);
    // Setting the name the object already has counts as no change, which is why "b" is the single
    // entry heard.
    object->setName ("a");
    object->setName ("b");
    object->removeListener (&renames);
    EXPECT_EQ (renames.heard, juce::StringArray ({"b"}));
}

TEST (GraphElements, AnObjectForwardsItsQuestionsToTheEngineWithItsId)
{
    RecordingPlugin plugin;
    plugin.rules.maxChildren = 4;
    std::unique_ptr<graph_plugin::GraphEngine> engine (plugin.createEngine());
    // Only id 1 is created in the engine. The object with id 9 exists on the graph side alone, so
    // its engine lookup gives null further down.
    ASSERT_TRUE (engine->createObject ("Alpha", lube::Id (1)));
    core::Ref<graph::GraphObjectModel> object (
        new graph::GraphObjectModel (engine.get(), "Alpha", "a", lube::Id (1)));
    core::Ref<graph::GraphObjectModel> unknown (
        new graph::GraphObjectModel (engine.get(), "Alpha", "u", lube::Id (9)));

    object->setPortValue ("x", "5", false);
    // The marker text shows that a failed query leaves the caller's string alone, while a
    // successful one replaces it.
    juce::String value = "kept";
    EXPECT_FALSE (object->getPortValue ("nothing", value));
    EXPECT_EQ (value, "kept");
    EXPECT_TRUE (object->getPortValue ("x", value));
    EXPECT_EQ (value, "5");

    EXPECT_NE (object->getEngineObject(), nullptr);
    EXPECT_EQ (unknown->getEngineObject(), nullptr);
    EXPECT_EQ (object->getMaxNumChildren(), 4);
    EXPECT_EQ (object->getPortDescriptions().getNumPorts(), 2);

    // A maximum of -1 reaches the caller as it is. The rules in this test do not turn on
    // takesChildren, so this object accepts neither children nor a parent.
    plugin.rules.maxChildren = -1;
    std::unique_ptr<graph_plugin::GraphEngine> plain (plugin.createEngine());
    core::Ref<graph::GraphObjectModel> other (
        new graph::GraphObjectModel (plain.get(), "Alpha", "o", lube::Id (1)));
    EXPECT_EQ (other->getMaxNumChildren(), -1);
    EXPECT_FALSE (other->acceptsChildren());
    EXPECT_FALSE (other->acceptsParent());
    EXPECT_EQ (other->getNumChildren(), 0);
}
