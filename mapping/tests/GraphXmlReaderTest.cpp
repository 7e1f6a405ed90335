/*
 * Runs circuit documents through a GraphXmlReader whose plugin writes down the engine calls it
 * gets, then compares those calls, the resulting graph and the list of problems with literal
 * expectations. Most tests go through ReaderRig, which joins plugin, factory and reader and offers
 * filtered views of the log and the graph. The tests rest on one distinction: a fault inside a
 * readable document is listed while the read still succeeds, whereas a failure of the whole
 * document returns false. The last test drives the same rules with thousands of damaged texts.
 */
#include "mapping/graph/GraphXmlReader.h"
#include "mapping/tests/support/RecordingEngine.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <random>

using mapping_testing::RecordingPlugin;

namespace
{

// A reader on one recording plugin.
struct ReaderRig
{
    // Declaration order matters here: the factory takes the plugin's address and the reader takes
    // the factory's, so each must exist before the next one. Destruction runs the other way, and
    // the reader goes while both are still alive.
    RecordingPlugin plugin;
    graph::SingleGraphPluginFactory factory{&plugin};
    graph::GraphXmlReader reader{&factory};

    // Every rig refuses this one class, so a document provokes a refusal by naming it; Alpha and
    // Beta stand for classes the engine accepts.
    ReaderRig() { plugin.rules.refusedClasses.insert ("JogHandlerSpeed"); }

    bool read (const juce::String& text)
    {
        plugin.take();
        return reader.readText (text);
    }

    // Gives the logged calls that begin with the prefix, in the order they were made. The match is
    // on the start and is case-sensitive, so "connect" does not pick up "replacesInputConnection".
    juce::StringArray calls (const char* prefix) const
    {
        juce::StringArray found;
        for (const auto& call : plugin.calls)
            if (call.startsWith (prefix))
                found.add (call);
        return found;
    }

    // Names come in index order, and an object without a name adds an empty string. Call it only
    // after a successful read: the graph pointer is used unchecked, and a reader that has never
    // succeeded gives null.
    juce::StringArray objectNames() const
    {
        juce::StringArray names;
        auto graph = reader.getGraph();
        for (int i = 0; i < graph->getNumObjects(); ++i)
            names.add (graph->getObjectAt (i)->getName());
        return names;
    }
};

// A document without faults, also used where the failure has to come from the plugin instead of
// the text. The root names the plugin "mapped", a name that the failure messages quote.
const char* const twoObjects = R"(<graph plugin="mapped" name="pair">
  <objects>
    <object id="1" name="a" classname="Alpha" bounds="0 0 10 10" minimized="0"><port name="x" value="1"/></object>
    <object id="2" name="b" classname="Beta"/>
  </objects>
  <flow-connections>
    <connection id="5" source-object-id="1" source-name="out" destination-object-id="2" destination-name="in"/>
  </flow-connections>
</graph>)";

} // namespace

TEST (GraphXmlReader, ASoundDocumentBuildsItsObjectsPortsAndConnectionsWithoutProblems)
{
    ReaderRig rig;
    ASSERT_TRUE (rig.read (twoObjects));
    // The whole log is compared, so the order counts too: a port value is set right after its own
    // object is created and before the next object, and connections wait until both objects exist.
    // The engine is asked about replacing an input connection before the connection is made.
    EXPECT_EQ (rig.plugin.calls,
               juce::StringArray ({"createObject Alpha 1", "setPortValue 1 x=1", "createObject Beta 2",
                                   "replacesInputConnection 5", "connect 1.out 2.in"}));
    EXPECT_EQ (rig.reader.getGraph()->getName(), "pair");
    EXPECT_EQ (rig.reader.getGraph()->getNumFlowConnections(), 1);
    EXPECT_TRUE (rig.reader.getProblems().isEmpty());
}

