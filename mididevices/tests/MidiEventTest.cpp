/*
 * Checks how a MIDI event is keyed, valued, described, written to XML and read back, and how an
 * event list stores such events. Small helpers build plain events, coarse and fine pairs and
 * modifier masks, and the tests compare the results with numbers worked out by hand. Tables of
 * cases name each row through SCOPED_TRACE, so a failure tells which row it came from. The last
 * test runs a writer and a reader on one list at the same time.
 */
#include "mididevices/MidiEvent.h"
#include "mididevices/MidiEventList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace
{

using midi::MidiEvent;

// The kind is given outright because a controller inside the 14-bit table would otherwise be taken
// for a coarse half.
MidiEvent plain (const juce::MidiMessage& message)
{
    return MidiEvent (message, MidiEvent::Plain);
}

// Takes the coarse half first, while the event's constructor takes the fine message first. The
// coarse event is a local that ends with this call, so the returned pair must hold a copy of its
// own.
MidiEvent pairOf (int channel, int coarse, int coarseValue, int fine, int fineValue)
{
    const MidiEvent coarseEvent (juce::MidiMessage::controllerEvent (channel, coarse, coarseValue));
    return MidiEvent (juce::MidiMessage::controllerEvent (channel, fine, fineValue), coarseEvent);
}

// A mask with the condition that the Logic modifier of that index is on.
control::ModifierMask logicMask (int index)
{
    // The kind is set through the class, not on the mask, and comes before the condition that
    // relies on it.
    control::ModifierMask::setModifierKind (index, control::ModifierKind::Logic);
    control::ModifierMask mask;
    mask.setLogic (index, true);
    return mask;
}

// The caller must keep the result while it uses the element. A temporary passed as parse
// (text).get() lives to the end of the full expression, which covers a loadXml call.
std::unique_ptr<juce::XmlElement> parse (const char* text)
{
    return juce::parseXML (juce::String (text));
}

TEST (MidiEvent, KeysNameTheControlNotItsValue)
{
    const auto noteOn = plain (juce::MidiMessage::noteOn (1, 60, (juce::uint8)100));
    // The key is the status, then the channel from 0, then the number: 0x90, 0 and 0x3C make
    // 0x9003C. The velocity is absent, and a note-off takes the note-on status, so the next line
    // expects the same key.
    EXPECT_EQ (noteOn.getKey(), 0x9003C);
    EXPECT_EQ (plain (juce::MidiMessage::noteOff (1, 60, (juce::uint8)0)).getKey(), 0x9003C);
    EXPECT_NE (plain (juce::MidiMessage::noteOn (2, 60, (juce::uint8)100)).getKey(), 0x9003C);
    // Channel 2 is stored as 1 and the value 55 leaves no trace. The wheel below has no number, so
    // its last two digits are 00, and a one-byte message is keyed by that byte alone.
    EXPECT_EQ (plain (juce::MidiMessage::controllerEvent (2, 7, 55)).getKey(), 0xB0107);
    EXPECT_EQ (plain (juce::MidiMessage::pitchWheel (3, 1234)).getKey(), 0xE0200);
    EXPECT_EQ (plain (juce::MidiMessage (0xF8)).getKey(), 0xF8);

    const MidiEvent masked (juce::MidiMessage::controllerEvent (2, 7, 55), logicMask (1), MidiEvent::Plain);
    // The control takes the low 20 bits, as 0xB0107 shows, and the modifier bits sit directly
    // above them.
    EXPECT_EQ (uint32_t (masked.getKey()), (masked.getModifiers().bits() << 20) | 0xB0107u);

    // A pair has the key of its coarse controller.
    EXPECT_EQ (pairOf (1, 1, 100, 33, 5).getKey(),
               plain (juce::MidiMessage::controllerEvent (1, 1, 0)).getKey());

    // A key holds neither velocity nor the note-off status, so the event made from 0x9043D is a
    // note-on of velocity 0 that stands for any value. The argument true lets isNoteOn accept
    // velocity 0.
    const MidiEvent fromKey (plain (juce::MidiMessage::noteOff (5, 61)).getKey());
    EXPECT_TRUE (fromKey.getMessage().isNoteOn (true));
    EXPECT_EQ (fromKey.getMessage().getVelocity(), 0);
    EXPECT_TRUE (fromKey.isAnyValue());
    EXPECT_EQ (fromKey.getKind(), MidiEvent::Plain);
    EXPECT_EQ (fromKey.getKey(), plain (juce::MidiMessage::noteOff (5, 61)).getKey());

    const MidiEvent maskedFromKey (masked.getKey());
    EXPECT_EQ (maskedFromKey.getModifiers().bits(), masked.getModifiers().bits());
    EXPECT_EQ (maskedFromKey.getKey(), masked.getKey());
}

// The 14-bit value is coarse × 128 + fine, so 100 and 5 give 12805. A coarse half alone gives
// 12800, a plain controller is scaled in the same way (64 gives 8192), and the wheel's value is
// already 14 bits wide.
TEST (MidiEvent, HiResValuesFollowTheKind)
{
    const auto pair = pairOf (1, 1, 100, 33, 5);
    EXPECT_EQ (pair.getHiResValue(), 12805);
    EXPECT_EQ (pair.getControllerNumber(), 1);
    EXPECT_TRUE (pair.isHiRes());
    EXPECT_EQ (MidiEvent (juce::MidiMessage::controllerEvent (1, 1, 100)).getHiResValue(), 12800);
    EXPECT_EQ (plain (juce::MidiMessage::controllerEvent (1, 64, 64)).getHiResValue(), 8192);
    EXPECT_EQ (plain (juce::MidiMessage::pitchWheel (1, 8192)).getHiResValue(), 8192);
    EXPECT_TRUE (plain (juce::MidiMessage::pitchWheel (1, 8192)).isHiRes());
    EXPECT_EQ (plain (juce::MidiMessage::programChange (1, 0)).getHiResValue(), 0);
    EXPECT_FALSE (plain (juce::MidiMessage::controllerEvent (1, 64, 64)).isHiRes());

    // Copies own their coarse half.
    auto copy = pair;
    // Self-assignment must not lose the coarse half before it is copied; the value 12805 below
    // would show it.
    copy = copy;
    std::unique_ptr<MidiEvent> cloned (pair.clone());
    EXPECT_EQ (copy.getHiResValue(), 12805);
    EXPECT_EQ (cloned->getHiResValue(), 12805);
    // Equal values alone could come from a shared coarse event, so the two must also be different
    // objects.
    EXPECT_NE (cloned->getCoarse(), pair.getCoarse());
}

TEST (MidiEvent, TextsReadAsTheCoarseControlAfterTheModifiers)
{
    EXPECT_EQ (plain (juce::MidiMessage::noteOn (1, 60, (juce::uint8)1)).getShortDescription (false),
               "N3C CH1");
    EXPECT_EQ (plain (juce::MidiMessage::noteOn (1, 60, (juce::uint8)1)).getDescription (false),
               "Channel 1 - Note 0x3C");
    EXPECT_EQ (pairOf (1, 1, 100, 33, 5).getShortDescription (false), "CC1 CH1");

    const MidiEvent masked (juce::MidiMessage::controllerEvent (2, 7, 55), logicMask (1), MidiEvent::Plain);
    // With an empty modifier text the comparisons below would still pass without checking a real
    // prefix.
    ASSERT_TRUE (masked.getModifiers().toString().isNotEmpty());
    EXPECT_EQ (masked.getShortDescription (false), masked.getModifiers().toString() + " + CC7 CH2");
    EXPECT_EQ (masked.getDescription (false),
               masked.getModifiers().toString() + " + Channel 2 - Controller 0x7");
}

// Out-of-range values must stop at the nearest limit rather than wrap.
TEST (MidiEvent, ValuesAreClampedIntoTheMessage)
{
    struct Case
    {
        const char* name;
        juce::MidiMessage message;
        int value;
        int expected;
    };

    // The large inputs tell clamping from cut-off bits: 300 cut to 8 bits would be 44, and 0x10005
    // cut to 16 bits would be 5. Controllers are expected times 128 because the 14-bit value is
    // compared.
    const Case cases[] = {
        {"controller above 255", juce::MidiMessage::controllerEvent (1, 7, 1), 300, 127 * 128},
        {"controller negative", juce::MidiMessage::controllerEvent (1, 7, 1), -4, 0},
        {"controller in range", juce::MidiMessage::controllerEvent (1, 7, 1), 90, 90 * 128},
        {"wheel above 65535", juce::MidiMessage::pitchWheel (1, 0), 0x10005, 16383},
        {"wheel in range", juce::MidiMessage::pitchWheel (1, 0), 9000, 9000},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto event = plain (c.message);
        event.setValue (c.value);
        EXPECT_EQ (event.getHiResValue(), c.expected);
    }

    auto note = plain (juce::MidiMessage::noteOn (1, 60, (juce::uint8)1));
    note.setValue (1000);
    EXPECT_EQ (note.getMessage().getVelocity(), 127);
    EXPECT_EQ (note.getMessage().getNoteNumber(), 60);

    // A program change has a number but no separate value, so setValue must leave the program at
    // 5.
    auto program = plain (juce::MidiMessage::programChange (1, 5));
    program.setValue (9);
    EXPECT_EQ (program.getMessage().getProgramChangeNumber(), 5);
}

// The order of the attributes is checked by index, since a look-up by name would not notice a
// change. Parameter and channel are written in hex, the value in decimal.
TEST (MidiEvent, WritesItsAttributesInOrder)
{
    const auto note = plain (juce::MidiMessage::noteOn (1, 60, (juce::uint8)100));
    const auto xml = note.createXml();
    ASSERT_EQ (xml->getNumAttributes(), 4);
    EXPECT_EQ (xml->getTagName(), "midi");

    const char* names[] = {"type", "parameter", "channel", "value"};
    const char* values[] = {"Note", "0x3c", "0x1", "100"};

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (xml->getAttributeName (i), names[i]);
        EXPECT_EQ (xml->getAttributeValue (i), values[i]);
    }

    auto any = note;
    any.setAnyValue (true);
    EXPECT_EQ (any.createXml()->getStringAttribute ("value"), "%");

    // A pair is written with the coarse number 7 but the value of its fine half, 5; the coarse 100
    // does not reach the XML. Channel 16 becomes 0x10.
    EXPECT_EQ (pairOf (16, 7, 100, 39, 5)
                   .createXml()
                   ->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<midi type=\"CC\" parameter=\"0x7\" channel=\"0x10\" value=\"5\"/>");

    const MidiEvent masked (juce::MidiMessage::controllerEvent (2, 0, 55), logicMask (1), MidiEvent::Plain);
    const auto maskedXml = masked.createXml();
    // The modifiers stand between parameter and channel, and appear here because the mask is not
    // empty. Controller 0 still writes its parameter.
    EXPECT_EQ (maskedXml->getAttributeName (2), "modifiers");
    EXPECT_EQ (maskedXml->getStringAttribute ("parameter"), "0x0");

    // A wheel of significant value writes "0" and reads back at 0.
    auto wheel = plain (juce::MidiMessage::pitchWheel (2, 5000));
    const auto wheelXml = wheel.createXml();
    EXPECT_FALSE (wheelXml->hasAttribute ("parameter"));
    EXPECT_EQ (wheelXml->getStringAttribute ("value"), "0");
    ASSERT_TRUE (wheel.loadXml (wheelXml.get()));
    EXPECT_TRUE (wheel.getMessage().isPitchWheel());
    EXPECT_EQ (wheel.getMessage().getPitchWheelValue(), 0);
}

