/*
 * Drives a keyboard mapping set and the circuit inside it from the outside: XML goes in with the
 * fixture's alias table, and the outcome is read from the deck's controls, the circuit's counts
 * and the XML written back. A test builds its own Circuit, and most steps go through its read and
 * written helpers. Reading replaces whatever the previous read left, both the running mappings and
 * the elements kept because they could not be loaded, so loops can reuse one Circuit. Positions
 * passed to the set count within one control's mappings, with -1 for the last.
 */
#include "mapping/keyboard/KeyboardEventMappingSet.h"
#include "mapping/tests/support/KeyboardFixture.h"

#include "mapping/controllers/BuiltinDocuments.h"

#include "foundation/tests/support/TestSupport.h"
#include "foundation/vice/KioskController.h"

#include <gtest/gtest.h>

#include <random>

namespace
{

using keyboard_testing::HeldKeys;
using keyboard_testing::Keyboard;
using keyboard_testing::keyEvent;

// Joins the pieces as they are, without escaping, so each argument must already be valid XML text,
// and parameters must be a whole element. An empty name leaves the attribute out instead of
// writing an empty one.
juce::String mappingText (const juce::String& control, const juce::String& keys, const juce::String& preset,
                          const juce::String& parameters = "<parameters/>", const juce::String& name = {})
{
    return "<mapping" + (name.isEmpty() ? juce::String() : " name=\"" + name + "\"") + " control=\"" +
           control + "\"><keyboard keys=\"" + keys + "\"/><preset name=\"" + preset + "\">" + parameters +
           "</preset></mapping>";
}

// juce::parseXML gives a null pointer for text that is not well formed. Callers here use the
// result without a check, so a typo in a test's XML ends in a null access and not in a failed
// expectation.
std::unique_ptr<juce::XmlElement> parsed (const juce::String& text)
{
    return juce::parseXML (text);
}

// The order of the members matters: set is built from the address of k.centre, and circuit is a
// reference obtained from set. Destruction runs the other way, so the set's reference is released
// while the keyboard still exists.
struct Circuit
{
    HeldKeys held;
    Keyboard k;
    core::Ref<control::KeyboardEventMappingSet> set{new control::KeyboardEventMappingSet (&k.centre)};
    control::KeyboardMappingCircuit& circuit = set->getCircuit();

