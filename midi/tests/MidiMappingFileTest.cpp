/*
 * Exercises the reading and writing of MIDI mappings as XML. A test builds a document as text,
 * ReadRig parses it and loads it into the table of a test set, and the test then inspects the
 * table, plays notes through it, or writes it back and compares one-line text. Reading clears the
 * table first, so one rig can take several documents in turn. What cannot be loaded is still kept
 * for writing, and a mapping with an unknown alias waits in the table until resolvePending runs
 * after the alias has been added.
 */
#include "midi/MidiMappingFile.h"
#include "midi/tests/support/MidiTableFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <functional>
#include <string>
#include <vector>

namespace midi_mapping_file_test
{

using midi_testing::MidiWorld;
using midi_testing::noteOff;
using midi_testing::noteOn;
using midi_testing::TestMidiSet;

std::unique_ptr<juce::XmlElement> parse (const std::string& text)
{
    // The result is null when the text is not well-formed XML. ReadRig::read asserts on that,
    // while the tests that call this directly dereference the result at once and so must pass text
    // that parses.
    return juce::parseXML (juce::String (text));
}

std::string textOf (const juce::XmlElement& element)
{
    // One line without the XML header, so that expected text can be a plain literal and two
    // elements compare equal whatever the layout of their source was.
    return element.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()).toStdString();
}

// A "mapping" of one event to a control by alias with the preset and its parameters.
std::string
mappingText (const std::string& midi, const std::string& alias, const std::string& preset = "Holder Button",
             const std::string& parameters = R"(<parameter object="invert" key="on" value="off"/>)")
{
    // The pieces are joined without any escaping: midi and parameters must be whole elements,
    // alias and preset must be fit for a quoted attribute. The order events, controls, preset is
    // also the writer's, which lets a loaded mapping be compared with its own source text.
    return "<mapping><events>" + midi + "</events><controls><control alias=\"" + alias +
           "\"/></controls><preset name=\"" + preset + "\"><parameters>" + parameters +
           "</parameters></preset></mapping>";
}

// An alias that resolves in a fresh world, unlike "fam(Later)[0x1].Thing", which stays unknown
// until a test adds it.
const std::string hold = "fam(Session)[0x1].Hold";

// Looks at direct children only, so an element of that name deeper in the tree does not count.
int countMappings (const juce::XmlElement& element)
{
    int count = 0;
    for (const auto* mapping : element.getChildWithTagNameIterator ("mapping"))
        count += mapping != nullptr ? 1 : 0;
    return count;
}

/** A world with a test set whose table read the document. */
struct ReadRig
{
    // Must stay declared before set: members are built in order of declaration, and set takes
    // world.centre in its initializer. It also means the world outlives the set on destruction.
    MidiWorld world;
    TestMidiSet set{world.centre};

    // The ASSERT leaves only this helper, not the calling test. After text that does not parse,
    // the test goes on with the table still holding what it held before.
    void read (const std::string& document)
    {
        const auto element = parse (document);
        ASSERT_NE (element, nullptr) << document;
        // Starts each read from an empty table, so mappings of an earlier document cannot add to
        // the counts a test expects.
        set.table.clear();
        EXPECT_TRUE (midi::readInputMappings (set.table, *element, world.aliases, world.centre));
    }

    // The caller owns the returned tree. Keep it in a local while using pointers to its children,
    // since they die with it.
    std::unique_ptr<juce::XmlElement> write() const
    {
        return midi::writeInputMappings (set.table, world.aliases);
    }
};