TEST (GraphXmlReader, DocumentsReadTheWayTheirElementsAndAttributesSay)
{
    struct Case
    {
        const char* name;
        const char* document;
        juce::StringArray objects;
        juce::StringArray calls; // the engine's creations, port values and connections
    };

    // In the refusal case, connection 3 starts at refused object 1 and leaves no call, while
    // connection 4 joins object 2 to itself and survives. In the id case "7x" gives 7, "x7" and a
    // missing id give 0, "99999999999" stops at 2147483647, and " -1" becomes
    // 18446744073709551615, which is -1 widened to 64 unsigned bits. Id 0 cannot be reached by a
    // connection, even when the connection names 0 itself.
    const Case cases[] = {
        {"another root name and capital letters",
         R"(<CIRCUIT plugin="other"><OBJECTS><Object id="1" name="a" classname="Alpha"><PORT name="y" value="2"/></Object></OBJECTS></CIRCUIT>)",
         {"a"},
         {"createObject Alpha 1", "setPortValue 1 y=2"}},
        {"no objects: no connections either",
         R"(<graph><flow-connections><connection id="1" source-object-id="1" source-name="out" destination-object-id="2" destination-name="in"/></flow-connections></graph>)",
         {},
         {}},
        {"a refused object goes with its ports and connections",
         R"(<graph><objects><object id="1" name="jog" classname="JogHandlerSpeed"><port name="x" value="1"/></object>
            <object id="2" name="b" classname="Beta"/></objects>
            <flow-connections><connection id="3" source-object-id="1" source-name="out" destination-object-id="2" destination-name="in"/>
            <connection id="4" source-object-id="2" source-name="out" destination-object-id="2" destination-name="x"/></flow-connections></graph>)",
         {"b"},
         {"createObject JogHandlerSpeed 1", "createObject Beta 2", "connect 2.out 2.x"}},
        {"ids read as far as their digits go, widened with their sign",
         R"(<graph><objects><object id="7x" name="a" classname="Alpha"/><object id="x7" name="b" classname="Alpha"/>
            <object id=" -1" name="c" classname="Alpha"/><object id="99999999999" name="d" classname="Alpha"/><object name="e" classname="Alpha"/></objects></graph>)",
         {"a", "b", "c", "d", "e"},
         {"createObject Alpha 7", "createObject Alpha 0", "createObject Alpha 18446744073709551615",
          "createObject Alpha 2147483647", "createObject Alpha 0"}},
        {"an object without id is unreachable",
         R"(<graph><objects><object name="a" classname="Alpha"/><object id="2" name="b" classname="Alpha"/></objects>
            <flow-connections><connection id="3" source-object-id="0" source-name="out" destination-object-id="2" destination-name="in"/></flow-connections></graph>)",
         {"a", "b"},
         {"createObject Alpha 0", "createObject Alpha 2"}},
        {"a port naming no pin is skipped and the next applied, all without propagation",
         R"(<graph><objects><object id="1" name="a" classname="Alpha"><port name="nothing" value="1"/><port name="x" value="2"/><port value="3"/></object></objects></graph>)",
         {"a"},
         {"createObject Alpha 1", "setPortValue 1 nothing=1", "setPortValue 1 x=2", "setPortValue 1 =3"}},
        {"no name gives the empty name",
         R"(<graph><objects><object id="1" classname="Alpha"/></objects></graph>)",
         {""},
         {"createObject Alpha 1"}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new rig for each case keeps the log and the graph of one document out of the next.
        ReaderRig rig;
        // Success means that the document could be read, not that all of it was accepted: the case
        // with the refused object must answer true as well.
        ASSERT_TRUE (rig.read (c.document));
        EXPECT_EQ (rig.objectNames(), c.objects);
        juce::StringArray calls;
        // Only calls that change something are kept; questions to the engine such as
        // "replacesInputConnection" would otherwise have to appear in the expected lists. The
        // creation of a refused object stays, because the call is logged whether or not the engine
        // accepts it.
        for (const auto& call : rig.plugin.calls)
            if (call.startsWith ("create") || call.startsWith ("setPort") || call.startsWith ("connect"))
                calls.add (call);
        EXPECT_EQ (calls, c.calls);
    }
}

