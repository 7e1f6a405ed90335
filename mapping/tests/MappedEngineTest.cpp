/*
 * Drives the plugin's engine, first through direct calls and then through XML documents, and
 * checks what each call answers as well as what it leaves alone. The direct tests create chips by
 * class name under a numeric id and read their pins back as text. The document tests let a reader
 * build the graph, then reach the same chips by id or by the name in the document. Both rigs own a
 * plugin that has to outlive the engine it made, so the order of their members matters. The tagged
 * chips share a log and a counter that live as long as the program, so their test works with
 * relative numbers.
 */
#include "mapping/mapped/CircuitDocumentCheck.h"
#include "mapping/mapped/Engine.h"
#include "mapping/mapped/NamedChips.h"
#include "mapping/mapped/Plugin.h"
#include "mapping/mapped/PluginHolder.h"
#include "mapping/tests/support/CircuitProbes.h"

#include "mapping/graph/GraphPluginFactory.h"
#include "mapping/graph/GraphXmlReader.h"

#include "control/ControlAddress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace mapped_engine_test
{

// The engine's text of the pin, or "(null)".
juce::String valueText (graph_plugin::GraphEngine& engine, int id, const char* pinName)
{
    // The engine owns the text and replaces it on its next call, so it is copied into a String at
    // once. Null gets a marker of its own because fromUTF8 would turn it into an empty string, and
    // an unknown pin would then look like an empty value.
    const char* text = engine.getPortValue (lube::Id (id), pinName);
    return text != nullptr ? juce::String::fromUTF8 (text) : juce::String ("(null)");
}

// An engine of a plugin of its own, handed back when the rig goes.
struct MappedEngineRig
{
    // Declared before the engine, whose initialiser calls createEngine() on it.
    mapped::Plugin plugin;
    graph_plugin::GraphEngine* engine = plugin.createEngine();

    // The body runs before the members are destroyed, so the plugin still exists when its engine
    // is handed back.
    ~MappedEngineRig() { plugin.destroyEngine (engine); }

    // Null when the id has no chip. The cast is not checked at run time and the pointer holds no
    // reference, so a caller that needs the chip after destroyObject() must take a core::Ref, as
    // the test of the id used twice does.
    mapping::Chip* chip (int id) const
    {
        return static_cast<mapping::Chip*> (engine->getObject (lube::Id (id)));
    }

    juce::String value (int id, const char* pinName) const { return valueText (*engine, id, pinName); }
};

// Inner chips that write their creation number to a log when they go.
std::vector<int> releasedTags;
// Counts up for the whole run and is not reset, so a test takes nextTag + 1 as the number of its
// first chip and expects the others relative to it.
int nextTag = 0;

// The tag is fixed at construction and logged at destruction, so the log gives the order of
// release in terms of the order of creation. process() is empty because these chips are created
// and destroyed but not run.
struct TaggedChip : mapping::Chip
{
    const int tag = ++nextTag;
    ~TaggedChip() override { releasedTags.push_back (tag); }
    void process (mapping::ChipPin*) override {}
};

// Has the signature of a chip class provider, so its address can be given to the plugin. The
// string passed to registerChip is the name createObject() looks up.
void provideTagged (mapped::ChipFactory& factory)
{
    mapped::registerChip<mapped::NamedChip<TaggedChip, "Tagged">> (factory, "Tagged");
}

// A reader of documents through a plugin of its own.
struct DocumentRig
{
    // The factory points to the plugin and the reader to the factory. Members are destroyed in
    // reverse order, so the reader goes first and the plugin last; moving these lines would leave
    // one of them with a dangling pointer.
    mapped::Plugin plugin;
    graph::SingleGraphPluginFactory factory{&plugin};
    graph::GraphXmlReader reader{&factory};

    // The document name is set first because it opens the text of the problems, as in "test.xml:
    // object 1 ...". True does not mean that there were no problems: a document with refused chips
    // and connections still answers true, so getProblems() has to be looked at separately.
    bool read (const juce::String& text)
    {
        reader.setDocumentName ("test.xml");
        return reader.readText (text);
    }

    // Needs a successful read() first, since the graph is used without a null check.
    graph_plugin::GraphEngine* engine() const { return reader.getGraph()->getEngine(); }

    // Looks up the name attribute of the document, not the id or the class. A chip that the engine
    // refused has no object in the graph, so the answer is null for it.
    mapping::Chip* chip (const char* objectName) const
    {
        auto object = reader.getGraph()->findObjectByName (objectName);
        return object != nullptr ? static_cast<mapping::Chip*> (object->getEngineObject()) : nullptr;
    }

    juce::String value (int id, const char* pinName) const { return valueText (*engine(), id, pinName); }
};

} // namespace mapped_engine_test