TEST (MidiMappingFile, MidiElementsReadInEitherCaseAndWriteBackInTheWritersForms)
{
    // One event as read, what it must become, and how it must be written. The expected key holds
    // the message type above two bytes, channel less one and then parameter: note 36 on channel 16
    // gives 0x9, 0x0f, 0x24, thus 0x90f24.
    struct Case
    {
        const char* name;
        const char* midi;
        int key;
        bool anyValue;
        const char* written;
    };

    // Covers the tolerant side of reading: type and hex prefix in either case, decimal or hex
    // numbers, and channels brought into 1 to 16. A pitch wheel drops its parameter, so 0x11
    // leaves 00 in the key, and its value is written relative to the centre: 8192 goes back as 0.
    const Case cases[] = {
        {"controller in lower case with an upper-case prefix",
         R"(<midi type="cc" parameter="0X07" channel="1" value="5"/>)", 0xb0007, false,
         R"(<midi type="CC" parameter="0x7" channel="0x1" value="5"/>)"},
        {"channel 0 reads as 1, any value", R"(<MIDI type="Note" parameter="0x24" channel="0" value="%"/>)",
         0x90024, true, R"(<midi type="Note" parameter="0x24" channel="0x1" value="%"/>)"},
        {"channel 20 reads as 16", R"(<midi type="Note" parameter="36" channel="20" value="64"/>)", 0x90f24,
         false, R"(<midi type="Note" parameter="0x24" channel="0x10" value="64"/>)"},
        {"a pitch wheel of one value", R"(<midi type="PW" parameter="0x11" channel="0x2" value="8192"/>)",
         0xe0100, false, R"(<midi type="PW" channel="0x2" value="0"/>)"},
        {"a pitch wheel of any value", R"(<midi type="pw" channel="0x2" value="%"/>)", 0xe0100, true,
         R"(<midi type="PW" channel="0x2" value="%"/>)"},
    };

    std::string document = "<input-mappings>";
    for (const auto& c : cases)
        document += mappingText (c.midi, hold);
    document += "</input-mappings>";

    ReadRig rig;
    rig.read (document);
    // The loop below finds mapping, written element and case by the same index, so a mapping that
    // failed to load has to stop the test here.
    ASSERT_EQ (rig.set.table.getNumMappings(), (int)std::size (cases));
    const auto written = rig.write();
    ASSERT_EQ (written->getNumChildElements(), (int)std::size (cases));

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        SCOPED_TRACE (cases[i].name);
        // The cast gives null if the first event is of another type, and the assertion after it
        // ends the test before the pointer is used.
        const auto* event = dynamic_cast<const midi::MidiEvent*> (
            rig.set.table.getMapping ((int)i)->getEventMapping().getFirstEvent());
        ASSERT_NE (event, nullptr);
        EXPECT_EQ (event->getKey(), cases[i].key);
        EXPECT_EQ (event->isAnyValue(), cases[i].anyValue);
        EXPECT_EQ (
            textOf (*written->getChildElement ((int)i)->getChildByName ("events")->getFirstChildElement()),
            cases[i].written);
    }
}