TEST (GraphXmlReader, ConnectionsNamingADoubledIdReachTheLaterObject)
{
    ReaderRig rig;
    ASSERT_TRUE (rig.read (R"(<graph><objects><object id="1" name="first" classname="Alpha"/>
        <object id="1" name="second" classname="Beta"/><object id="2" name="b" classname="Alpha"/></objects>
        <flow-connections><connection id="3" source-object-id="2" source-name="out" destination-object-id="1" destination-name="in"/></flow-connections></graph>)"));

    auto graph = rig.reader.getGraph();
    // A doubled id does not replace the earlier object: all three remain in the graph, and only
    // the lookup by id moves on to the later one. Connection 3 therefore ends at "second", and
    // "first" can be reached by index alone.
    EXPECT_EQ (graph->getNumObjects(), 3);
    EXPECT_EQ (graph->getObjectById (lube::Id (1))->getName(), "second");
    EXPECT_EQ (graph->getFlowConnectionsInto (lube::Id (1)).size(), 1u);
}

TEST (GraphXmlReader, AChildConnectionIsOfferedOnlyWhenTheEngineTakesBothEnds)
{
    const char* const document =
        R"(<graph><objects><object id="1" name="p" classname="Alpha"/><object id="2" name="c" classname="Alpha"/></objects>
        <child-connections><connection id="3" parent-object-id="1" child-object-id="2"/></child-connections></graph>)";

    for (const bool takesChildren : {false, true})
    {
        SCOPED_TRACE (takesChildren ? "an engine that takes children" : "an engine that takes none");
        ReaderRig rig;
        rig.plugin.rules.takesChildren = takesChildren;
        ASSERT_TRUE (rig.read (document));
        // An engine that takes no children must not see the call at all, so the reader has to ask
        // before it inserts. The missing call then shows up as one problem and no hierarchical
        // connection.
        EXPECT_EQ (rig.calls ("insertChild"),
                   takesChildren ? juce::StringArray ({"insertChild 1 2 0"}) : juce::StringArray());
        EXPECT_EQ (rig.reader.getGraph()->getNumHierarchicalConnections(), takesChildren ? 1 : 0);
        EXPECT_EQ (rig.reader.getProblems().size(), takesChildren ? 0 : 1);
    }
}

TEST (GraphXmlReader, AWholeDocumentFailureKeepsTheEarlierGraph)
{
    ReaderRig rig;
    ASSERT_TRUE (rig.read (twoObjects));
    // Kept for the identity check further down: the failed reads must leave this very graph in
    // place, not an equal one built again.
    const auto earlier = rig.reader.getGraph();

    rig.reader.setDocumentName ("pads.xml");
    EXPECT_FALSE (rig.read ("this is not XML <"));
    // The list holds exactly one entry, since each read reports its own problems and does not add
    // to those of the read before.
    EXPECT_EQ (rig.reader.getProblems(),
               juce::StringArray ({"pads.xml: not a circuit document: no document element"}));
    EXPECT_FALSE (rig.read (""));
    // From here on the text is good and the plugin is found, but it delivers no engine, which also
    // has to fail the whole read.
    rig.plugin.makesEngines = false;
    EXPECT_FALSE (rig.read (twoObjects));
    EXPECT_EQ (rig.reader.getProblems(),
               juce::StringArray ({"pads.xml: the graph plugin \"mapped\" made no engine"}));
    EXPECT_EQ (rig.reader.getGraph(), earlier);
    // The one engine still alive belongs to the earlier graph, so the failed reads have left none
    // behind.
    EXPECT_EQ (rig.plugin.enginesAlive, 1);

    // A factory without a plugin stops the read one step earlier than a plugin without an engine.
    // No document name is set on this reader, so its message opens with the general "circuit
    // document".
    graph::SingleGraphPluginFactory nothing (nullptr);
    graph::GraphXmlReader orphan (&nothing);
    EXPECT_FALSE (orphan.readText (twoObjects));
    EXPECT_EQ (orphan.getProblems(),
               juce::StringArray ({"circuit document: no graph plugin for \"mapped\""}));
    EXPECT_EQ (orphan.getGraph(), nullptr);
    // readBody takes an element that is already parsed and must fail in the same way. The parsed
    // document is a temporary that lives until the end of the full expression, long enough for the
    // call.
    EXPECT_FALSE (orphan.readBody (*juce::parseXML (twoObjects)));
}