using namespace mapped_engine_test;

// Tries each name on an id already taken and on a free one. "logicon" differs from a registered
// name only in case, and "NullaryActionTrigger" is the class behind the registered name
// "ActionTrigger", so neither may be found.
TEST (MappedEngine, AnUnknownClassAnswersFalseAndChangesNothing)
{
    MappedEngineRig rig;
    ASSERT_TRUE (rig.engine->createObject ("LogicOn", lube::Id (1)));
    // Kept to compare addresses: the same pointer afterwards shows that the failed call did not
    // replace the chip.
    auto* before = rig.chip (1);

    for (const char* name : {"Nothing", "logicon", "", "NullaryActionTrigger"})
    {
        // Adds the current name to a failure message, since the same lines run for four names.
        SCOPED_TRACE (name);
        EXPECT_FALSE (rig.engine->createObject (name, lube::Id (1)));
        EXPECT_FALSE (rig.engine->createObject (name, lube::Id (2)));
        EXPECT_EQ (rig.chip (1), before);
        EXPECT_EQ (rig.chip (2), nullptr);
        // A free id answers null here, not an empty string.
        EXPECT_EQ (rig.engine->objectClassName (lube::Id (2)), nullptr);
    }
    EXPECT_STREQ (rig.engine->objectClassName (lube::Id (1)), "LogicOn");
}

// The engine keeps both chips created under id 1, but the id leads to the later one. Destroying
// the id releases the later chip and does not bring the earlier one back into reach.
TEST (MappedEngine, AnIdUsedTwiceReachesTheLaterChipAndDestroyingItRemovesOnlyThatOne)
{
    MappedEngineRig rig;
    ASSERT_TRUE (rig.engine->createObject ("ActionTrigger", lube::Id (1)));
    // Taken before the second createObject() call, because after it chip (1) returns the other
    // chip. The reference also keeps the object alive, so that its count can still be read.
    core::Ref<mapping::Chip> earlier (rig.chip (1));
    ASSERT_TRUE (rig.engine->createObject ("LogicOff", lube::Id (1)));
    core::Ref<mapping::Chip> later (rig.chip (1));
    ASSERT_TRUE (rig.engine->createObject ("LogicOn", lube::Id (2)));

    EXPECT_NE (dynamic_cast<mapping::LogicOff*> (later.get()), nullptr);
    EXPECT_STREQ (rig.engine->objectClassName (lube::Id (1)), "LogicOff");
    // Two references each: one is the engine's, the other is the test's own. The earlier chip
    // would show 1 here if reusing the id had released it.
    EXPECT_EQ (earlier->getReferenceCount(), 2);
    EXPECT_EQ (later->getReferenceCount(), 2);

    // The later chip drops from 2 to 1, the reference held here, while the earlier one stays at 2.
    rig.engine->destroyObject (lube::Id (1));
    EXPECT_EQ (rig.chip (1), nullptr);
    EXPECT_EQ (later->getReferenceCount(), 1);
    EXPECT_EQ (earlier->getReferenceCount(), 2); // it stays until the engine goes

    // Id 1 now finds nothing although the earlier chip is still held, and id 77 was not used at
    // all. Both calls must pass without touching the counts or chip 2.
    rig.engine->destroyObject (lube::Id (1));
    rig.engine->destroyObject (lube::Id (77));
    EXPECT_EQ (earlier->getReferenceCount(), 2);
    EXPECT_NE (rig.chip (2), nullptr);
    EXPECT_STREQ (rig.engine->objectClassName (lube::Id (2)), "LogicOn");
}