// Numbers out of range are brought to the nearest limit and odd spellings are still read, so these
// elements load rather than being refused.
TEST (MidiEvent, ReadsNumbersLeniently)
{
    struct Case
    {
        const char* name;
        const char* xml;
        int channel;
        int number;
        int value;
        bool anyValue;
    };

    // In " 0X1g0 " the letter g is skipped, which leaves hex 10, or 16. A value that is missing,
    // empty or contains a percent sign means any value and stores 0. Channels below 1 become 1 and
    // those above 16 become 16, even when the digits exceed 32 bits.
    const Case cases[] = {
        {"channel 0", R"(<midi type="CC" parameter="7" channel="0" value="1"/>)", 1, 7, 1, false},
        {"channel -3", R"(<midi type="CC" parameter="7" channel="-3" value="1"/>)", 1, 7, 1, false},
        {"channel 17", R"(<midi type="CC" parameter="7" channel="17" value="1"/>)", 16, 7, 1, false},
        {"channel 0x10", R"(<midi type="CC" parameter="7" channel="0x10" value="1"/>)", 16, 7, 1, false},
        {"huge channel", R"(<midi type="CC" parameter="7" channel="99999999999999" value="1"/>)", 16, 7, 1,
         false},
        {"parameter 200", R"(<midi type="CC" parameter="200" channel="1" value="1"/>)", 1, 127, 1, false},
        {"hex skipping", R"(<midi type="CC" parameter=" 0X1g0 " channel="1" value="1"/>)", 1, 16, 1, false},
        {"value 50%", R"(<midi type="CC" parameter="7" channel="1" value="50%"/>)", 1, 7, 0, true},
        {"empty value", R"(<midi type="CC" parameter="7" channel="1" value=""/>)", 1, 7, 0, true},
        {"no value", R"(<midi type="CC" parameter="7" channel="1"/>)", 1, 7, 0, true},
        {"value 0X7F", R"(<midi type="CC" parameter="7" channel="1" value="0X7F"/>)", 1, 7, 127, false},
        {"value 300", R"(<midi type="CC" parameter="7" channel="1" value="300"/>)", 1, 7, 127, false},
        {"lower-case type", R"(<MIDI type=" note " parameter="0x3c" channel="0x2" value="9"/>)", 2, 60, 9,
         false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Starts as a program change on channel 3, so the controller or note expected below must
        // come from the element.
        auto event = plain (juce::MidiMessage::programChange (3, 3));
        ASSERT_TRUE (event.loadXml (parse (c.xml).get()));
        EXPECT_EQ (event.getMessage().getChannel(), c.channel);
        // Byte 1 is the number and byte 2 the value for notes and controllers alike, so one check
        // serves both types.
        EXPECT_EQ (event.getMessage().getRawData()[1], c.number);
        EXPECT_EQ (event.getMessage().getRawData()[2], c.value);
        EXPECT_EQ (event.isAnyValue(), c.anyValue);
        EXPECT_EQ (event.getTimeStamp(), 0.0);
    }

    auto program = plain (juce::MidiMessage::noteOn (1, 1, (juce::uint8)1));
    ASSERT_TRUE (program.loadXml (parse (R"(<midi type="PG" parameter="0x5" channel="4"/>)").get()));
    EXPECT_TRUE (program.getMessage().isProgramChange());
    EXPECT_EQ (program.getMessage().getProgramChangeNumber(), 5);

    auto wheel = plain (juce::MidiMessage::noteOn (1, 1, (juce::uint8)1));
    ASSERT_TRUE (wheel.loadXml (parse (R"(<midi type="PW" channel="4" value="20000"/>)").get()));
    // 20000 lies above the 14-bit range and stops at 16383.
    EXPECT_EQ (wheel.getMessage().getPitchWheelValue(), 16383);

    // A written pair reads back as a plain controller of the coarse number with the fine value.
    auto pair = pairOf (2, 7, 100, 39, 5);
    const auto pairXml = pair.createXml();
    auto readPair = plain (juce::MidiMessage::noteOn (1, 1, (juce::uint8)1));
    ASSERT_TRUE (readPair.loadXml (pairXml.get()));
    EXPECT_EQ (readPair.getControllerNumber(), 7);
    EXPECT_EQ (readPair.getMessage().getControllerValue(), 5);
}

// Loading is all or nothing: the event may change only once the whole element is accepted.
TEST (MidiEvent, ARefusedElementChangesNothing)
{
    // The rows have an unsupported type, a missing one, a blank one, unreadable modifiers and a
    // wrong tag. The rest of each row differs from the event under test, so a reader that stored
    // values before it found the fault would be caught.
    const char* refused[] = {
        R"(<midi type="AT" parameter="7" channel="1" value="%" modifiers="ML1"/>)",
        R"(<midi parameter="7" channel="1" value="%"/>)",
        R"(<midi type="  " parameter="7" channel="1" value="%"/>)",
        R"(<midi type="CC" parameter="7" channel="1" value="%" modifiers="nonsense"/>)",
        R"(<keyboard type="CC" parameter="7" channel="1"/>)",
    };

    for (const auto* text : refused)
    {
        SCOPED_TRACE (text);
        // Note, channel, modifiers and velocity are all set to something distinct, so that each
        // can be seen to survive.
        const MidiEvent original (juce::MidiMessage::noteOn (3, 61, (juce::uint8)80), logicMask (2),
                                  MidiEvent::Plain);
        auto event = original;
        EXPECT_FALSE (event.loadXml (parse (text).get()));
        EXPECT_EQ (event.getKey(), original.getKey());
        EXPECT_EQ (event.getModifiers().bits(), original.getModifiers().bits());
        EXPECT_FALSE (event.isAnyValue());
        EXPECT_EQ (event.getMessage().getVelocity(), 80);
    }

    auto event = plain (juce::MidiMessage::noteOn (3, 61, (juce::uint8)80));
    EXPECT_FALSE (event.loadXml (nullptr));
}

TEST (MidiEvent, AListKeepsOneEventPerKeyWhenAskedTo)
{
    midi::MidiEventList list;
    // The first two share the key 0x9003C, so the second is dropped; channel 2 has the key 0x9013C
    // and is kept. An index outside the list gives an empty optional.
    list.addEventIfNew (plain (juce::MidiMessage::noteOn (1, 60, (juce::uint8)100)));
    list.addEventIfNew (plain (juce::MidiMessage::noteOff (1, 60)));
    list.addEventIfNew (plain (juce::MidiMessage::noteOff (2, 60)));
    ASSERT_EQ (list.getNumEvents(), 2);
    EXPECT_EQ (list.getEvent (1)->getMessage().getChannel(), 2);
    EXPECT_FALSE (list.getEvent (2).has_value());
    EXPECT_FALSE (list.getEvent (-1).has_value());

    // addEvent does not look at keys, so the same note is now stored twice.
    list.addEvent (plain (juce::MidiMessage::noteOff (1, 60)));
    EXPECT_EQ (list.getNumEvents(), 3);
    list.clear();
    EXPECT_EQ (list.getNumEvents(), 0);
}

// The reader walks the list over and over while the driver appends, and compares every event it
// gets with the one that belongs at that index.
TEST (MidiEvent, AListReadWhileAnotherThreadAppendsHandsOutTheEventStoredAtEachIndex)
{
    // Every append may move the stored events: what a reader gets must be its own copy.
    constexpr int kEvents = 1024;
    // Each index gives its own note and channel: 0 is note 0 on channel 1, 1023 is note 127 on
    // channel 8. As no two keys are equal, addEventIfNew drops nothing and index and event stay
    // matched.
    const auto storedAt = [] (int index)
    { return plain (juce::MidiMessage::noteOn (index / 128 + 1, index % 128, (juce::uint8)100)); };

    midi::MidiEventList list;
    std::atomic<bool> appended{false};
    std::thread driver (
        [&]
        {
            for (int i = 0; i < kEvents; ++i)
                list.addEventIfNew (storedAt (i));
            appended = true;
        });

    int mismatches = 0;
    for (bool last = false; !last;)
    {
        // The flag is read before the count. Once it is true all 1024 events are stored, so the
        // final pass covers the full list.
        last = appended.load();
        const int count = list.getNumEvents();
        for (int i = 0; i < count; ++i)
        {
            // The count was taken earlier, but the list only grows here, so each index below it
            // must still hold an event.
            const auto event = list.getEvent (i);
            mismatches += !event.has_value() ||
                          event->getShortDescription (false) != storedAt (i).getShortDescription (false);
        }
    }
    driver.join();

    EXPECT_EQ (mismatches, 0);
    EXPECT_EQ (list.getNumEvents(), kEvents);
}

} // namespace