TEST (GraphXmlReader, EachFailureIsListedWithTheDocumentAndTheElement)
{
    struct Case
    {
        const char* name;
        const char* document;
        // Each entry is the beginning of a message, in the order of listing. This leaves the end
        // open where the wording is not the reader's own, as after "not a circuit document: ".
        juce::StringArray problems;
    };

    // Connection 5 is skipped because object 9 does not exist, whereas connection 6 has both its
    // objects and is turned down by the engine for its pins. The child connections divide the same
    // way: 7 puts object 1 under itself, and 8 names a parent 3 that is not there.
    const Case cases[] = {
        {"a document that does not parse",
         "<graph><objects></graph>",
         {"pads.xml: not a circuit document: "}},
        {"a refused object, a doubled id and a refused port",
         R"(<graph><objects><object id="1" name="jog" classname="JogHandlerSpeed"/><object id="2" name="a" classname="Alpha"><port name="x" value="bad"/></object>
            <object id="2" name="b" classname="Beta"/></objects></graph>)",
         {"pads.xml: object 1 \"jog\" of class \"JogHandlerSpeed\" was refused by the engine and dropped "
          "with its ports",
          "pads.xml: object 2 \"a\": port \"x\" refused the value \"bad\"",
          "pads.xml: object 2 \"b\" of class \"Beta\" has the id of an earlier object: connections reach "
          "this one"}},
        {"connections skipped and refused",
         R"(<graph><objects><object id="1" name="a" classname="Alpha"/></objects><flow-connections>
            <connection id="5" source-object-id="1" source-name="out" destination-object-id="9" destination-name="in"/>
            <connection id="6" source-object-id="1" source-name="in" destination-object-id="1" destination-name="x"/></flow-connections>
            <child-connections><connection id="7" parent-object-id="1" child-object-id="1"/><connection id="8" parent-object-id="3" child-object-id="1"/></child-connections></graph>)",
         {"pads.xml: flow connection 5 from \"out\" of object 1 to \"in\" of object 9 was skipped: no object "
          "9",
          "pads.xml: flow connection 6 from \"in\" of object 1 to \"x\" of object 1 was refused by the "
          "engine",
          "pads.xml: child connection 7 of object 1 under object 1 was dropped: the engine takes no such "
          "child",
          "pads.xml: child connection 8 of object 1 under object 3 was dropped: no object 3"}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ReaderRig rig;
        rig.reader.setDocumentName ("pads.xml");
        // The answer is left unchecked because the cases differ: the first text does not parse,
        // the others are readable documents with faults in them.
        rig.read (c.document);
        const auto& problems = rig.reader.getProblems();
        // The sizes must agree before the loop. Past its end a StringArray gives an empty string,
        // and every text starts with that, so a surplus problem would otherwise pass unnoticed.
        ASSERT_EQ (problems.size(), c.problems.size()) << problems.joinIntoString ("\n");
        for (int i = 0; i < problems.size(); ++i)
            EXPECT_TRUE (problems[i].startsWith (c.problems[i])) << problems[i];
    }
}

TEST (GraphXmlReader, AFileIsNamedByItsPath)
{
    testing_support::TempDirectory folder;
    const auto file = folder.file ("circuit.xml");
    ASSERT_TRUE (file.replaceWithText (
        R"(<graph><objects><object id="1" name="jog" classname="JogHandlerSpeed"/></objects></graph>)"));

    ReaderRig rig;
    // No document name is set by hand here, so the full path at the start of the message has to
    // come from readFile itself.
    EXPECT_TRUE (rig.reader.readFile (file));
    ASSERT_EQ (rig.reader.getProblems().size(), 1);
    EXPECT_TRUE (rig.reader.getProblems()[0].startsWith (file.getFullPathName() + ": object 1"));

    EXPECT_FALSE (rig.reader.readFile (folder.file ("missing.xml")));
    // The missing file is a failure of its own; the count stays at one because the refusal from
    // the first file is not carried along.
    EXPECT_EQ (rig.reader.getProblems().size(), 1);
}