// The last argument of setPortValue() decides whether the chip runs. Without it the value is only
// stored in the pin; with it the outputs are worked out from what the input pins hold at that
// moment.
TEST (MappedEngine, SetsOnlyInputsAndReadsBothDirectionsAsText)
{
    MappedEngineRig rig;
    ASSERT_TRUE (rig.engine->createObject ("NormalInvert", lube::Id (4)));
    const lube::Id id (4);

    // An output pin is refused as a target, and its value stays at "0" rather than taking the
    // 0.25.
    EXPECT_FALSE (rig.engine->setPortValue (id, "output", "0.25", false));
    EXPECT_EQ (rig.value (4, "output"), "0");
    // An unknown pin and an unknown object both answer false when set and null when read.
    EXPECT_FALSE (rig.engine->setPortValue (id, "nothing", "1", false));
    EXPECT_FALSE (rig.engine->setPortValue (lube::Id (5), "input", "1", false));
    EXPECT_EQ (rig.value (4, "nothing"), "(null)");
    EXPECT_EQ (rig.value (5, "input"), "(null)");

    EXPECT_TRUE (rig.engine->setPortValue (id, "input", "0.25", false));
    EXPECT_EQ (rig.value (4, "input"), "0.25");
    EXPECT_EQ (rig.value (4, "output"), "0"); // set without propagation: the chip did not run
    // Running the chip through one pin also takes in the value stored earlier in the other: the
    // input of 0.25 is inverted to 1 - 0.25 = 0.75.
    EXPECT_TRUE (rig.engine->setPortValue (id, "on", "on", true));
    EXPECT_EQ (rig.value (4, "output"), "0.75");

    // The text belongs to its engine: another engine's call leaves it, the engine's next call replaces it.
    MappedEngineRig other;
    // The same id in a second engine is a chip of its own, as ids count within one engine.
    ASSERT_TRUE (other.engine->createObject ("NormalInvert", lube::Id (4)));
    const char* text = rig.engine->getPortValue (id, "output");
    // The result is dropped on purpose. The call is made so that a text buffer shared between
    // engines would overwrite the 0.75 held in text.
    other.engine->getPortValue (id, "on");
    EXPECT_STREQ (text, "0.75");
    // Assigned anew because the earlier pointer may not be read after this engine's next call.
    text = rig.engine->getPortValue (id, "on");
    EXPECT_STREQ (text, "on");
}

// The arguments are source object, source pin, destination object, destination pin. The refused
// calls come first, so that the first accepted one also shows that none of them left a connection
// behind.
TEST (MappedEngine, ConnectsOutputsToInputsOnce)
{
    MappedEngineRig rig;
    ASSERT_TRUE (rig.engine->createObject ("LogicOn", lube::Id (1)));
    ASSERT_TRUE (rig.engine->createObject ("Countdown", lube::Id (2)));
    // Id 3 has no chip; it stands for an unknown object in the calls below.
    const lube::Id on (1), countdown (2), unknown (3);

    EXPECT_FALSE (rig.engine->connect (countdown, "Start", on, "output")); // an input named as the source
    EXPECT_FALSE (rig.engine->connect (on, "output", unknown, "Start"));
    EXPECT_FALSE (rig.engine->connect (on, "output", countdown, "Trigger"));
    EXPECT_FALSE (rig.engine->connect (on, "output", countdown, "TimeOut")); // a trigger into an integer
    EXPECT_TRUE (rig.engine->connect (on, "output", countdown, "Start"));
    // The same connection a second time is refused, so one disconnect() is enough to remove it.
    EXPECT_FALSE (rig.engine->connect (on, "output", countdown, "Start"));
    // Asks the pins themselves, so the answer of connect() is not the only evidence.
    EXPECT_TRUE (
        rig.chip (1)->findOutputPin ("output")->isConnectedTo (rig.chip (2)->findInputPin ("Start")));

    // disconnect() keeps to the direction too. The reversed call must leave the connection in
    // place, or the next line would answer false.
    EXPECT_FALSE (rig.engine->disconnect (countdown, "Start", on, "output"));
    EXPECT_TRUE (rig.engine->disconnect (on, "output", countdown, "Start"));
    EXPECT_FALSE (rig.engine->disconnect (on, "output", countdown, "Start"));
    // Null is accepted and answers false.
    EXPECT_FALSE (rig.engine->replacesInputConnection (nullptr));
}

