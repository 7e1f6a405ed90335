/*
 * Checks how a MidiOutMappingSet turns control states into MIDI messages and how it reads and
 * writes its XML document. Small helpers build the XML, Rig loads it into a set, and a test then
 * posts states or device events and compares the short texts that sent() collects from the output.
 * Entries are looked up by modifier layer, then address, then value, and the set remembers the
 * last state of each mapped address so that a layer change can send it again. Later tests cover
 * mutated documents, access from two threads and the entries made automatically from a feedback
 * table.
 */
#include "midi/MidiOutMappingSet.h"
#include "midi/tests/support/BufferReceiver.h"
#include "midi/tests/support/FeedbackBoard.h"

#include "foundation/tests/support/RunTool.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

namespace midi_out_mapping_set_test
{

using control::ControlValue;
using midi_testing::FeedbackBoard;
using Sent = std::vector<juce::String>;

void addTo (Sent& sent, const juce::String& text)
{
    sent.push_back (text);
}

/** A message as a short text: "N36 127", "F36" (note off), "C7 63", "W8192". */
juce::String textOf (const juce::MidiMessage& m)
{
    // isNoteOn (true) also accepts a note on with velocity 0, so the velocity is tested separately
    // and such a message falls through to the next case.
    if (m.isNoteOn (true) && m.getVelocity() > 0)
        return "N" + juce::String (m.getNoteNumber()) + " " + juce::String (m.getVelocity());
    // A note off and a note on with velocity 0 both read "N36 0", so the tests cannot tell them
    // apart and need not care which one is sent.
    if (m.isNoteOnOrOff())
        return "N" + juce::String (m.getNoteNumber()) + " 0";
    if (m.isController())
        return "C" + juce::String (m.getControllerNumber()) + " " + juce::String (m.getControllerValue());
    if (m.isPitchWheel())
        return "W" + juce::String (m.getPitchWheelValue());
    return "?";
}

std::unique_ptr<juce::XmlElement> xml (const juce::String& text)
{
    auto element = juce::parseXML (text);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. The text is printed with the failure.
    EXPECT_NE (element, nullptr) << text;
    return element;
}

// The parameter is written in hexadecimal: note 36 becomes "0x24". The value is the velocity, so
// "0" makes the message that turns a light off.
juce::String note (int number, const char* value = "127")
{
    return "<midi type=\"Note\" parameter=\"0x" + juce::String::toHexString (number) +
           "\" channel=\"0x1\" value=\"" + value + "\"/>";
}

// The default value "%" is filled in from the state when the message is sent; a number such as
// "64" makes a fixed message instead.
juce::String controller (int number, const char* value = "%")
{
    return "<midi type=\"CC\" parameter=\"0x" + juce::String::toHexString (number) +
           "\" channel=\"0x1\" value=\"" + value + "\"/>";
}

// Without modifiers the attribute is left out altogether, which puts the mapping on layer 0.
// Passing "ML1" puts it on the layer that applies while Logic modifier 1 is on.
juce::String mapping (const char* alias, const char* value, const juce::String& midi,
                      const char* modifiers = nullptr)
{
    return juce::String ("<mapping><control alias=\"") + alias + "\" value=\"" + value + "\"" +
           (modifiers != nullptr ? juce::String (" modifiers=\"") + modifiers + "\"" : juce::String()) +
           "/>" + midi + "</mapping>";
}

/** A set over the real centre and alias registry, its output collected by a receiver. */
struct Rig
{
    FeedbackBoard board;
    control::ControlCenter centre;
    torvane_program::AliasRegistry aliases{[] (const control::ControlAddress&)
                                           { return juce::String ("Feedback"); }};
    std::unique_ptr<midi::MidiOutMappingSet> set;
    core::Ref<midi_testing::BufferReceiver> receiver{new midi_testing::BufferReceiver()};

    Rig()
    {
        centre.registerControllable (board);
        centre.setRootControllable (&board);
        // The aliases must be known before a document is read, because a mapping whose alias is
        // missing is set aside instead of becoming an entry.
        for (const auto& [alias, id] :
             {std::pair ("light", FeedbackBoard::light), std::pair ("level", FeedbackBoard::level),
              std::pair ("turns", FeedbackBoard::turns), std::pair ("name", FeedbackBoard::name),
              std::pair ("knob", FeedbackBoard::knob)})
            aliases.addAlias (alias, FeedbackBoard::address (id));
        set = std::make_unique<midi::MidiOutMappingSet> (&centre);
        set->getOutputPin()->connect (receiver->findInputPin ("midiBuffer"));
    }

    ~Rig()
    {
        // The connection is undone while both pins still exist. The set is then destroyed by hand,
        // before the centre that it was given a pointer to.
        set->getOutputPin()->disconnect (receiver->findInputPin ("midiBuffer"));
        set.reset();
    }

    // readMappings returns true even if single mappings inside are dropped, so this check also
    // holds for the documents with unusable parts further down.
    void read (const juce::String& children)
    {
        const auto element = xml ("<output-mappings>" + children + "</output-mappings>");
        EXPECT_TRUE (set->readMappings (*element, aliases));
    }