TEST (MidiMappingFile, PairTablesFollowTheFirstTableAndGoBackAsTheyWereRead)
{
    // The expected lookup for one coarse controller: msb pairs with lsb on the given channel, or
    // on all sixteen if everyChannel is set. Channel 0 stands for no pair at all, and written is
    // the whole output document.
    struct Case
    {
        const char* name;
        const char* tables;
        int channel, msb, lsb;
        bool everyChannel;
        const char* written;
    };

    // Pairs in use are written in normal form, with hex numbers and reverseOrder as 0 or 1, so
    // "yes" comes back as "1". Ignored tables and refused pairs keep their own text, without an
    // added reverseOrder. Refused pairs move behind the accepted ones: 0x20/0x20 is read first but
    // written after 0x6/0x26.
    const Case cases[] = {
        {"a table without channel after one with a channel is ignored",
         R"(<fourteenBitsMidiTable channel="2"><pair msb="0x1" lsb="0x21" reverseOrder="0"/></fourteenBitsMidiTable><fourteenBitsMidiTable><pair msb="0x3" lsb="0x23"/></fourteenBitsMidiTable>)",
         2, 1, 0x21, false,
         R"(<input-mappings><fourteenBitsMidiTable channel="2"><pair msb="0x1" lsb="0x21" reverseOrder="0"/></fourteenBitsMidiTable><fourteenBitsMidiTable><pair msb="0x3" lsb="0x23"/></fourteenBitsMidiTable></input-mappings>)"},
        {"a first table without channel serves every channel",
         R"(<fourteenBitsMidiTable><pair msb="1" lsb="0X21" reverseOrder="yes"/></fourteenBitsMidiTable>)", 1,
         1, 0x21, true,
         R"(<input-mappings><fourteenBitsMidiTable><pair msb="0x1" lsb="0x21" reverseOrder="1"/></fourteenBitsMidiTable></input-mappings>)"},
        {"pairs of equal halves or a half past 127 are left out",
         R"(<fourteenBitsMidiTable channel="1"><pair msb="0x20" lsb="0x20"/><pair msb="0x5" lsb="128"/><pair msb="0x6" lsb="0x26"/></fourteenBitsMidiTable>)",
         1, 6, 0x26, false,
         R"(<input-mappings><fourteenBitsMidiTable channel="1"><pair msb="0x6" lsb="0x26" reverseOrder="0"/><pair msb="0x20" lsb="0x20"/><pair msb="0x5" lsb="128"/></fourteenBitsMidiTable></input-mappings>)"},
        {"an empty table keeps the standard pairs off, and goes back",
         R"(<fourteenBitsMidiTable channel="3"/>)", 0, 0, 0, false,
         R"(<input-mappings><fourteenBitsMidiTable channel="3"/></input-mappings>)"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ReadRig rig;
        rig.read (std::string ("<input-mappings>") + c.tables + "</input-mappings>");

        // What is written reads back to the same pairs and the same text.
        for (int round = 0; round < 2; ++round)
        {
            const auto pairs = rig.set.table.getFourteenBitPairs();
            for (int channel = 1; channel <= 16; ++channel)
            {
                // For the third case, msb 6 must give 0x26 on channel 1 and -1 on channels 2 to
                // 16. The lookup counts channels from 0, hence the channel - 1 in the calls.
                const bool listed = c.channel != 0 && (c.everyChannel || channel == c.channel);
                EXPECT_EQ (pairs.fineOf (channel - 1, c.msb), listed ? c.lsb : -1) << channel;
                // No case lists msb 0, so a hit here would mean that pairs from outside the
                // document had been filled in.
                EXPECT_EQ (pairs.fineOf (channel - 1, 0), -1) << channel;
            }

            const auto written = rig.write();
            EXPECT_EQ (textOf (*written), c.written);
            // Feeds the output back in, so the second round repeats the same checks on a table
            // that was loaded from written text.
            rig.read (textOf (*written));
        }
    }
}

// The alias decides the outcome: for a "mod(...)" control the integer preset is replaced by the
// modifier preset, and its "integer" parameter is renamed to "modifier" with the value 3 kept.
TEST (MidiMappingFile, AModifierMappingOfAnIntegerPresetLoadsAsTheModifierPreset)
{
    ReadRig rig;
    rig.read ("<input-mappings>" +
              mappingText (R"(<midi type="Note" parameter="0x30" channel="0x1" value="%"/>)",
                           "mod(ShiftLogic)", "Direct Integer Button",
                           R"(<parameter object="action-0" key="integer" value="3"/>)") +
              "</input-mappings>");

    ASSERT_EQ (rig.set.table.getNumMappings(), 1);
    const auto& parameters = rig.set.table.getMapping (0)->getCircuit().getParameters();
    EXPECT_EQ (parameters.getPresetName(), "Direct Modifier Button");
    EXPECT_EQ (parameters.getObjectParameters ("action-0"), mapping::ObjectParameters ({{"modifier", "3"}}));
}

// The source mixes decimal, upper-case hex and line breaks to show that none of it survives: 56
// becomes 0x38 and 0X4A becomes 0x4a. The second mapping has no name and must not gain a name
// attribute.
TEST (MidiMappingFile, WritingRightAfterReadingGivesTheMappingsInOrderInTheWritersForms)
{
    ReadRig rig;
    rig.read (R"(<input-mappings>
        <mapping name="pad"><events><midi type="Note" parameter="56" channel="1" value="%"/></events>
          <controls><control alias="fam(Session)[0x1].Pad"/></controls>
          <preset name="Trigger Button"><parameters/></preset></mapping>
        <mapping><events><midi type="CC" parameter="0X4A" channel="0x1" value="%"/></events>
          <controls><control alias="fam(Session)[0x1].Level"/></controls>
          <preset name="Direct Fader/Knob"><parameters>
            <parameter object="dispatch" key="useCenteredCCandPW" value="off"/>
            <parameter object="action-0" key="action" value="SetNormal"/></parameters></preset></mapping>
      </input-mappings>)");

    // The parameters of the second mapping change places: dispatch is read first, yet action-0 is
    // written first. The comparison is of exact text, so a change in the writer's attribute or
    // parameter order fails here.
    EXPECT_EQ (
        textOf (*rig.write()),
        R"(<input-mappings><mapping name="pad"><events><midi type="Note" parameter="0x38" channel="0x1" value="%"/></events><controls><control alias="fam(Session)[0x1].Pad"/></controls><preset name="Trigger Button"><parameters/></preset></mapping>)"
        R"(<mapping><events><midi type="CC" parameter="0x4a" channel="0x1" value="%"/></events><controls><control alias="fam(Session)[0x1].Level"/></controls><preset name="Direct Fader/Knob"><parameters><parameter object="action-0" key="action" value="SetNormal"/><parameter object="dispatch" key="useCenteredCCandPW" value="off"/></parameters></preset></mapping></input-mappings>)");
}

// Five of the six mappings lack something: a known alias, a known preset, a parameters element,
// events, or some of their controls and events. Only the last of these still loads, in part,
// because one event and one control are usable.
TEST (MidiMappingFile, MappingsThatDidNotLoadGoBackUnchangedAfterTheLoadedOnes)
{
    const auto note = std::string (R"(<midi type="Note" parameter="0x30" channel="0x1" value="%"/>)");
    const auto unresolved = mappingText (note, "fam(Later)[0x1].Thing");
    const auto unknownPreset = mappingText (note, hold, "No Such Preset");
    // The preset has no parameters element at all, which keeps the mapping from loading. An empty
    // parameters element, as in the partial mapping, is enough.
    const auto noParameters = std::string (
        R"(<mapping name="bare"><events><midi type="Note" parameter="0x31" channel="0x1" value="%"/></events><controls><control alias="fam(Session)[0x1].Hold"/></controls><preset name="Holder Button"/></mapping>)");
    const auto noEvents = std::string (R"(<mapping name="none"><controls/></mapping>)");
    const auto partial = std::string (
        R"(<mapping name="partial"><events><midi type="Note" parameter="0x32" channel="0x1" value="%"/><midi type="Sysex" channel="0x1"/></events><controls><control alias="fam(Later)[0x1].Thing"/><control alias="fam(Session)[0x1].Hold"/><control alias="fam(Session)[0x1].Meter"/></controls><preset name="Holder Button"><parameters/></preset></mapping>)");
    const auto loaded = mappingText (R"(<midi type="Note" parameter="0x33" channel="0x1" value="%"/>)", hold);

    ReadRig rig;
    rig.read ("<input-mappings>" + unresolved + unknownPreset + noParameters + noEvents + partial + loaded +
              "<unknown/></input-mappings>");
    // The partial mapping and the complete one.
    EXPECT_EQ (rig.set.table.getNumMappings(), 2);

    const auto written = rig.write();
    // Six mappings and the unknown element. The order is foreign elements first, then loaded
    // mappings, then those that did not load, each group in document order. The unknown element
    // was last in the source and is now first.
    ASSERT_EQ (written->getNumChildElements(), 7);
    EXPECT_EQ (textOf (*written->getChildElement (0)), "<unknown/>");
    // The partial mapping keeps its unresolved and refused controls in place, and the event it could not
    // read.
    EXPECT_EQ (
        textOf (*written->getChildElement (1)),
        R"(<mapping name="partial"><events><midi type="Note" parameter="0x32" channel="0x1" value="%"/><midi type="Sysex" channel="0x1"/></events><controls><control alias="fam(Later)[0x1].Thing"/><control alias="fam(Session)[0x1].Hold"/><control alias="fam(Session)[0x1].Meter"/></controls><preset name="Holder Button"><parameters/></preset></mapping>)");
    // Parsing the source and printing it again gives both sides the same formatting, so that only
    // content can differ.
    EXPECT_EQ (textOf (*written->getChildElement (2)), textOf (*parse (loaded)));
    EXPECT_EQ (textOf (*written->getChildElement (3)), textOf (*parse (unresolved)));
    EXPECT_EQ (textOf (*written->getChildElement (4)), textOf (*parse (unknownPreset)));
    EXPECT_EQ (textOf (*written->getChildElement (5)), textOf (*parse (noParameters)));
    EXPECT_EQ (textOf (*written->getChildElement (6)), textOf (*parse (noEvents)));
}

// A mapping can be loaded and pending at once: it works with the controls already known while the
// rest waits. Once the alias is known, the fuller mapping must replace the partial one, as adding
// it beside the old one would make the first control act twice.
TEST (MidiMappingFile, AResolvedAliasCompletesItsPartialMappingInPlaceOfIt)
{
    ReadRig rig;
    rig.read (
        R"(<input-mappings><mapping name="both"><events><midi type="Note" parameter="0x30" channel="0x1" value="%"/></events>
        <controls><control alias="fam(Session)[0x1].Hold"/><control alias="fam(Later)[0x1].Thing"/></controls>
        <preset name="Holder Button"><parameters/></preset></mapping></input-mappings>)");
    ASSERT_EQ (rig.set.table.getNumMappings(), 1);
    EXPECT_EQ (rig.set.table.getMapping (0)->getEventMapping().getCommandCount(), 1);
    EXPECT_EQ (rig.set.table.countPending(), 1);

    // Nothing has been added to the aliases yet, so this pass must leave the mapping as it is.
    // Each call in this test passes a different number.
    rig.set.table.resolvePending (rig.world.aliases, rig.world.centre, 7);
    EXPECT_EQ (rig.set.table.getNumMappings(), 1);

    rig.world.aliases.addAlias ("fam(Later)[0x1].Thing", rig.world.session.pad);
    rig.set.table.resolvePending (rig.world.aliases, rig.world.centre, 8);
    // Still one mapping, now with two commands and the same name: a replacement, not an addition.
    ASSERT_EQ (rig.set.table.getNumMappings(), 1);
    EXPECT_EQ (rig.set.table.getMapping (0)->getEventMapping().getCommandCount(), 2);
    EXPECT_EQ (rig.set.table.getMapping (0)->getCircuit().getName(), "both");
    EXPECT_EQ (rig.set.table.countPending(), 0);

    // Plays the note to show that the control resolved late is really connected, and not merely
    // counted.
    rig.set.table.processEvent (noteOn (0x30), false);
    EXPECT_EQ (rig.set.take(), "5:SetLogic(true)");

    // With nothing pending any more, a further pass must not build the mapping a second time.
    rig.set.table.resolvePending (rig.world.aliases, rig.world.centre, 9);
    EXPECT_EQ (rig.set.table.getNumMappings(), 1);
}

// A waiting mapping belongs to the document it came from. If it outlived that document, it would
// appear in the table as soon as its alias became known.
TEST (MidiMappingFile, WaitingMappingsGoWithTheClearAndTheNextRead)
{
    const auto waiting = "<input-mappings>" +
                         mappingText (R"(<midi type="Note" parameter="0x30" channel="0x1" value="%"/>)",
                                      "fam(Later)[0x1].Thing") +
                         "</input-mappings>";

    for (const bool readAgain : {false, true})
    {
        SCOPED_TRACE (readAgain ? "another document read" : "cleared");
        ReadRig rig;
        rig.read (waiting);
        EXPECT_EQ (rig.set.table.countPending(), 1);

        if (readAgain)
            rig.read ("<input-mappings/>");
        else
            rig.set.table.clear();

        // The alias is added only now, after the clear or the second read. A mapping still waiting
        // would load in the next line, so a count of 0 shows that it is gone.
        rig.world.aliases.addAlias ("fam(Later)[0x1].Thing", rig.world.session.hold);
        rig.set.table.resolvePending (rig.world.aliases, rig.world.centre, 1);
        EXPECT_EQ (rig.set.table.getNumMappings(), 0);
        // The written document has to be empty as well, as pending mappings would otherwise be
        // written back.
        EXPECT_EQ (rig.write()->getNumChildElements(), 0);
    }
}

// Goes the whole way from document text to the state of a control: the press switches the column
// on and the release switches it off again.
TEST (MidiMappingFile, AQuotedBuiltInMappingPlaysItsPadColumn)
{
    ReadRig rig;
    rig.read (R"(<input-mappings>
      <mapping>
        <events><midi type="Note" parameter="0x38" channel="0x1" value="%"/></events>
        <controls><control alias="fam(PadColumn1)[0x1].State"/></controls>
        <preset name="Holder Button"><parameters><parameter object="invert" key="on" value="off"/></parameters></preset>
      </mapping>
    </input-mappings>)");
    ASSERT_EQ (rig.set.table.getNumMappings(), 1);

    rig.set.table.processEvent (noteOn (0x38, 127), false);
    EXPECT_TRUE (rig.world.column.on);
    rig.set.table.processEvent (noteOff (0x38), false);
    EXPECT_FALSE (rig.world.column.on);
}

// Damages a valid document at random and requires that reading, playing, resolving and writing all
// get through it. What cannot be understood may fail to load but must not vanish from the output.
TEST (MidiMappingFile, MutatedDocumentsNeverCrashAndKeepEveryMappingElement)
{
    const std::string base = R"doc(<input-mappings>
      <fourteenBitsMidiTable channel="1"><pair msb="0x1" lsb="0x21" reverseOrder="1"/></fourteenBitsMidiTable>
      <mapping name="a"><events><midi type="Note" parameter="0x38" channel="0x1" value="%"/></events>
        <controls><control alias="fam(PadColumn1)[0x1].State"/></controls>
        <preset name="Holder Button"><parameters><parameter object="invert" key="on" value="off"/></parameters></preset></mapping>
      <mapping><events><midi type="CC" parameter="0x7" channel="0x2" modifiers="ML1" value="%"/><midi type="Note" parameter="0x3" channel="0x2" value="1"/></events>
        <controls><control alias="fam(Session)[0x1].Level"/><control alias="mod(ShiftLogic)"/></controls>
        <preset name="Direct Fader/Knob"><parameters><parameter object="action-0" key="action" value="SetNormal"/></parameters></preset></mapping>
    </input-mappings>)doc";
    // Chosen to hit the parsers at their edges: empty text, a bare prefix, a negative and an
    // overflowing number, plus values that are valid but land in the wrong place.
    const juce::StringArray texts{"",
                                  "%",
                                  "0x",
                                  "-1",
                                  "99999999999",
                                  "ML12",
                                  "Integer",
                                  "cc",
                                  "channel",
                                  "0X7f",
                                  "fam(Session)[0x1].Pad",
                                  "Direct Integer Button",
                                  "mod(ShiftLogic)"};

    // The fixed seed makes every run produce the same documents, so a failing round can be
    // repeated. Changing the texts, the base or the order of the random calls changes all that
    // follows.
    juce::Random random (160);
    // Shared by all rounds, so each document is read into a table that has already been through
    // the previous ones.
    ReadRig rig;

    for (int round = 0; round < 300; ++round)
    {
        auto document = parse (base);
        // Owns the subtrees cut from the document, while elements holds plain pointers into both.
        // A node cut out of an already removed subtree leaves its parent, so no node has two
        // owners.
        std::vector<std::unique_ptr<juce::XmlElement>> removed;
        std::vector<juce::XmlElement*> elements;
        // Needs std::function because the lambda calls itself by name, which a lambda held in auto
        // cannot do.
        std::function<void (juce::XmlElement&)> gather = [&] (juce::XmlElement& e)
        {
            elements.push_back (&e);
            for (auto* child : e.getChildIterator())
                gather (*child);
        };
        // Collected once, before any change, so the root is always in the list and nextInt gets a
        // range above 0.
        gather (*document);

        for (int change = 0; change < 3; ++change)
        {
            // Each change sets an attribute, removes a child or renames the element. A rename
            // keeps at most 8 letters and falls back to "x", so "-1" gives "x" and "Direct Integer
            // Button" gives "DirectIn". The name must stay valid XML because the document is
            // printed and parsed again. Empty text skips the rename and changes nothing.
            auto* target = elements[(size_t)random.nextInt ((int)elements.size())];
            const auto text = texts[random.nextInt (texts.size())];
            if (target->getNumAttributes() > 0 && random.nextBool())
                target->setAttribute (target->getAttributeName (random.nextInt (target->getNumAttributes())),
                                      text);
            else if (target->getNumChildElements() > 0 && random.nextBool())
            {
                // Kept alive to the end of the round: later changes may still pick it.
                auto* child = target->getChildElement (random.nextInt (target->getNumChildElements()));
                // The false keeps the child from being deleted and hands it over to the caller, so
                // it has to go into removed straight away.
                target->removeChildElement (child, false);
                removed.emplace_back (child);
            }
            else if (text.isNotEmpty())
                target->setTagName (
                    text.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")
                        .substring (0, 8)
                        .paddedLeft ('x', 1));
        }

        // Prints the damaged document with any failure in this round.
        SCOPED_TRACE (textOf (*document));
        rig.read (textOf (*document));
        rig.set.table.processEvent (noteOn (0x38), false);
        // Gives pending mappings another pass, with a new number each round, before the output is
        // checked.
        rig.set.table.resolvePending (rig.world.aliases, rig.world.centre, round);

        const auto written = rig.write();
        // Compared with the document after its changes, not with base, since a change may itself
        // have removed or renamed top-level elements.
        EXPECT_EQ (written->getNumChildElements(), document->getNumChildElements());
        // The total alone could hide a lost mapping behind some extra element, so mappings are
        // counted separately.
        EXPECT_EQ (countMappings (*written), countMappings (*document));
    }
}

} // namespace midi_mapping_file_test