// Index 0 is the one command with a name. Indexes on either side of the range give an empty string
// and not null, which EXPECT_STREQ tells apart.
TEST (MappedEngine, OffersOneCommandThatDoesNothing)
{
    MappedEngineRig rig;
    ASSERT_TRUE (rig.engine->createObject ("LogicOn", lube::Id (1)));

    EXPECT_EQ (rig.engine->getNumCommands(), 1);
    EXPECT_STREQ (rig.engine->getCommandName (0), "Save Graph");
    EXPECT_STREQ (rig.engine->getCommandName (1), "");
    EXPECT_STREQ (rig.engine->getCommandName (-1), "");
    // Neither the valid nor the negative index may disturb the circuit; the class name of chip 1
    // is read afterwards to show that it is still there.
    rig.engine->performCommand (0);
    rig.engine->performCommand (-1);
    EXPECT_STREQ (rig.engine->objectClassName (lube::Id (1)), "LogicOn");
    // Called for a known and an unknown id. There is no result to compare, so the check is that
    // both calls return.
    rig.engine->openObjectPopup (lube::Id (1));
    rig.engine->openObjectPopup (lube::Id (9));
}

// Callers find a port by its index, so the order is part of the contract: "action", "input" and
// "prototype" come first as inputs, then "output", although by name alone "output" would stand
// before "prototype".
TEST (MappedEngine, DescribesInputsThenOutputsEachInNameOrder)
{
    MappedEngineRig rig;
    ASSERT_TRUE (rig.engine->createObject ("ActionTrigger", lube::Id (1)));
    const auto& ports = rig.engine->getPortDescriptions (lube::Id (1));

    // Direction 1 marks an input and 2 an output.
    struct Expected
    {
        const char* name;
        int32_t direction;
        graph_plugin::PortKind kind;
    };
    const Expected expected[] = {{"action", 1, graph_plugin::PortKind::Enum},
                                 {"input", 1, graph_plugin::PortKind::Trigger},
                                 {"prototype", 1, graph_plugin::PortKind::Value},
                                 {"output", 2, graph_plugin::PortKind::Value}};

    // An assertion that ends the test, because the loop below asks for ports 0 to 3 and uses them
    // without a null check.
    ASSERT_EQ (ports.getNumPorts(), 4);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (expected[i].name);
        EXPECT_EQ (ports.getPort (i)->getName(), expected[i].name);
        EXPECT_EQ (ports.getPort (i)->getDirection(), expected[i].direction);
        EXPECT_EQ (ports.getPort (i)->getKind(), expected[i].kind);
    }

    // Port 0 is "action", as the loop has just checked.
    const auto* action = ports.getPort (0);
    juce::StringArray choices;
    for (int i = 0; i < action->getNumChoices(); ++i)
        choices.add (action->getChoice (i));
    // The order of the choices is fixed as well as their texts. These are the words a document
    // uses for the pin, as in value="ToggleLogic".
    EXPECT_EQ (choices, (juce::StringArray{"Trigger", "Reset", "Min", "Max", "ToggleLogic"}));

    ASSERT_TRUE (rig.engine->createObject ("LogicAnd", lube::Id (2)));
    const auto& logic = rig.engine->getPortDescriptions (lube::Id (2));
    ASSERT_EQ (logic.getNumPorts(), 3);
    // Index 2 is the last of the three ports, so it falls in the part where outputs stand.
    EXPECT_EQ (logic.getPort (2)->getKind(), graph_plugin::PortKind::Logic);
    // An id without a chip gives an empty description. The call returns a reference, so there is
    // no null for a caller to test.
    EXPECT_EQ (rig.engine->getPortDescriptions (lube::Id (3)).getNumPorts(), 0);
}