TEST (GraphXmlReader, TruncatedAndMutatedDocumentsReadSafelyAndListTheirFailures)
{
    // The undamaged text has 40 objects in a chain of 39 flow connections, numbered 101 to 139.
    // Objects 7, 14, 21, 28 and 35 are of the refused class, and each object has a port naming no
    // pin, so even this text lists problems.
    juce::String document = "<graph plugin=\"mapped\" name=\"robust\"><objects>";
    for (int i = 1; i <= 40; ++i)
        document << "<object id=\"" << i << "\" name=\"o" << i << "\" classname=\""
                 << (i % 7 == 0 ? "JogHandlerSpeed" : "Alpha") << "\"><port name=\"x\" value=\"" << i
                 << "\"/><port name=\"nothing\" value=\"1\"/></object>";
    document << "</objects><flow-connections>";
    for (int i = 1; i < 40; ++i)
        document << "<connection id=\"" << 100 + i << "\" source-object-id=\"" << i
                 << "\" source-name=\"out\" destination-object-id=\"" << i + 1
                 << "\" destination-name=\"in\"/>";
    document << "</flow-connections><child-connections><connection id=\"200\" parent-object-id=\"1\" "
                "child-object-id=\"2\"/>"
                "</child-connections></graph>";

    const auto utf8 = document.toStdString();
    std::vector<std::string> texts;
    // Both ends are included: the empty text at length 0 and the whole document at the last
    // length. The text is plain ASCII, so no cut falls inside a character.
    for (size_t length = 0; length <= utf8.size(); ++length)
        texts.push_back (utf8.substr (0, length));

    // The fixed seed gives the same texts on every run, since the standard defines the output of
    // this generator. Taking remainders keeps that true across libraries, which the standard's
    // distributions do not promise.
    std::mt19937 random (1228);
    const std::string alphabet = "<>/=\" x0123456789-abcdefghijklmnopqrstuvwxyz!?&;";
    for (int i = 0; i < 3000; ++i)
    {
        auto text = utf8;
        const auto edits = 1 + random() % 8;
        for (unsigned e = 0; e < edits; ++e)
        {
            // The remainder needs a text that is not empty. Eight edits of at most 12 characters
            // remove 96 at the most, far less than the document holds.
            const auto at = random() % text.size();
            switch (random() % 3)
            {
            case 0:
                text[at] = alphabet[random() % alphabet.size()];
                break;
            case 1:
                // Near the end fewer characters may be left than asked for; erase then stops at
                // the end of the string.
                text.erase (at, 1 + random() % 12);
                break;
            default:
                text.insert (at, 1, alphabet[random() % alphabet.size()]);
                break;
            }
        }
        texts.push_back (text);
    }

    for (const auto& text : texts)
    {
        ReaderRig rig;
        rig.reader.setDocumentName ("robust.xml");
        const bool answer = rig.read (juce::String::fromUTF8 (text.data(), int (text.size())));
        const auto& problems = rig.reader.getProblems();
        // A failed read must say why. The checks below need a graph, and a new reader that failed
        // has none, so the loop moves on.
        if (!answer)
        {
            EXPECT_FALSE (problems.isEmpty()) << text;
            continue;
        }

        auto graph = rig.reader.getGraph();
        // Graph and engine must agree on the objects: one that the graph lists under an id the
        // engine does not know would have slipped past a refusal.
        for (int i = 0; i < graph->getNumObjects(); ++i)
            EXPECT_TRUE (rig.plugin.lastEngine->knows (graph->getObjectAt (i)->getId())) << text;

        int refusals = 0;
        for (const auto& problem : problems)
        {
            EXPECT_TRUE (problem.startsWith ("robust.xml: ")) << problem;
            // Refusals are counted by the wording of the message, so a change to that text in the
            // reader has to be made here too.
            refusals += problem.contains ("refused by the engine and dropped") ? 1 : 0;
        }
        // Each creation ends either as an object of the graph or as a listed refusal. For the
        // undamaged document that is 40 calls less 35 objects, which leaves 5 refusals.
        EXPECT_EQ (rig.calls ("createObject").size() - graph->getNumObjects(), refusals) << text;
    }
}