    // The state goes straight into the set's input pin on the calling thread and does not pass
    // through the centre, so its effect can be checked at once.
    void post (uint32_t id, const ControlValue& value)
    {
        set->getInputPin()->setState (control::ControlState (FeedbackBoard::address (id), value));
    }

    /** What left through the output since the last call, as the message thread hands it on. */
    Sent sent()
    {
        set->getOutputPin()->flush();
        Sent texts;
        // take() empties the receiver. The limits between deliveries are dropped: two buffers of
        // one message each read the same as one buffer of two.
        for (const auto& delivery : receiver->take())
            for (const auto& message : delivery)
                addTo (texts, textOf (message));
        return texts;
    }

    // One line without an XML header, so that tests can search the text for pieces and compare
    // positions in it.
    juce::String written()
    {
        return set->writeMappings (aliases)->toString (
            juce::XmlElement::TextFormat().withoutHeader().singleLine());
    }
};

const ControlValue on (ControlValue::logicTag, true), off (ControlValue::logicTag, false);

TEST (MidiOutMappingSet, ChoosesTheEntryThatTheStateSelects)
{
    Rig rig;
    rig.read (mapping ("light", "true", note (36)) + mapping ("light", "false", note (36, "0")) +
              mapping ("level", "%", controller (7)) + mapping ("turns", "%", controller (8)));
    // Discards whatever reading the document may have sent, so that the next check sees only the
    // answer to its own state.
    rig.sent();
    rig.post (FeedbackBoard::light, on);
    EXPECT_EQ (rig.sent(), Sent ({"N36 127"}));
    rig.post (FeedbackBoard::light, off);
    EXPECT_EQ (rig.sent(), Sent ({"N36 0"}));
    // A Normal state never selects an entry of a fixed value, a Logic one never a percent entry.
    rig.post (FeedbackBoard::light, ControlValue (ControlValue::normalTag, 0.5));
    EXPECT_EQ (rig.sent(), Sent());
    rig.post (FeedbackBoard::level, ControlValue (ControlValue::normalTag, 0.5));
    // 0.5 * 127 is 63.5, and the fraction is cut off, not rounded.
    EXPECT_EQ (rig.sent(), Sent ({"C7 63"}));
    rig.post (FeedbackBoard::level, on);
    EXPECT_EQ (rig.sent(), Sent());
    rig.post (FeedbackBoard::turns, ControlValue (ControlValue::realTag, 1.0));
    EXPECT_EQ (rig.sent(), Sent ({"C8 127"}));
    // An unmapped address is neither sent nor stored.
    rig.post (FeedbackBoard::knob, ControlValue (ControlValue::normalTag, 0.5));
    EXPECT_EQ (rig.sent(), Sent());
    control::ControlState last;
    EXPECT_FALSE (rig.set->getLastState (FeedbackBoard::address (FeedbackBoard::knob), last));
    ASSERT_TRUE (rig.set->getLastState (FeedbackBoard::address (FeedbackBoard::light), last));
    // The last state is the Normal 0.5, although it selected no entry: for a mapped address a
    // state is stored whether or not a message results.
    EXPECT_EQ (last.getValue(), ControlValue (ControlValue::normalTag, 0.5));
}

TEST (MidiOutMappingSet, DrawsATextOnceScrollsALongerOneAndIgnoresTheSameTextAgain)
{
    Rig rig;
    rig.read (mapping ("name", "MiDiTeXt", "<miditext kind=\"DENONHC4500_1\" channel=\"0x1\"/>"));
    rig.sent();
    // Layer 0 is the one without modifiers. The pointers taken from here belong to the set and
    // stay useful only while its mappings are not read again or cleared.
    const auto* entries = rig.set->findEntries (0, FeedbackBoard::address (FeedbackBoard::name));
    ASSERT_NE (entries, nullptr);
    auto* text = entries->begin()->second.text.get();
    ASSERT_NE (text, nullptr);
    const int cells = text->getElements().front().encoder->getNumCharacters();

    rig.post (FeedbackBoard::name, ControlValue (ControlValue::stringTag, "AB"));
    // Two messages leave for every cell of the display, not just for the two letters, so the rest
    // of the display is overwritten too. A display of 12 cells, for instance, would get 24.
    EXPECT_EQ (rig.sent().size(), 2 * cells);
    EXPECT_FALSE (text->isScrolling());
    rig.post (FeedbackBoard::name, ControlValue (ControlValue::stringTag, "AB"));
    EXPECT_TRUE (rig.sent().empty());
    // Five characters more than there are cells, so the text cannot be shown at once and has to
    // scroll.
    rig.post (FeedbackBoard::name,
              ControlValue (ControlValue::stringTag, juce::String::repeatedString ("X", cells + 5)));
    EXPECT_FALSE (rig.sent().empty());
    EXPECT_TRUE (text->isScrolling());
    // A state of another kind leaves the display as it is.
    rig.post (FeedbackBoard::name, on);
    EXPECT_TRUE (rig.sent().empty());
}

TEST (MidiOutMappingSet, StopsALoopingEntryBeforeTheNextStateStarts)
{
    Rig rig;
    // The note helper writes no duration, so one is inserted before the closing "/>" of each step.
    // The result is a loop of two steps, note 36 at 127 and then at 0.
    rig.read (mapping ("light", "true",
                       "<midi loop=\"1\"/>" + juce::String (note (36)).replace ("/>", " duration=\"100\"/>") +
                           juce::String (note (36, "0")).replace ("/>", " duration=\"100\"/>")));
    auto* sequence = rig.set->findEntries (0, FeedbackBoard::address (FeedbackBoard::light))
                         ->begin()
                         ->second.sequence.get();
    ASSERT_TRUE (sequence->isLoop());
    rig.post (FeedbackBoard::light, on);
    EXPECT_TRUE (sequence->isStepping());
    // No entry exists for "false", yet the state still stops the loop: stopping goes by the
    // address, not by finding a successor. Position 0 shows that the sequence was rewound as well.
    rig.post (FeedbackBoard::light, off);
    EXPECT_FALSE (sequence->isStepping());
    EXPECT_EQ (sequence->getPosition(), 0);
}

TEST (MidiOutMappingSet, IgnoresStatesWhileSwitchedOffAndEnablesWithOneStartup)
{
    Rig rig;
    rig.read (mapping ("light", "true", note (36)));
    // A new set is not enabled, yet it does handle states, as the tests that never touch this pin
    // show. Only an explicit "off" makes it ignore them.
    EXPECT_FALSE (rig.set->getEnabledPin()->getValue());
    rig.set->getEnablingInputPin()->setValueText ("on", true);
    EXPECT_TRUE (rig.set->getEnabledPin()->getValue());
    EXPECT_EQ (rig.sent(), Sent ({"N36 0"})); // the reset sequence as "Startup"
    // Switching on what is already on must not send the reset a second time.
    rig.set->getEnablingInputPin()->setValueText ("on", true);
    EXPECT_EQ (rig.sent(), Sent());

    rig.set->getEnablingInputPin()->setValueText ("off", true);
    rig.post (FeedbackBoard::light, on);
    control::ControlState last;
    // The state was dropped before it was stored, so it cannot come back later through a layer
    // change.
    EXPECT_FALSE (rig.set->getLastState (FeedbackBoard::address (FeedbackBoard::light), last));
    // "Shutdown" leaves first; the output is disabled only once the loop ran.
    EXPECT_TRUE (rig.set->getEnabledPin()->getValue());
    EXPECT_EQ (rig.sent(), Sent ({"N36 0"}));
    // Runs the disabling that "off" left to the message loop.
    testing_support::drainMessages();
    EXPECT_FALSE (rig.set->getEnabledPin()->getValue());
}

TEST (MidiOutMappingSet, SwitchedOffAndOnBeforeTheLoopTurnsStaysEnabledAndStartsAgain)
{
    Rig rig;
    rig.read (mapping ("light", "true", note (36)));
    rig.set->getEnablingInputPin()->setValueText ("on", true);
    rig.sent();
    // "off" leaves its disabling to the message loop, and "on" follows before that loop has run.
    // The pending step must then do nothing, or the set would end up disabled after the later
    // "on".
    rig.set->getEnablingInputPin()->setValueText ("off", true);
    rig.set->getEnablingInputPin()->setValueText ("on", true);
    EXPECT_EQ (rig.sent(), Sent ({"N36 0", "N36 0"})); // "Shutdown", then "Startup"
    testing_support::drainMessages();
    EXPECT_TRUE (rig.set->getEnabledPin()->getValue());
    rig.post (FeedbackBoard::light, on);
    EXPECT_EQ (rig.sent(), Sent ({"N36 127"}));
}

TEST (MidiOutMappingSet, AModifierChangeStopsTheOldLayerAndResendsTheNewOneFromTheLastStates)
{
    // The kind of a modifier is static state shared by the whole program, not part of the rig, so
    // a test that uses "ML1" sets it first.
    control::ModifierMask::setModifierKind (1, control::ModifierKind::Logic);
    Rig rig;
    rig.read (mapping ("light", "true", note (36)) + mapping ("light", "true", note (40), "ML1") +
              mapping ("light", "false", note (40, "0"), "ML1"));
    rig.post (FeedbackBoard::light, on);
    EXPECT_EQ (rig.sent(), Sent ({"N36 127"}));

    const auto channel = control::Channel<control::Mod> (1);
    // Layer 0 has one entry for the light and the shifted layer has two, which is why the change
    // sends two messages here and the change back sends one.
    rig.set->modifierChanged (nullptr, channel, on);
    control::ModifierMask shifted;
    shifted.setLogic (1, true);
    EXPECT_EQ (rig.set->getCurrentModifiers().bits(), shifted.bits());
    // The new layer's two entries of the address each re-send the last state: "true" plays twice.
    EXPECT_EQ (rig.sent(), Sent ({"N40 127", "N40 127"}));
    // A value that leaves the mask as it was sends nothing again.
    rig.set->modifierChanged (nullptr, channel, on);
    EXPECT_EQ (rig.sent(), Sent());
    // Modifier 1 is a Logic one, so a Normal value does not change it, not even 1.0.
    rig.set->modifierChanged (nullptr, channel, ControlValue (ControlValue::normalTag, 1.0));
    EXPECT_EQ (rig.sent(), Sent());
    rig.set->modifierChanged (nullptr, channel, off);
    EXPECT_EQ (rig.sent(), Sent ({"N36 127"}));
}

TEST (MidiOutMappingSet, DeviceEventsAndClearing)
{
    Rig rig;
    rig.read ("<device-event name=\"StateRequest\">" + controller (1, "5") + "</device-event>" +
              mapping ("light", "true", note (36)));
    rig.set->sendDeviceEvent ("StateRequest", 0);
    EXPECT_EQ (rig.sent(), Sent ({"C1 5"}));
    // Nothing is sent for a name without an event, but the name is remembered and appears in the
    // list below. "Shutdown" and "Startup" are there because the mapping produced them.
    rig.set->sendDeviceEvent ("Unknown", 0);
    EXPECT_EQ (rig.sent(), Sent());
    EXPECT_EQ (rig.set->getDeviceEventNames(),
               juce::StringArray ({"Shutdown", "Startup", "StateRequest", "Unknown"}));

    rig.post (FeedbackBoard::light, on);
    rig.sent();
    rig.set->clearMappings();
    EXPECT_TRUE (rig.set->getMappedAddresses().empty());
    EXPECT_EQ (rig.set->getDeviceEvent ("StateRequest"), nullptr);
    // Clearing removes the entries and the device events but keeps the known names and the last
    // states.
    EXPECT_EQ (rig.set->getDeviceEventNames().size(), 4);
    control::ControlState last;
    EXPECT_TRUE (rig.set->getLastState (FeedbackBoard::address (FeedbackBoard::light), last));
    rig.set->sendDeviceEvent ("StateRequest", 0);
    EXPECT_EQ (rig.sent(), Sent());
}

/** The messages of the events in the order of their keys. */
Sent inKeyOrder (std::vector<midi::MidiEvent> events)
{
    std::sort (events.begin(), events.end(),
               [] (const auto& a, const auto& b) { return a.getKey() < b.getKey(); });
    Sent texts;
    for (const auto& event : events)
        addTo (texts, textOf (event.getMessage()));
    return texts;
}

TEST (OutputMappingDocument, MakesResetDeviceEventsFromTheMappingsAndWritesThemBack)
{
    Rig rig;
    // The second mapping sends a fixed 64, but its reset still sends controller 7 at 0: the reset
    // keeps the kind, channel and number of a message and replaces its value.
    rig.read (mapping ("light", "true", note (36)) + mapping ("level", "%", controller (7, "64")));
    const auto resets = inKeyOrder (
        {midi::MidiEvent (juce::MidiMessage::noteOn (1, 36, juce::uint8 (0)), midi::MidiEvent::Plain),
         midi::MidiEvent (juce::MidiMessage::controllerEvent (1, 7, 0), midi::MidiEvent::Plain)});
    rig.set->sendDeviceEvent ("Startup", 0);
    EXPECT_EQ (rig.sent(), resets);
    rig.set->sendDeviceEvent ("Shutdown", 0);
    EXPECT_EQ (rig.sent(), resets);
    // Only "Startup" and "Shutdown" are made from the mappings; a "StateRequest" exists only if
    // the document has one.
    rig.set->sendDeviceEvent ("StateRequest", 0);
    EXPECT_EQ (rig.sent(), Sent());

    const auto written = rig.written();
    EXPECT_LT (written.indexOf ("<device-event name=\"Shutdown\">"),
               written.indexOf ("<device-event name=\"Startup\">"));
    // indexOf gives -1 for a missing text, which would also pass the comparison above, so the
    // presence of "Shutdown" is checked separately.
    EXPECT_GE (written.indexOf ("<device-event name=\"Shutdown\">"), 0);

    // An explicit "Shutdown" keeps its own; the reset sequence becomes "Startup" only.
    rig.read ("<device-event name=\"Shutdown\">" + controller (1, "9") + "</device-event>" +
              mapping ("light", "true", note (36)));
    rig.set->sendDeviceEvent ("Shutdown", 0);
    EXPECT_EQ (rig.sent(), Sent ({"C1 9"}));
    // Controller 7 is no longer part of the reset, so the second document replaced the first
    // instead of adding to it.
    rig.set->sendDeviceEvent ("Startup", 0);
    EXPECT_EQ (rig.sent(), Sent ({"N36 0"}));
}

TEST (OutputMappingDocument, ReadsValueFormsModifiersAndChannels)
{
    control::ModifierMask::setModifierKind (1, control::ModifierKind::Logic);
    Rig rig;
    rig.read (mapping ("light", "true", note (36)) + mapping ("light", "true", note (37)) +
              mapping ("light", "false", note (38)) + mapping ("light", "true", note (39), "ML1") +
              mapping ("turns", "%7", controller (8)) + mapping ("level", "%7", controller (7)) +
              mapping ("name", "MiDiTeXt",
                       "<miditext kind=\"DENONHC4500_1\" channel=\"0xF\"/>"
                       "<miditext kind=\"DENONHC4500_2\" channel=\"15\"/>"
                       "<miditext kind=\"NOSUCHDISPLAY\" channel=\"1\"/>"));
    const auto light = FeedbackBoard::address (FeedbackBoard::light);
    const auto* plain = rig.set->findEntries (0, light);
    ASSERT_NE (plain, nullptr);
    // Four mappings name the light, but one of them is on the ML1 layer and two share the value
    // "true", which leaves two entries on layer 0. "false" sorts before "true", so rbegin() below
    // is the "true" entry.
    ASSERT_EQ (plain->size(), 2u);
    // Two "true" mappings keep the first one's messages.
    EXPECT_EQ (textOf (plain->rbegin()->second.sequence->getEvent (0).getMessage()), "N36 127");
    control::ModifierMask shifted;
    shifted.setLogic (1, true);
    EXPECT_NE (rig.set->findEntries (shifted.bits(), light), nullptr);
    // The 7 in "%7" is kept for turns but becomes 0 for level, which is therefore written back as
    // a plain "%".
    EXPECT_EQ (rig.set->findEntries (0, FeedbackBoard::address (FeedbackBoard::turns))
                   ->begin()
                   ->second.sequence->getPercentModulus(),
               7);
    EXPECT_EQ (rig.set->findEntries (0, FeedbackBoard::address (FeedbackBoard::level))
                   ->begin()
                   ->second.sequence->getPercentModulus(),
               0);
    const auto& text =
        *rig.set->findEntries (0, FeedbackBoard::address (FeedbackBoard::name))->begin()->second.text;
    // An unknown display kind drops only its own element, so two of the three remain. The channel
    // may be hexadecimal or decimal: "0xF" and "15" both give 15.
    ASSERT_EQ (text.getElements().size(), 2u);
    EXPECT_EQ (text.getElements()[0].channel, 15);
    EXPECT_EQ (text.getElements()[1].channel, 15);

    const auto written = rig.written();
    for (const auto* expected : {"value=\"%7\"", "alias=\"level\" value=\"%\"", "value=\"miditext\"",
                                 "channel=\"15\"", "modifiers=\"ML1\""})
        EXPECT_TRUE (written.contains (expected)) << expected << "\n" << written;
    EXPECT_FALSE (written.contains ("0xF")) << written;
    // Equal first and last positions mean that the word occurs exactly once.
    EXPECT_EQ (written.indexOf ("modifiers"), written.lastIndexOf ("modifiers"))
        << "only the layer's mapping has them";
    // Mappings by mask, then address, then value: "false" before "true", the modifier layer last.
    EXPECT_LT (written.indexOf ("value=\"false\""), written.indexOf ("value=\"true\""));
    EXPECT_GT (written.indexOf ("modifiers"), written.indexOf ("miditext"));
}

TEST (OutputMappingDocument, WritesWhatItReadsTheSameAgain)
{
    control::ModifierMask::setModifierKind (1, control::ModifierKind::Logic);
    Rig rig;
    rig.read ("<device-event name=\"StateRequest\">" + controller (1, "5") + "</device-event>" +
              mapping ("light", "true", note (36)) + mapping ("light", "false", note (36, "0"), "ML1") +
              mapping ("turns", "%4", controller (8)) +
              mapping ("name", "miditext", "<miditext kind=\"DENONS3700_1\" channel=\"2\"/>"));
    const auto first = rig.written();
    // Cuts off the outer element, since read() adds one of its own: what lies between the first
    // ">" and the last "<" is exactly the list of children.
    rig.read (first.fromFirstOccurrenceOf (">", false, false).upToLastOccurrenceOf ("<", false, false));
    EXPECT_EQ (rig.written(), first);

    // The canonical forms of both writes agree too.
    const auto tmp = juce::File::createTempFile (".xml");
    tmp.replaceWithText (first);
    // Canonical XML evens out differences of notation that do not matter, such as the order of
    // attributes. Where xmllint cannot be started, this part is skipped and the comparison above
    // stands alone.
    const auto canonical = testing_support::runToolForOutput ({"xmllint", "--c14n", tmp.getFullPathName()});
    if (canonical.started)
    {
        EXPECT_TRUE (canonical.succeeded()) << canonical.output;
        // The same file is used again, so a path that shows up in the tool's output cannot make
        // the two results differ.
        tmp.replaceWithText (rig.written());
        const auto again = testing_support::runToolForOutput ({"xmllint", "--c14n", tmp.getFullPathName()});
        EXPECT_TRUE (again.succeeded());
        EXPECT_EQ (again.output, canonical.output);
    }
    tmp.deleteFile();
}

TEST (OutputMappingDocument, DropsOrKeepsAsideWhatItCannotUse)
{
    // mapped counts addresses and unresolved counts mappings set aside for a later try. Only the
    // unknown alias is set aside, as it may become known; the other unusable mappings are dropped.
    // The two display cases still map their address, even though their single element is not
    // usable.
    struct Case
    {
        const char* name;
        juce::String children;
        size_t mapped;
        int unresolved;
    };
    const Case cases[] = {
        {"device event without a name", "<device-event>" + controller (1, "1") + "</device-event>", 0, 0},
        {"device event of another name",
         "<device-event name=\"Hello\">" + controller (1, "1") + "</device-event>", 0, 0},
        {"unreadable device event", "<device-event name=\"Startup\"><midi type=\"Bogus\"/></device-event>", 0,
         0},
        {"mapping without control", "<mapping>" + note (36) + "</mapping>", 0, 0},
        {"empty alias", mapping ("", "true", note (36)), 0, 0},
        {"unknown alias", mapping ("nowhere", "true", note (36)), 0, 1},
        {"input-only control", mapping ("knob", "%", controller (7)), 0, 0},
        {"empty value", mapping ("light", "", note (36)), 0, 0},
        {"value that does not parse", mapping ("light", "~{", note (36)), 0, 0},
        {"unreadable midi", mapping ("light", "true", "<midi type=\"Bogus\"/>"), 0, 0},
        {"unknown display kind",
         mapping ("name", "miditext", "<miditext kind=\"denonhc4500_1\" channel=\"1\"/>"), 1, 0},
        {"unreadable channel",
         mapping ("name", "miditext", "<miditext kind=\"DENONHC4500_1\" channel=\"zz\"/>"), 1, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case gets a rig of its own, so both counts start from zero.
        Rig rig;
        rig.read (c.children);
        EXPECT_EQ (rig.set->getMappedAddresses().size(), c.mapped);
        EXPECT_EQ (rig.set->getUnresolvedCount(), c.unresolved);
    }
}

TEST (OutputMappingDocument, RetriesAnUnknownAliasOnceItIsKnown)
{
    Rig rig;
    const auto element = xml ("<output-mappings>" + mapping ("later", "true", note (50)) +
                              mapping ("light", "true", note (36)) + "</output-mappings>");
    EXPECT_TRUE (rig.set->readMappings (*element, rig.aliases));
    element->deleteAllChildElements(); // the records keep copies of their own
    EXPECT_EQ (rig.set->getMappedAddresses().size(), 1u);
    // The alias is still unknown, so the attempt leaves the record in place for the next one.
    rig.set->retryUnresolvedMappings (1, rig.aliases);
    EXPECT_EQ (rig.set->getUnresolvedCount(), 1);

    rig.aliases.addAlias ("later", FeedbackBoard::address (FeedbackBoard::turns));
    rig.set->retryUnresolvedMappings (2, rig.aliases);
    EXPECT_EQ (rig.set->getUnresolvedCount(), 0);
    const auto turns = FeedbackBoard::address (FeedbackBoard::turns);
    ASSERT_NE (rig.set->findEntries (0, turns), nullptr);
    // A record is gone once it has been resolved, so a further attempt must not add the entry a
    // second time.
    rig.set->retryUnresolvedMappings (3, rig.aliases);
    EXPECT_EQ (rig.set->findEntries (0, turns)->size(), 1u);
    EXPECT_EQ (rig.set->getMappedAddresses().size(), 2u);
}

// There is no expectation on the results: the test passes if reading, retrying, posting and
// writing get through every damaged document. One rig serves all rounds, so each document also has
// to replace what the one before left behind.
TEST (OutputMappingDocument, SurvivesMutatedDocuments)
{
    Rig rig;
    const auto seed = mapping ("light", "true", note (36)) + mapping ("turns", "%3", controller (8)) +
                      mapping ("name", "miditext", "<miditext kind=\"DENONHC4500_1\" channel=\"0x2\"/>") +
                      "<device-event name=\"Shutdown\">" + controller (1, "5") + "</device-event>" +
                      mapping ("nowhere", "false", note (40));
    const juce::String alphabet = "<>/=\" %x0179aemiltrucdnoML,";
    // A fixed seed gives the same sequence of mutations in every run, so a failure can be
    // repeated.
    std::mt19937 random (20261229);
    for (int i = 0; i < 2000; ++i)
    {
        auto text = seed;
        for (int edits = 1 + int (random() % 4); edits > 0; --edits)
        {
            // The text cannot become empty, which would make this a division by zero: the seed has
            // hundreds of characters and at most four edits remove one each.
            const int at = int (random() % (unsigned)text.length());
            // The three edits overwrite a character, delete one, or insert a copy of up to 12
            // characters taken from elsewhere in the text.
            switch (random() % 3)
            {
            case 0:
                text = text.replaceSection (
                    at, 1,
                    juce::String::charToString (alphabet[int (random() % (unsigned)alphabet.length())]));
                break;
            case 1:
                text = text.replaceSection (at, 1, {});
                break;
            default:
                text = text.replaceSection (
                    at, 0, text.substring (int (random() % (unsigned)text.length())).substring (0, 12));
                break;
            }
        }
        // Text that is no longer well-formed XML gives a null pointer, and the round ends there.
        if (auto element = juce::parseXML ("<output-mappings>" + text + "</output-mappings>"))
        {
            rig.set->readMappings (*element, rig.aliases);
            // Freed before the retry, so that a record still pointing into the parsed document
            // would be caught.
            element.reset();
            rig.set->retryUnresolvedMappings (i, rig.aliases);
            rig.post (FeedbackBoard::light, on);
            rig.set->writeMappings (rig.aliases);
            rig.sent();
        }
    }
}

} // namespace midi_out_mapping_set_test

namespace midi_out_mapping_set_test
{

TEST (MidiOutMappingSet, ADocumentReReadWhileAnotherThreadFeedsStatesBack)
{
    control::ModifierMask::setModifierKind (1, control::ModifierKind::Logic);
    Rig rig;
    const auto document = mapping ("light", "true", note (36)) + mapping ("level", "%", controller (7)) +
                          mapping ("light", "true", note (40), "ML1") +
                          mapping ("name", "miditext", "<miditext kind=\"DENONHC4500_1\" channel=\"1\"/>");
    rig.read (document);
    std::atomic<bool> done{false};
    // This thread posts to all three mapped controls and switches the ML1 layer on in every
    // seventh round, while the test thread replaces, writes and clears the same entries. What is
    // sent depends on timing, so nothing is compared; the test is about surviving the overlap.
    std::thread stateOut (
        [&]
        {
            for (int i = 0; !done; ++i)
            {
                rig.post (FeedbackBoard::light, i % 2 == 0 ? on : off);
                rig.post (FeedbackBoard::level, ControlValue (ControlValue::normalTag, (i % 10) / 10.0));
                rig.post (FeedbackBoard::name, ControlValue (ControlValue::stringTag, juce::String (i % 3)));
                rig.set->modifierChanged (nullptr, control::Channel<control::Mod> (1), i % 7 == 0 ? on : off);
            }
        });
    for (int i = 0; i < 200; ++i)
    {
        rig.read (document);
        rig.written();
        rig.set->clearMappings();
    }
    // The thread uses the rig by reference, so it is stopped and joined before the remaining
    // output is taken and the rig goes.
    done = true;
    stateOut.join();
    rig.sent();
}

} // namespace midi_out_mapping_set_test

namespace midi_out_mapping_set_test
{

// The table is keyed by the event, so of two records with the same event the later one would win.
// Each event is cloned because the table's pointer needs an object that outlives the list passed
// in.
control::FeedbackTable mirrorsOf (std::initializer_list<std::tuple<uint32_t, midi::MidiEvent, bool>> records)
{
    control::FeedbackTable table;
    for (const auto& [id, event, mirrored] : records)
        table[event.getKey()] = {FeedbackBoard::address (id), control::EventPtr (event.clone()), mirrored};
    return table;
}

// The velocity of 100 is that of the input. A mirror does not copy it: it sends 127 for on and 0
// for off.
midi::MidiEvent pad (int number = 36)
{
    return midi::MidiEvent (juce::MidiMessage::noteOn (1, number, juce::uint8 (100)), midi::MidiEvent::Plain);
}

midi::MidiEvent fader (int number = 7)
{
    return midi::MidiEvent (juce::MidiMessage::controllerEvent (1, number, 40), midi::MidiEvent::Plain);
}

// Builds an input mapping, events on one side and a command for the address on the other, as
// isMirrored takes it.
control::EventMapping mappingOf (uint32_t id, std::initializer_list<midi::MidiEvent> events)
{
    control::EventMapping m;
    for (const auto& event : events)
        m.addEvent (control::EventPtr (event.clone()));
    m.addCommand (control::ControlCommand (FeedbackBoard::address (id)));
    return m;
}

TEST (AutomaticOutputMirrors, ANoteMirrorLightsThePadAndGoesWithTheOption)
{
    Rig rig;
    rig.set->setFeedbackTable (mirrorsOf ({{FeedbackBoard::light, pad(), true}}));
    // Setting the same table twice must not double the entries. The two that are expected are one
    // for "true" and one for "false".
    rig.set->setFeedbackTable (mirrorsOf ({{FeedbackBoard::light, pad(), true}}));
    const auto light = FeedbackBoard::address (FeedbackBoard::light);
    ASSERT_NE (rig.set->findEntries (0, light), nullptr);
    EXPECT_EQ (rig.set->findEntries (0, light)->size(), 2u);
    rig.post (FeedbackBoard::light, on);
    EXPECT_EQ (rig.sent(), Sent ({"N36 127"}));
    rig.post (FeedbackBoard::light, off);
    EXPECT_EQ (rig.sent(), Sent ({"N36 0"}));
    auto query = mappingOf (FeedbackBoard::light, {pad()});
    // isMirrored also records its answer in the mapping it is given, which is why query is a
    // variable and is asked for hasOutputMapping afterwards.
    EXPECT_TRUE (rig.set->isMirrored (query));
    EXPECT_TRUE (query.hasOutputMapping());
    EXPECT_TRUE (rig.written().contains ("value=\"true\""));

    // The record is still there, only its flag is off, and that is enough to remove the note's two
    // entries. The address may keep an empty list or none, so both are accepted.
    rig.set->setFeedbackTable (mirrorsOf ({{FeedbackBoard::light, pad(), false}}));
    EXPECT_TRUE (rig.set->findEntries (0, light) == nullptr || rig.set->findEntries (0, light)->empty());
    EXPECT_FALSE (rig.set->isMirrored (query));
    EXPECT_FALSE (query.hasOutputMapping());
    // Written back and read again: the note's reset event went with the mirror.
    const auto written = rig.written();
    EXPECT_FALSE (written.contains ("value=\"true\"")) << written;
    rig.set->retryUnresolvedMappings (1, rig.aliases);
    rig.set->sendDeviceEvent ("Startup", 1);
    EXPECT_EQ (rig.sent(), Sent());
}

TEST (AutomaticOutputMirrors, AControllerMirrorFollowsTheValueAndStays)
{
    Rig rig;
    rig.set->setFeedbackTable (mirrorsOf ({{FeedbackBoard::level, fader(), true}}));
    rig.post (FeedbackBoard::level, ControlValue (ControlValue::normalTag, 0.5));
    EXPECT_EQ (rig.sent(), Sent ({"C7 63"}));
    // Unlike a note's mirror, a controller's entry stays when the flag goes off. It is a single
    // percent entry, so isMirrored, which wants a "true" and a "false" one, still answers false.
    rig.set->setFeedbackTable (mirrorsOf ({{FeedbackBoard::level, fader(), false}}));
    EXPECT_EQ (rig.set->findEntries (0, FeedbackBoard::address (FeedbackBoard::level))->size(), 1u);
    auto query = mappingOf (FeedbackBoard::level, {fader()});
    EXPECT_FALSE (rig.set->isMirrored (query));
}

TEST (AutomaticOutputMirrors, TheQueryWantsBothEntriesEachOfTheOneEvent)
{
    Rig rig;
    rig.read (mapping ("light", "true", note (36)) + mapping ("light", "false", note (36, "0")));
    // isMirrored changes its argument and so cannot take a temporary directly; the pointer
    // provides an object that lives until the end of the statement.
    EXPECT_TRUE (rig.set->isMirrored (
        *std::make_unique<control::EventMapping> (mappingOf (FeedbackBoard::light, {pad()}))));
    // With only the "true" entry left, half of the pair is missing.
    rig.read (mapping ("light", "true", note (36)));
    auto query = mappingOf (FeedbackBoard::light, {pad()});
    EXPECT_FALSE (rig.set->isMirrored (query));
    // Both entries exist, but the one for "true" sends note 37 as well, so it is more than a
    // mirror of the pad.
    rig.read (mapping ("light", "true", note (36) + note (37)) + mapping ("light", "false", note (36, "0")));
    EXPECT_FALSE (rig.set->isMirrored (query));
    // A control that is not an output, or unknown, gets no mirror.
    rig.set->setFeedbackTable (mirrorsOf ({{FeedbackBoard::knob, pad (40), true}, {99, pad (41), true}}));
    EXPECT_EQ (rig.set->findEntries (0, FeedbackBoard::address (FeedbackBoard::knob)), nullptr);
    EXPECT_EQ (rig.set->findEntries (0, FeedbackBoard::address (99)), nullptr);
}

// Both threads change bits of the same mask. If a change read the mask and stored it back without
// regard to the other thread, modifier 1 could be overwritten by an older mask; 300 trials give
// that many chances to hit the overlap.
TEST (MidiOutMappingSet, AModifierChangeIsNeverLostToOneMadeMeanwhileOnAnotherThread)
{
    control::ModifierMask::setModifierKind (1, control::ModifierKind::Logic);
    control::ModifierMask::setModifierKind (2, control::ModifierKind::Logic);
    Rig rig;
    const control::Channel<control::Mod> first (1), second (2);

    // Another thread keeps switching modifier 2 while this one switches modifier 1 on once.
    int lost = 0;
    for (int trial = 0; trial < 300; ++trial)
    {
        // Modifier 1 starts each trial switched off, at a time when no other thread is running.
        rig.set->modifierChanged (nullptr, first, off);
        std::atomic<int> switches{0};
        std::atomic<bool> stop{false};
        std::thread other (
            [&]
            {
                for (int i = 0; !stop; ++i, ++switches)
                    rig.set->modifierChanged (nullptr, second, i % 2 == 0 ? on : off);
            });
        // Waits until the other thread is well into its loop, so that the single change below
        // falls among its switches and not before them.
        while (switches.load() < 50)
            std::this_thread::yield();
        rig.set->modifierChanged (nullptr, first, on);
        stop = true;
        // Joined before the mask is read, so the result is final. Modifier 2 may be left on or
        // off; only modifier 1 is counted.
        other.join();
        lost += rig.set->getCurrentModifiers().getLogic (1) ? 0 : 1;
    }
    EXPECT_EQ (lost, 0);
}

} // namespace midi_out_mapping_set_test