// Uses tagged chips to follow the order in which an engine lets go of what it holds, including a
// chip hidden behind a reused id and one created after another was destroyed.
TEST (MappedEngine, ReleasesItsChipsInCreationOrderAndCountsInItsPlugin)
{
    // Providers are kept for the whole program and read when a plugin is constructed. Removing
    // this one right after the construction leaves the class in this plugin and keeps it out of
    // plugins made by other tests.
    mapped::Plugin::addChipClassProvider (&provideTagged);
    mapped::Plugin plugin;
    mapped::Plugin::removeChipClassProvider (&provideTagged);

    auto* engine = plugin.createEngine();
    EXPECT_EQ (plugin.getNumLiveEngines(), 1);

    // The tag that the next chip will get. The expected list is built from it because other tagged
    // chips may have been made before.
    const int first = nextTag + 1;
    // Ids 3, 1, 2 and 1 receive the tags first to first + 3. The repeated 1 hides the chip tagged
    // first + 1 but does not release it.
    for (int id : {3, 1, 2, 1})
        ASSERT_TRUE (engine->createObject ("Tagged", lube::Id (id)));
    // Releases the chip tagged first. The new chip under id 3 gets first + 4 and must take its
    // place at the end, not in the gap.
    engine->destroyObject (lube::Id (3));
    ASSERT_TRUE (engine->createObject ("Tagged", lube::Id (3)));

    // The chip just destroyed has already logged its tag, so the log is emptied to hold what the
    // engine itself releases.
    releasedTags.clear();
    plugin.destroyEngine (engine);
    // Null is accepted and must not lower the count, which is checked to be 0 next.
    plugin.destroyEngine (nullptr);
    EXPECT_EQ (plugin.getNumLiveEngines(), 0);
    // With nextTag at 0 before the test, first is 1, the chips get tags 1 to 5, tag 1 goes early
    // and the log must read 2, 3, 4, 5.
    EXPECT_EQ (releasedTags, (std::vector<int>{first + 1, first + 2, first + 3, first + 4}));
}