    // Supplies the root element, so an empty string is a document without mappings. The parsed
    // tree is destroyed at the end of the statement, which means that elements the set writes back
    // later have to be its own copies.
    void read (const juce::String& inner)
    {
        set->readMappings (*parsed ("<input-mappings>" + inner + "</input-mappings>"), k.aliases);
    }
    std::unique_ptr<juce::XmlElement> written() { return set->writeMappings (k.aliases); }
    // Asks with a mapping that holds the control but no key, so the result covers every key bound
    // to that control: two keys on one command count as 2.
    int countOf (const control::ControlAddress& address) const
    {
        return set->getMappingCount (set->mappingForControl (address));
    }
};

// Each case puts a faulty mapping in front of a good one and expects both the message and the good
// mapping. The place in a message is counted from one over the document, so the second of two
// mappings for the same key is reported as mapping 2.
TEST (KeyboardMappingCircuit, NamesEachMappingItCannotLoadWholeWithItsPlaceAndLoadsTheRest)
{
    Circuit c;
    const auto hold = c.k.alias (c.k.deck.hold);
    // The leading space separates the attribute from the tag name it is appended to.
    const juce::String bad = " name=\"Bad\"";

    struct Case
    {
        const char* what;
        juce::String mappings;
        juce::String problem;
    };

    // The messages end in different outcomes. Most faults leave the mapping out, an unknown
    // control makes it wait, an unmatched option is dropped while its mapping stays, and a
    // repeated key replaces the earlier mapping.
    const Case cases[] = {
        {"no key",
         "<mapping" + bad + " control=\"" + hold +
             "\"><preset name=\"Holder Button\"><parameters/></preset></mapping>",
         R"(mapping 1 "Bad": it names no key it can read; the mapping is left out)"},
        {"an unknown preset", mappingText (hold, "b", "Missing Preset", "<parameters/>", "Bad"),
         R"(mapping 1 "Bad": the preset "Missing Preset" is not known; the mapping is left out)"},
        {"a preset without parameters",
         "<mapping" + bad + " control=\"" + hold +
             "\"><keyboard keys=\"c\"/><preset name=\"Holder Button\"/></mapping>",
         R"(mapping 1 "Bad": it names no preset it can read; the mapping is left out)"},
        {"an unknown control",
         mappingText ("fam(Nowhere)[0x1].Gone", "e", "Holder Button", "<parameters/>", "Bad"),
         R"(mapping 1 "Bad": the control "fam(Nowhere)[0x1].Gone" is not known; the mapping waits for it)"},
        {"a control that takes no input",
         mappingText (c.k.alias (c.k.deck.shown), "f", "Holder Button", "<parameters/>", "Bad"),
         "mapping 1 \"Bad\": the control \"" + c.k.alias (c.k.deck.shown) +
             "\" takes no input; the mapping is left out"},
        {"an option of no port",
         mappingText (hold, "d", "Holder Button",
                      R"(<parameters><parameter object="nowhere" key="x" value="1"/></parameters>)", "Bad"),
         R"(mapping 1 "Bad": the option "nowhere" "x" = "1" sets no port of the circuit of "Holder Button"; it is ignored)"},
        {"a key bound twice",
         mappingText (hold, "g", "Holder Button") +
             mappingText (hold, "g", "Holder Button", "<parameters/>", "Bad"),
         R"(mapping 2 "Bad": the key "G" is bound by an earlier mapping; this one replaces it)"},
    };

    for (const auto& cs : cases)
    {
        SCOPED_TRACE (cs.what);
        // No case uses the key z, so the good mapping cannot be displaced by a faulty one, and
        // finding its command shows that reading went on after the problem.
        c.read (cs.mappings + mappingText (hold, "z", "Holder Button", "<parameters/>", "Good"));
        const auto problems = c.set->getReadProblems().joinIntoString ("\n");
        // Looks for the message inside the joined list, so a case does not fix how many other
        // problems are reported.
        EXPECT_TRUE (problems.contains (cs.problem)) << problems;
        int position = -1;
        EXPECT_EQ (c.circuit.findCommand (keyEvent ("z"), position), c.k.deck.hold)
            << "the document's other mapping";
    }

    // The last case left a problem behind, so an empty list here also shows that a new read starts
    // the list afresh.
    c.read (mappingText (hold, "z", "Holder Button"));
    EXPECT_TRUE (c.set->getReadProblems().isEmpty()) << "a document that loads whole";
}

TEST (KeyboardMappingCircuit, ReadsTheMappingsItCanRunAndKeepsTheOthersForTheWriteBack)
{
    Circuit c;
    const auto hold = c.k.alias (c.k.deck.hold), count = c.k.alias (c.k.deck.count);
    juce::StringArray unread;
    // Between them these texts lack a key, have an empty key text, name an unregistered preset,
    // have a preset without parameters, or name a control that is unknown or takes no input. None
    // uses the key a, which is left to the two mappings that load.
    for (const auto& text : {
             juce::String ("<mapping control=\"" + hold +
                           "\"><preset name=\"Holder Button\"><parameters/></preset></mapping>"),
             mappingText (hold, "", "Holder Button"),
             mappingText (hold, "b", "Normal Inc. Button"),
             "<mapping control=\"" + hold +
                 "\"><keyboard keys=\"c\"/><preset name=\"Holder Button\"/></mapping>",
             mappingText (hold, "d", "Holder Button",
                          "<parameters><parameter object=\"nowhere\" key=\"x\" value=\"1\"/>"
                          "</parameters>")
                 .replace ("Holder Button", "Missing Preset"),
             mappingText ("fam(Nowhere)[0x1].Gone", "e", "Holder Button"),
             mappingText (c.k.alias (c.k.deck.shown), "f", "Holder Button"),
         })
        unread.add (text);

    // The two mappings of a stand around the unread ones, so the winner is the ninth element of
    // the document. Its name is padded with blanks, and the lookup below expects them trimmed.
    c.read (mappingText (hold, "a", "Holder Button") + unread.joinIntoString ("") +
            mappingText (count, "a", "Direct Integer Button", "<parameters/>", " Second "));

    // The second mapping of "a" wins and is listed only under its own command.
    EXPECT_EQ (c.circuit.getMappingCount(), 1);
    EXPECT_EQ (c.countOf (c.k.deck.hold), 0);
    EXPECT_EQ (c.countOf (c.k.deck.count), 1);
    int position = -1;
    EXPECT_EQ (c.circuit.findCommand (keyEvent ("a"), position), c.k.deck.count);
    // The position is not the place in the document: the ninth element is found at 0, as the only
    // mapping of its command.
    EXPECT_EQ (position, 0);
    EXPECT_EQ (c.circuit.getNameOf (keyEvent ("a")), "Second");

    // Written back: the loaded mapping, then every unread element unchanged, in document order.
    const auto back = c.written();
    // One loaded mapping and seven kept elements make eight. The size is asserted because the
    // lines below index into the children.
    ASSERT_EQ (back->getNumChildElements(), 1 + unread.size());
    EXPECT_EQ (back->getChildElement (0)->getStringAttribute ("control"), count);
    for (int i = 0; i < unread.size(); ++i)
    {
        SCOPED_TRACE (unread[i]);
        // With false as the second argument the order of attributes counts too, so an element
        // rebuilt with the same values in another order would fail.
        EXPECT_TRUE (back->getChildElement (i + 1)->isEquivalentTo (parsed (unread[i]).get(), false));
    }

    // A kept element gives way when its key gets a mapping; reading again forgets the rest.
    auto mapping = c.set->mappingForControl (c.k.deck.hold);
    // The key e belongs to the kept mapping of the unknown control. Binding it makes that element
    // obsolete, so the kept count falls from 7 to 6, and a later write does not list the key
    // twice.
    mapping.addEvent (control::EventPtr (new control::KeyboardEvent (keyEvent ("e"))));
    mapping::PresetParameters parameters;
    parameters.setPreset (control::KeyboardPresetRegistry::getInstance().findByName ("Holder Button"));
    c.set->insertMapping (mapping, parameters, -1);
    EXPECT_EQ (c.circuit.getKeptCount(), unread.size() - 1);

    // The empty argument reads a document without mappings, which drops the new mapping of e as
    // well as the six kept elements.
    c.read ({});
    EXPECT_EQ (c.circuit.getKeptCount(), 0);
    EXPECT_EQ (c.written()->getNumChildElements(), 0);
}

TEST (KeyboardMappingCircuit, UnresolvedMappingsLoadOnARetryOfTheSameRead)
{
    Circuit c;
    c.read (mappingText ("fam(Later)[0x1].Hold", "g", "Holder Button"));
    EXPECT_EQ (c.circuit.getMappingCount(), 0);

    // The alias arrives only after the read, so the first attempt had to fail. The retry gets no
    // XML and can work only from what the read kept.
    c.k.aliases.addAlias ("fam(Later)[0x1].Hold", c.k.deck.hold);
    c.set->retryUnresolvedMappings (3, c.k.aliases);
    EXPECT_EQ (c.circuit.getMappingCount(), 1);
    // The element moves from the kept ones to the loaded ones. If it stayed in both, a write would
    // contain it twice.
    EXPECT_EQ (c.circuit.getKeptCount(), 0);

    // Cleared, nothing read for it comes back on a retry.
    c.read (mappingText ("fam(Later2)[0x1].Hold", "h", "Holder Button"));
    // Clearing has to drop the waiting element too. The alias is added afterwards, so the name
    // could be resolved by then, and a count of 0 shows that nothing was left to retry.
    c.set->clearMappings();
    c.k.aliases.addAlias ("fam(Later2)[0x1].Hold", c.k.deck.hold);
    c.set->retryUnresolvedMappings (4, c.k.aliases);
    EXPECT_EQ (c.circuit.getMappingCount(), 0);
}

TEST (KeyboardMappingCircuit, WritesMappingsInAscendingKeyOrderWithSortedParameters)
{
    Circuit c;
    const auto hold = c.k.alias (c.k.deck.hold), count = c.k.alias (c.k.deck.count);
    // Both orders are reversed on purpose: x stands before b, and the metronom parameter before
    // the action one. A writer that merely kept the order of the document would fail.
    c.read (mappingText (count, "x", "Inc.-Dec. Button",
                         "<parameters><parameter object=\"metronom\" key=\"Start Time\" value=\"500\"/>"
                         "<parameter object=\"action\" key=\"integer\" value=\"2\"/></parameters>",
                         "steps") +
            mappingText (hold, "b", "Holder Button",
                         "<parameters><parameter object=\"invert\" key=\"on\" value=\"on\"/></parameters>"));

    const auto back = c.written();
    ASSERT_EQ (back->getNumChildElements(), 2);
    // Compares the whole element as one line without the XML header, so layout plays no part. The
    // key read as b is written as B, and a mapping without a name gets no name attribute.
    EXPECT_EQ (
        back->getChildElement (0)->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
        "<mapping control=\"" + hold +
            "\"><keyboard keys=\"B\"/><preset name=\"Holder Button\"><parameters>"
            "<parameter object=\"invert\" key=\"on\" value=\"on\"/></parameters></preset></mapping>");
    const auto* second = back->getChildElement (1);
    // The name is written before the control, although attribute order has no meaning in XML; the
    // text of a saved file depends on it.
    EXPECT_EQ (second->getAttributeName (0), "name");
    EXPECT_EQ (second->getStringAttribute ("name"), "steps");
    EXPECT_EQ (second->getChildByName ("preset")
                   ->getChildByName ("parameters")
                   ->getChildElement (0)
                   ->getStringAttribute ("object"),
               "action");
}

TEST (KeyboardMappingCircuit, RemovesByPositionAndChangesPresetsInPlace)
{
    Circuit c;
    const auto hold = c.k.alias (c.k.deck.hold);
    c.read (mappingText (hold, "a", "Holder Button", "<parameters/>", "first") +
            mappingText (hold, "b", "Holder Button", "<parameters/>", "second"));
    // Holds the control only. The same query is reused after each change below, so a position
    // means the place at the time of the call.
    const auto query = c.set->mappingForControl (c.k.deck.hold);

    // Two keys on one command: the second is the last.
    EXPECT_EQ (c.countOf (c.k.deck.hold), 2);
    control::EventMapping last;
    // Position -1 stands for the last mapping, here the one of key b at position 1.
    c.set->getMapping (query, -1, last);
    EXPECT_EQ (last.getFirstEvent()->getKey(), keyEvent ("b").getKey());
    EXPECT_EQ (c.set->getMappingName (query, 1), "second");

    // Same preset: the running circuit stays and takes the values.
    auto* before = c.circuit.getCircuitOf (keyEvent ("a"));
    mapping::PresetParameters parameters;
    parameters.setPreset (control::KeyboardPresetRegistry::getInstance().findByName ("Holder Button"));
    parameters.setObjectParameters ("invert", {{"on", "on"}});
    auto ofA = query;
    ofA.addEvent (control::EventPtr (new control::KeyboardEvent (keyEvent ("a"))));
    c.set->setMappingParameters (ofA, 0, parameters);
    EXPECT_EQ (c.circuit.getCircuitOf (keyEvent ("a")), before);
    mapping::PresetParameters read;
    c.set->getMappingParameters (query, 0, read);
    EXPECT_EQ (read.getObjectParameters ("invert").at ("on"), "on");
    // Changing values under the same preset keeps the mapping's name; changing the preset, further
    // down, clears it.
    EXPECT_EQ (c.set->getMappingName (query, 0), "first");

    // Another preset: a new circuit under the same key and command, without name.
    parameters.setPreset (control::KeyboardPresetRegistry::getInstance().findByName ("Toggler Button"));
    c.set->setMappingParameters (ofA, 0, parameters);
    // The old pointer is not compared here, because a new circuit may be given the address of a
    // freed one. The preset name read back below is what shows the change.
    EXPECT_NE (c.circuit.getCircuitOf (keyEvent ("a")), nullptr);
    EXPECT_EQ (c.set->getMappingName (query, 0), "");
    c.set->getMappingParameters (query, 0, read);
    EXPECT_EQ (read.getPresetName(), "Toggler Button");

    // Only positions 0 and 1 exist, so 5 removes nothing and the count stays at 2.
    c.set->removeMapping (query, 5);
    EXPECT_EQ (c.countOf (c.k.deck.hold), 2);
    c.set->removeMapping (query, -1);
    EXPECT_EQ (c.countOf (c.k.deck.hold), 1);
    EXPECT_EQ (c.circuit.getCircuitOf (keyEvent ("b")), nullptr);

    std::vector<control::EventMapping> found;
    std::vector<int> positions;
    EXPECT_FALSE (c.set->findMappingsOfEvent (keyEvent ("z"), found, positions));
    EXPECT_TRUE (positions.empty());
    EXPECT_TRUE (c.set->findMappingsOfEvent (keyEvent ("a"), found, positions));
    // Found mappings and positions run in parallel: entry 0 of one belongs to entry 0 of the
    // other.
    EXPECT_EQ (positions, std::vector<int> ({0}));
    EXPECT_EQ (found.at (0).getFirstCommand().getAddress(), c.k.deck.hold);
}

TEST (KeyboardMappingCircuit, AnUnboundEscapeLeavesKioskMode)
{
    Circuit c;
    juce::DocumentWindow window ("main", juce::Colours::black, 0);
    window.setBounds (0, 0, 200, 100);
    window.setVisible (true);
    vice::KioskController kiosk;
    kiosk.initialise (&window);
    // The circuit gets a function that finds the controller. The function refers to the local
    // kiosk object, so no event may be dispatched once that object is gone.
    c.circuit.setKioskFinder ([&kiosk] { return &kiosk; });

    struct Case
    {
        const char* name;
        const char* keys;
        bool bound;
        bool stillKiosk;
    };
    // Only a plain Escape without a mapping leaves kiosk mode. A modifier prevents it, and a
    // mapping of Escape takes the key for its own command.
    const Case cases[] = {
        {"unbound Escape", "escape", false, false},
        {"shift+Escape", "shift + escape", false, true},
        {"bound Escape", "escape", true, true},
    };
    for (const auto& cs : cases)
    {
        SCOPED_TRACE (cs.name);
        c.read (cs.bound ? mappingText (c.k.alias (c.k.deck.fire), "escape", "Trigger Button")
                         : juce::String());
        // Switched on again for each case, since the first one leaves the mode.
        kiosk.setKioskFlag (true);
        // The deck's counter runs on across the cases, so each case compares against its value
        // just before the key.
        const auto fired = c.k.deck.fired;
        HeldKeys::keys = {juce::KeyPress::escapeKey};
        c.set->dispatchEvent (keyEvent (cs.keys));
        EXPECT_EQ (kiosk.isKioskActive(), cs.stillKiosk);
        EXPECT_EQ (c.k.deck.fired, fired + (cs.bound ? 1 : 0));
        c.set->clearMappings();
    }
    // Leaves kiosk mode while the window and the controller still exist.
    kiosk.setKioskFlag (false);
}

// Damages a delivered document at random and checks that each mapping is either written back
// unchanged or has its key among the loaded ones.
TEST (KeyboardMappingCircuit, MutatedDocumentsNeverCrashAndKeepWhatTheyCannotRead)
{
    Circuit c;
    const auto* qwerty = control::findBuiltinDocument ("Mac QWERTY.mappings");
    ASSERT_NE (qwerty, nullptr);
    const auto document = parsed (juce::String::fromUTF8 (qwerty->data, qwerty->size));
    auto* original = document->getChildByName ("controller")
                         ->getChildByName ("mappings")
                         ->getChildByName ("input-mappings");
    ASSERT_NE (original, nullptr);
    // Adds a mapping whose control the fixture's aliases are sure to resolve. The new parent takes
    // ownership of the element, hence the release.
    original->addChildElement (
        parsed (mappingText (c.k.alias (c.k.deck.hold), "w", "Holder Button")).release());

    // The fixed seed repeats the same damage on each run. The generator's state carries over from
    // round to round, so replaying a failing round needs the rounds before it.
    std::mt19937 random (20261228);
    // Setting an attribute that the element lacks adds it, so some picks spoil a value and others
    // only add a stray attribute.
    const juce::StringArray attributes ({"keys", "control", "name", "object", "key", "value"});
    for (int round = 0; round < 60; ++round)
    {
        SCOPED_TRACE (round);
        // A fresh copy for each round, so damage does not pile up.
        juce::XmlElement mutated (*original);
        for (auto* mapping : mutated.getChildIterator())
            for (auto* child : mapping->getChildIterator())
            {
                // Three of eight values change the child and five leave it alone. A mapping with
                // two children therefore stays intact with a chance of 25 in 64, which keeps
                // loadable and damaged mappings mixed.
                const auto pick = random() % 8;
                if (pick == 0)
                    child->setTagName ("other");
                else if (pick == 1)
                    child->setAttribute (attributes[(int)(random() % 6)],
                                         juce::String::charToString ((juce::juce_wchar) (random() % 0x2ff)));
                else if (pick == 2)
                    child->deleteAllChildElements();
            }

        c.set->readMappings (mutated, c.k.aliases);
        const auto back = c.written();
        juce::StringArray loadedKeys;
        // Relies on the order of writing: loaded mappings come first and kept elements after them,
        // so the first getMappingCount() children are the loaded ones.
        for (int i = 0; i < c.circuit.getMappingCount(); ++i)
            loadedKeys.add (
                back->getChildElement (i)->getChildByName ("keyboard")->getStringAttribute ("keys"));

        for (const auto* mapping : mutated.getChildIterator())
        {
            bool keptWhole = false;
            for (const auto* written : back->getChildIterator())
                keptWhole = keptWhole || written->isEquivalentTo (mapping, false);
            const auto* keyboard = mapping->getChildByName ("keyboard");
            control::KeyboardEvent event;
            // The order of the conditions matters, since the description is that of the key only
            // after loadXml has succeeded. It has to give the same text as the keys attribute in
            // the written document.
            const bool loaded = keyboard != nullptr && event.loadXml (keyboard) &&
                                loadedKeys.contains (event.getDescription (false));
            // Only the key is compared for a loaded mapping, so one that was replaced by a later
            // mapping of the same key passes as well.
            EXPECT_TRUE (keptWhole || loaded) << mapping->toString();
        }
    }
}

} // namespace