// Mixes one unknown class with four connections, of which a single one is valid. A refused part
// costs that part and whatever depends on it, while the rest of the document is still built.
TEST (MappedEngine, TheReaderDropsUnknownChipsAndRefusesMisdirectedConnections)
{
    DocumentRig rig;
    ASSERT_TRUE (rig.read (R"(<graph plugin="mapped" name="jog">
      <objects>
        <object id="1" name="jog" classname="JogHandlerSpeed"><port name="speed" value="2"/></object>
        <object id="2" name="filter" classname="LogicFilter"><port name="input" value="on"/></object>
        <object id="3" name="invert" classname="LogicInvert"/>
      </objects>
      <flow-connections>
        <connection id="10" source-object-id="1" source-name="output" destination-object-id="2" destination-name="input"/>
        <connection id="11" source-object-id="2" source-name="output" destination-object-id="3" destination-name="input"/>
        <connection id="12" source-object-id="2" source-name="input" destination-object-id="3" destination-name="on"/>
        <connection id="13" source-object-id="2" source-name="output" destination-object-id="3" destination-name="output"/>
      </flow-connections>
    </graph>)"));

    // Connection 10 is skipped because its source was dropped, 12 names an input as its source,
    // and 13 names an output as its destination. Connection 11 is valid and so has no line here.
    // The problems come in document order, objects before connections.
    const juce::StringArray expected{
        "test.xml: object 1 \"jog\" of class \"JogHandlerSpeed\" was refused by the engine and dropped",
        "test.xml: flow connection 10 from \"output\" of object 1 to \"input\" of object 2 was skipped: no "
        "object 1",
        "test.xml: flow connection 12 from \"input\" of object 2 to \"on\" of object 3 was refused",
        "test.xml: flow connection 13 from \"output\" of object 2 to \"output\" of object 3 was refused"};
    const auto& problems = rig.reader.getProblems();
    // The sizes must agree before the texts are compared pair by pair; the message prints the
    // whole list to show which entry is extra or absent.
    ASSERT_EQ (problems.size(), expected.size()) << problems.joinIntoString ("\n");
    // Compares beginnings only, so a problem may carry more detail after the text given here.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_TRUE (problems[i].startsWith (expected[i])) << problems[i];

    auto graph = rig.reader.getGraph();
    // The objects left are 2 and 3, and the connection left is 11.
    EXPECT_EQ (graph->getNumObjects(), 2);
    EXPECT_EQ (graph->getNumFlowConnections(), 1);
    EXPECT_EQ (rig.chip ("jog"), nullptr);

    // The document's value reached the pin and ran nothing; the rest of the circuit runs.
    EXPECT_EQ (rig.value (2, "input"), "on");
    // The input already reads "on" while the output is still "off", which shows that loading
    // stored the value without running the filter.
    EXPECT_EQ (rig.value (2, "output"), "off");
    EXPECT_EQ (rig.value (3, "input"), "off");
    // Setting the second input with propagation runs the filter, which passes its stored "on" to
    // the output. Connection 11 then carries it to the input of object 3.
    ASSERT_TRUE (rig.engine()->setPortValue (lube::Id (2), "on", "on", true));
    EXPECT_EQ (rig.value (2, "output"), "on");
    EXPECT_EQ (rig.value (3, "input"), "on");
}

// Follows a press through the whole circuit: LogicOn, then ActionTrigger, then CommandSink, whose
// handler records the command. The release that follows must add nothing.
TEST (MappedEngine, ADocumentCircuitTurnsAPressIntoOneCommand)
{
    DocumentRig rig;
    ASSERT_TRUE (rig.read (R"(<graph plugin="mapped" name="toggle">
      <objects>
        <object id="1" name="event-0" classname="LogicOn"/>
        <object id="2" name="action-0" classname="ActionTrigger"><port name="action" value="ToggleLogic"/></object>
        <object id="3" name="command" classname="CommandSink"/>
      </objects>
      <flow-connections>
        <connection id="4" source-object-id="1" source-name="output" destination-object-id="2" destination-name="input"/>
        <connection id="5" source-object-id="2" source-name="output" destination-object-id="3" destination-name="input"/>
      </flow-connections>
    </graph>)"));
    ASSERT_TRUE (rig.reader.getProblems().isEmpty()) << rig.reader.getProblems().joinIntoString ("\n");

    // The document says "ActionTrigger", but the chip behind that name is a NullaryActionTrigger.
    // The casts are checked and give null if a name leads to another class.
    auto* action = dynamic_cast<control::NullaryActionTrigger*> (rig.chip ("action-0"));
    auto* sink = dynamic_cast<control::CommandSink*> (rig.chip ("command"));
    auto* event = rig.chip ("event-0");
    ASSERT_TRUE (action != nullptr && sink != nullptr && event != nullptr);

    // The mapping's command goes into both prototypes with propagation before the handler is installed.
    const control::ControlAddress address (control::ControlAddress::controlTag, 1, 2, 0x21);
    // Carries the action type trigger, deliberately different from the ToggleLogic set in the
    // document, so the recorded command shows which of the two wins.
    const control::ControlCommand mappingCommand (
        address, control::ControlAction (control::ControlAction::Types::trigger));
    action->setPrototype (mappingCommand, true);
    sink->setPrototype (mappingCommand);

    mapping_testing::CommandRecorder recorder;
    recorder.listenTo (*sink);
    // The propagation above may already have sent a command through the sink. Since the recorder
    // began to listen afterwards, it must still be empty; listening earlier could count that
    // command as a press.
    EXPECT_TRUE (recorder.commands.empty());

    ASSERT_TRUE (event->findInputPin ("input")->setValueText ("on", true));
    ASSERT_EQ (recorder.commands.size(), 1u);
    // The action comes from the chip's own pin and the address from the prototype, so the command
    // is the mapping's with its trigger replaced by toggleLogic.
    EXPECT_EQ (recorder.commands[0].getAction().getType(), control::ControlAction::Types::toggleLogic);
    EXPECT_EQ (recorder.commands[0].getAddress(), address);

    // Turning the input off is the release. The count stays at 1, so a press and release together
    // give one command.
    ASSERT_TRUE (event->findInputPin ("input")->setValueText ("off", true));
    EXPECT_EQ (recorder.commands.size(), 1u);
    // The recorder is declared after the rig and is destroyed first, so its handler is taken out
    // of the sink while both still exist.
    sink->clearCommandHandler();
}

// Runs one document for each family of chips through the checker, then three for special wiring
// and a refused class. A class that loses its registered name, or a pin that is renamed, shows up
// as a problem in its family's document.
TEST (MappedEngine, EveryChipFamilyDocumentChecksWithoutProblems)
{
    // problems is the exact number of entries the checker must return, so an additional report
    // fails just as a lost one does.
    struct Case
    {
        const char* name;
        const char* document;
        int problems;
    };

    // The first seven documents cover the families, with port values and connections in most of
    // them, so class names, pin names and value texts are checked together. Some pin names contain
    // blanks, such as "Start Time" and "range begin", and must match exactly. A new chip class
    // belongs in the document of its family.
    const Case cases[] = {
        {"commands.xml", R"(<graph plugin="mapped" name="commands"><objects>
            <object id="1" name="source" classname="CommandSource"/>
            <object id="2" name="logic" classname="LogicActionTrigger"><port name="action" value="SetLogic"/><port name="logic" value="on"/></object>
            <object id="3" name="normal" classname="NormalActionTrigger"><port name="normal" value="0.5"/></object>
            <object id="4" name="polar" classname="PolarActionTrigger"/><object id="5" name="integer" classname="IntegerActionTrigger"/>
            <object id="6" name="real" classname="RealActionTrigger"/><object id="7" name="scratch" classname="ScratchActionTrigger"/>
            <object id="8" name="modifier" classname="ModifierActionTrigger"/><object id="9" name="command" classname="CommandSink"/></objects>
            <flow-connections><connection id="10" source-object-id="1" source-name="output" destination-object-id="9" destination-name="input"/>
            <connection id="11" source-object-id="2" source-name="output" destination-object-id="9" destination-name="input"/></flow-connections></graph>)",
         0},
        {"logic.xml", R"(<graph plugin="mapped" name="logic"><objects>
            <object id="1" name="and" classname="LogicAnd"/><object id="2" name="or" classname="LogicOr"/>
            <object id="3" name="xor" classname="LogicXor"/><object id="4" name="invert" classname="LogicInvert"><port name="on" value="off"/></object>
            <object id="5" name="filter" classname="LogicFilter"/><object id="6" name="on" classname="LogicOn"/>
            <object id="7" name="off" classname="LogicOff"/><object id="8" name="trigger" classname="LogicToTrigger"/>
            <object id="9" name="normal" classname="NormalToTrigger"/></objects>
            <flow-connections><connection id="10" source-object-id="1" source-name="output" destination-object-id="2" destination-name="input1"/>
            <connection id="11" source-object-id="2" source-name="output" destination-object-id="8" destination-name="input"/></flow-connections></graph>)",
         0},
        {"timers.xml", R"(<graph plugin="mapped" name="timers"><objects>
            <object id="1" name="repeat" classname="Metronom"><port name="Start Time" value="500"/><port name="Repeat Time" value="100"/></object>
            <object id="2" name="countdown" classname="Countdown"><port name="TimeOut" value="250"/></object></objects>
            <flow-connections><connection id="3" source-object-id="1" source-name="Trigger" destination-object-id="2" destination-name="Start"/></flow-connections></graph>)",
         0},
        {"gates.xml", R"(<graph plugin="mapped" name="gates"><objects>
            <object id="1" name="gc" classname="GateCommand"/><object id="2" name="gd" classname="GateDoubleValue"/>
            <object id="3" name="acc" classname="IntegerAccumulatorGate"/><object id="4" name="gl" classname="GateLogicValue"/>
            <object id="5" name="gi" classname="GateIntegerValue"/><object id="6" name="sl" classname="SwitchLogic"/>
            <object id="7" name="st" classname="SwitchTrigger"/><object id="8" name="sil" classname="SwitchInvLogic"/>
            <object id="9" name="sit" classname="SwitchInvTrigger"/><object id="10" name="sc" classname="SwitchCommand"/>
            <object id="11" name="synced" classname="SyncedInputsSwitchCommand"/><object id="12" name="si" classname="SwitchInteger"><port name="on" value="off"/></object></objects>
            <flow-connections><connection id="13" source-object-id="1" source-name="outgoing" destination-object-id="10" destination-name="inputOn"/></flow-connections></graph>)",
         0},
        {"conversions.xml", R"(<graph plugin="mapped" name="conversions"><objects>
            <object id="1" name="a" classname="NormalInvert"/><object id="2" name="b" classname="NormalMap"/>
            <object id="3" name="c" classname="NormalInRange"><port name="range begin" value="0.25"/></object><object id="4" name="d" classname="NormalCenter"/>
            <object id="5" name="e" classname="NormalMapToPolar"/><object id="6" name="f" classname="NormalDiscretizeToInteger"><port name="intervals" value="4"/></object>
            <object id="7" name="g" classname="NormalMapToInteger"/><object id="8" name="h" classname="NormalDiscretizeToSelector"/>
            <object id="9" name="i" classname="NormalMapToIncDecSelector"/><object id="10" name="j" classname="NormalMapToSelector"/>
            <object id="11" name="k" classname="PolarSign"/><object id="12" name="l" classname="PolarNorm"/><object id="13" name="m" classname="PolarAbs"/></objects>
            <flow-connections><connection id="14" source-object-id="1" source-name="output" destination-object-id="2" destination-name="input"/>
            <connection id="15" source-object-id="5" source-name="output" destination-object-id="12" destination-name="input"/></flow-connections></graph>)",
         0},
        {"arithmetic.xml", R"(<graph plugin="mapped" name="arithmetic"><objects>
            <object id="1" name="a" classname="NormalFactor"><port name="factor" value="0.5"/></object><object id="2" name="b" classname="PolarFactor"/>
            <object id="3" name="c" classname="IntegerNormalFactor"/><object id="4" name="d" classname="IntegerFactor"/>
            <object id="5" name="e" classname="RoundedNormalIntegerFactor"/><object id="6" name="f" classname="IntegerAbs"/>
            <object id="7" name="g" classname="IntegerDifferenciation"/><object id="8" name="h" classname="MidiValueWrappingDifferenciation"/>
            <object id="9" name="i" classname="HiResMidiValueWrappingDifferenciation"/><object id="10" name="j" classname="RoundDoubleToInteger"/>
            <object id="11" name="k" classname="IntegerSign"/></objects>
            <flow-connections><connection id="12" source-object-id="4" source-name="output" destination-object-id="6" destination-name="input"/>
            <connection id="13" source-object-id="6" source-name="output" destination-object-id="11" destination-name="input"/></flow-connections></graph>)",
         0},
        {"tests.xml", R"(<graph plugin="mapped" name="tests"><objects>
            <object id="1" name="a" classname="MappingTest"/><object id="2" name="b" classname="MappedTest"/></objects></graph>)",
         0},
        // A chip may feed its own input; objects that feed each other make a loop, reported once.
        {"self.xml", R"(<graph plugin="mapped" name="self"><objects>
            <object id="1" name="repeat" classname="Metronom"/></objects>
            <flow-connections><connection id="2" source-object-id="1" source-name="Trigger" destination-object-id="1" destination-name="Stop"/></flow-connections></graph>)",
         0},
        {"loop.xml", R"(<graph plugin="mapped" name="loop"><objects>
            <object id="1" name="a" classname="NormalInvert"/><object id="2" name="b" classname="NormalMap"/>
            <object id="3" name="c" classname="NormalInvert"/><object id="4" name="d" classname="NormalInvert"/></objects>
            <flow-connections><connection id="5" source-object-id="1" source-name="output" destination-object-id="2" destination-name="input"/>
            <connection id="6" source-object-id="1" source-name="output" destination-object-id="3" destination-name="input"/>
            <connection id="7" source-object-id="2" source-name="output" destination-object-id="1" destination-name="input"/>
            <connection id="8" source-object-id="3" source-name="output" destination-object-id="4" destination-name="input"/></flow-connections></graph>)",
         1},
        {"jog.xml", R"(<graph plugin="mapped" name="jog"><objects>
            <object id="1" name="speed" classname="JogHandlerSpeed"/></objects></graph>)",
         1},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto problems = mapped::checkCircuitDocument (c.document, c.name);
        EXPECT_EQ (problems.size(), c.problems) << problems.joinIntoString ("\n");
        // Each report has to begin with the name passed in, so that reports from several documents
        // can be told apart.
        for (const auto& problem : problems)
            EXPECT_TRUE (problem.startsWith (juce::String (c.name) + ": ")) << problem;
    }

    // Looked up by name, so cases can be added or reordered. The result is used without comparing
    // it to the end, so the table must keep an entry called "loop.xml".
    const auto* loopCase = std::find_if (std::begin (cases), std::end (cases),
                                         [] (const Case& c) { return juce::String (c.name) == "loop.xml"; });
    const auto loop = mapped::checkCircuitDocument (loopCase->document, loopCase->name);
    ASSERT_EQ (loop.size(), 1);
    // Connection 5 goes from a to b and 7 goes back, which closes the loop. Connections 6 and 8
    // lead from a to c and on to d with no way back, so those two are not named although they are
    // fed from the loop.
    EXPECT_TRUE (loop[0].startsWith ("loop.xml: the objects \"a\", \"b\" are wired in a loop")) << loop[0];

    // No engine may be left over from the checks.
    EXPECT_EQ (mapped::PluginHolder::getInstance()->getCurrentPlugin()->getNumLiveEngines(), 0);
    // Deletes the holder together with its plugin, so neither carries over into a later test.
    mapped::PluginHolder::deleteInstance();
}
