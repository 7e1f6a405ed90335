/*
 * Runs the MIDI event chips one at a time, without a device or a controller mapping. Small helpers
 * build events of each kind, Rig holds one chip with a recorder on its outputs, and a test sets
 * parameters quietly, feeds an event and compares the recorded texts such as "logic=on". Taking
 * the records empties the recorder, so each comparison covers what happened since the last one.
 * Most tests are tables of cases, with a new chip for each row.
 */
#include "midi/MidiEventChips.h"
#include "midi/tests/support/PinRecorder.h"

#include "foundation/core/Ref.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace midi_event_chips_test
{

using juce::MidiMessage;
using midi::MidiEvent;
using Records = std::vector<juce::String>;

// The Plain kind marks a message that stands for itself, not one half of a fourteen-bit controller
// pair.
MidiEvent plain (const MidiMessage& message)
{
    return MidiEvent (message, MidiEvent::Plain);
}

MidiEvent cc (int controller, int value)
{
    return plain (MidiMessage::controllerEvent (1, controller, value));
}

// Positions run from 0 to 16383, with the centre at 8192.
MidiEvent wheel (int position)
{
    return plain (MidiMessage::pitchWheel (1, position));
}

// Built without the Plain kind, so it counts as the coarse half of a pair whose fine half has not
// come. The filter test reads its value on the fourteen-bit scale: 2 becomes 2 * 128 = 256.
MidiEvent coarseHalf (int controller, int value)
{
    return MidiEvent (MidiMessage::controllerEvent (1, controller, value));
}

// The constructor takes the fine message first and the coarse event second. The value is coarse *
// 128 + fine, so pair (1, 1, 33, 2) holds 130. By the MIDI standard the fine controller is the
// coarse number plus 32, hence 1 and 33.
MidiEvent pair (int coarse, int coarseValue, int fine, int fineValue)
{
    return MidiEvent (MidiMessage::controllerEvent (1, fine, fineValue), coarseHalf (coarse, coarseValue));
}

MidiEvent noteOn (int note, int velocity)
{
    // The cast selects the overload with a velocity from 0 to 127; JUCE has another that takes a
    // float from 0 to 1, and a plain int would be ambiguous between them.
    return plain (MidiMessage::noteOn (1, note, static_cast<juce::uint8> (velocity)));
}

// Lets a pin of the real type format the number, so the expected text follows the same rounding as
// the recorded one.
juce::String normalText (double value)
{
    mapping::NormalPin pin (nullptr);
    pin.storeValue (value);
    juce::String text;
    pin.getValueText (text);
    return text;
}

// Neither the lookup nor the cast is checked, so the name must be that of an existing input that
// carries MIDI events.
midi::MidiEventPin& inputOf (mapping::Chip& chip, const char* name)
{
    return *static_cast<midi::MidiEventPin*> (chip.findInputPin (name));
}

/** A chip with its outputs recorded; events go in through its "incoming" input. */
template <typename ChipClass> struct Rig
{
    // Declared before the recorder, which is built on the chip and is destroyed before it.
    core::Ref<ChipClass> chip{new ChipClass()};
    midi_testing::PinRecorder recorder{*chip};

    // Without propagation by default, so that setting up a chip leaves no records of its own. A
    // refused text fails the test but returns from this helper alone, and the test goes on.
    void set (const char* pin, const char* text, bool propagate = false)
    {
        ASSERT_TRUE (chip->findInputPin (pin)->setValueText (text, propagate)) << pin << " " << text;
    }

    // Returns the records made since the last take, so anything a propagated set left behind would
    // appear here too.
    Records feed (const MidiEvent& event, const char* input = "incoming")
    {
        inputOf (*chip, input).send (event);
        return recorder.take();
    }
};

// The time stamp is recorded first and then at most one value: logic for notes, normal for
// controllers and the wheel, and a trigger for a program change. Channel pressure and the empty
// event give the time stamp alone.
TEST (MidiEventDispatch, TurnsEachEventIntoTheValueOfItsKindAfterTheTimeStamp)
{
    struct Case
    {
        const char* name;
        const char* centred;
        const char* range;
        const char* asNote;
        MidiEvent event;
        juce::String expected; // after "timeStamp=0"; empty for none ("trigger=" for a trigger)
    };
    const auto norm = [] (double v) { return "normal=" + normalText (v); };
    // Uncentred, cc 64 gives 64/127, a little above one half; centred, a value inside the range
    // gives exactly 0.5. Both limits belong to the range: with "60 68", 60 and 68 are centred and
    // 69 is not. Limits outside 0 to 127 are accepted, so "-5 300" centres each cc value. The
    // uncentred pair is 64 * 128 + 0 = 8192, divided by 16383. Read as a note, 0 is off and 1 is
    // already on.
    const Case cases[] = {
        {"note on", "off", "64 64", "off", noteOn (60, 100), "logic=on"},
        {"velocity 0", "off", "64 64", "off", noteOn (60, 0), "logic=off"},
        {"note off", "off", "64 64", "off", plain (MidiMessage::noteOff (1, 60, 0.5f)), "logic=off"},
        {"cc 127", "off", "64 64", "off", cc (7, 127), norm (1.0)},
        {"cc 0", "off", "64 64", "off", cc (7, 0), norm (0.0)},
        {"cc 64", "off", "64 64", "off", cc (7, 64), norm (64.0 / 127.0)},
        {"centred cc 64", "on", "64 64", "off", cc (7, 64), norm (0.5)},
        {"centred cc 63", "on", "64 64", "off", cc (7, 63), norm (63.0 / 127.0)},
        {"centred wheel 8192", "on", "64 64", "off", wheel (8192), norm (0.5)},
        {"centred wheel 8191", "on", "64 64", "off", wheel (8191), norm (8191.0 / 16383.0)},
        {"centred coarse 64", "on", "64 64", "off", coarseHalf (1, 64), norm (0.5)},
        {"range cc 60", "on", "60 68", "off", cc (7, 60), norm (0.5)},
        {"range cc 68", "on", "60 68", "off", cc (7, 68), norm (0.5)},
        {"range cc 69", "on", "60 68", "off", cc (7, 69), norm (69.0 / 127.0)},
        {"range wheel 64", "on", "60 68", "off", wheel (64), norm (0.5)},
        {"wide range cc 0", "on", "-5 300", "off", cc (7, 0), norm (0.5)},
        {"wide range cc 127", "on", "-5 300", "off", cc (7, 127), norm (0.5)},
        {"pair uncentred", "off", "64 64", "off", pair (1, 64, 33, 0), norm (8192.0 / 16383.0)},
        {"as note cc 0", "off", "64 64", "on", cc (7, 0), "logic=off"},
        {"as note cc 1", "off", "64 64", "on", cc (7, 1), "logic=on"},
        {"as note wheel 0", "off", "64 64", "on", wheel (0), "logic=off"},
        {"as note wheel 1", "off", "64 64", "on", wheel (1), "logic=on"},
        {"program change", "off", "64 64", "off", plain (MidiMessage::programChange (1, 3)), "trigger="},
        {"channel pressure", "off", "64 64", "off", plain (MidiMessage::channelPressureChange (1, 9)), ""},
        {"empty event", "off", "64 64", "off", midi::MidiEventPin::emptyEvent(), ""},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rig<midi::MidiEventDispatch> rig;
        rig.set ("useCenteredCCandPW", c.centred);
        rig.set ("centerCCandPWvalueRange", c.range);
        rig.set ("interpretCCasNote", c.asNote);
        // The vectors are compared in order, so a value that came before its time stamp would
        // fail.
        Records expected{"timeStamp=0"};
        if (c.expected.isNotEmpty())
            expected.push_back (c.expected);
        EXPECT_EQ (rig.feed (c.event), expected);
    }
}

// The chip keeps the last event, and a parameter set with traversal runs it through again under
// the new setting.
TEST (MidiEventDispatch, AParameterSetWithTraversalDispatchesTheHeldEventAgain)
{
    Rig<midi::MidiEventDispatch> rig;
    auto event = cc (7, 64);
    auto message = event.getMessage();
    // Given in seconds and recorded in milliseconds: 0.25 becomes 250.
    message.setTimeStamp (0.25);
    // The result is ignored, but feed has emptied the recorder, so the records checked next come
    // from the parameter change.
    rig.feed (plain (message));

    rig.set ("useCenteredCCandPW", "on", true);
    EXPECT_EQ (rig.recorder.take(), (Records{"timeStamp=250", "normal=" + normalText (0.5)}));

    rig.set ("centerCCandPWvalueRange", "0 10", false);
    EXPECT_TRUE (rig.recorder.take().empty()) << "without traversal nothing runs";
}

// An event passes when its command fits and its id and value are equal to the parameters or
// ignored. It then has to leave unchanged.
TEST (MidiEventFilter, PassesOnlyEventsOfItsCommandIdAndValue)
{
    struct Case
    {
        const char* name;
        const char* command;
        const char* id;
        const char* value;
        const char* ignoreId;
        const char* ignoreValue;
        MidiEvent event;
        bool passes;
    };
    // A note-on with velocity 0 counts as a note off, as MIDI defines it. Id "0" is an ordinary
    // number and not a wildcard; leaving the id open is the job of "ignore Id". A pair goes by its
    // coarse number and its joined value: 1 * 128 + 2 = 130. The wheel is refused even with id and
    // value both ignored.
    const Case cases[] = {
        {"note off takes velocity 0", "Note OFF", "0", "0", "on", "on", noteOn (5, 0), true},
        {"note off refuses velocity 1", "Note OFF", "0", "0", "on", "on", noteOn (5, 1), false},
        {"note on refuses velocity 0", "Note ON", "0", "0", "on", "on", noteOn (5, 0), false},
        {"note on takes velocity 1", "Note ON", "0", "0", "on", "on", noteOn (5, 1), true},
        {"note takes a note off", "Note", "0", "0", "on", "on", plain (MidiMessage::noteOff (1, 5)), true},
        {"note refuses a controller", "Note", "0", "0", "on", "on", cc (0, 0), false},
        {"cc refuses a note", "CC", "0", "0", "on", "on", noteOn (0, 0), false},
        {"wheel never", "CC", "0", "0", "on", "on", wheel (0), false},
        {"wheel never as note", "Note", "0", "0", "on", "on", wheel (0), false},
        {"id 0 takes note 0", "Note", "0", "0", "off", "on", noteOn (0, 90), true},
        {"id 0 refuses note 1", "Note", "0", "0", "off", "on", noteOn (1, 90), false},
        {"id 0 takes cc 0", "CC", "0", "0", "off", "on", cc (0, 90), true},
        {"id 0 refuses cc 1", "CC", "0", "0", "off", "on", cc (1, 90), false},
        {"pair by its coarse number", "CC", "1", "0", "off", "on", pair (1, 0, 33, 0), true},
        {"pair not by its fine number", "CC", "33", "0", "off", "on", pair (1, 0, 33, 0), false},
        {"value of a note is its velocity", "Note", "0", "90", "on", "off", noteOn (3, 90), true},
        {"another velocity", "Note", "0", "91", "on", "off", noteOn (3, 90), false},
        {"seven-bit value", "CC", "0", "12", "on", "off", cc (4, 12), true},
        {"fourteen-bit value", "CC", "0", "130", "on", "off", pair (1, 1, 33, 2), true},
        {"coarse half on the fine scale", "CC", "0", "256", "on", "off", coarseHalf (1, 2), true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rig<midi::MidiEventFilter> rig;
        rig.set ("Command", c.command);
        rig.set ("Id", c.id);
        rig.set ("Value", c.value);
        rig.set ("ignore Id", c.ignoreId);
        rig.set ("ignore Value", c.ignoreValue);
        const auto records = rig.feed (c.event);
        // Stops the test on a wrong count, because the output pin read below holds the event only
        // if it passed.
        ASSERT_EQ (records.size(), c.passes ? 1u : 0u);
        if (c.passes)
        {
            const auto& out =
                static_cast<midi::MidiEventPin*> (rig.chip->findOutputPin ("outgoing"))->getEvent();
            EXPECT_EQ (out.getMessage().getDescription(), c.event.getMessage().getDescription());
            EXPECT_EQ (out.getKind(), c.event.getKind());
        }
    }
}

// Unlike the dispatch chip, the filter does not send its held event again when a parameter
// changes. The note held here would match "Note ON" with id and value ignored, so the silence is
// not a refusal.
TEST (MidiEventFilter, ParametersAloneDoNothing)
{
    Rig<midi::MidiEventFilter> rig;
    rig.set ("ignore Id", "on");
    rig.set ("ignore Value", "on");
    rig.feed (noteOn (1, 1));
    rig.set ("Id", "3", true);
    rig.set ("Command", "Note ON", true);
    EXPECT_TRUE (rig.recorder.take().empty());
}

// A pair reports on the fourteen-bit output and other events on the seven-bit one. A coarse half
// alone reports nothing, while the wheel and a program change report 0 rather than staying silent.
TEST (MidiEventValueRetriever, GivesTheSevenOrFourteenBitValue)
{
    struct Case
    {
        const char* name;
        MidiEvent event;
        Records expected;
    };
    const Case cases[] = {
        {"pair", pair (1, 1, 33, 2), {"hiResMidiValue=130"}},
        {"coarse half alone", coarseHalf (1, 1), {}},
        {"note velocity", noteOn (9, 77), {"midiValue=77"}},
        {"controller", cc (9, 55), {"midiValue=55"}},
        {"pitch wheel", wheel (9000), {"midiValue=0"}},
        {"program change", plain (MidiMessage::programChange (1, 9)), {"midiValue=0"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rig<midi::MidiEventValueRetriever> rig;
        EXPECT_EQ (rig.feed (c.event), c.expected);
    }
}

// The generator draws from a sequence shared by all its chips, so what one chip emits depends on
// how often the others were triggered.
TEST (MidiEventGenerator, EmitsControllerOneOnChannelOneFromOneSharedSequence)
{
    // Two chips draw from one sequence.
    Rig<midi::MidiEventGenerator> first;
    Rig<midi::MidiEventGenerator> second;
    std::vector<int> values;
    for (int i = 0; i < 50; ++i)
    {
        // Alternates between the chips. If each had its own sequence from the same seed, the draws
        // would come in equal pairs and the search below would fail.
        auto& rig = i % 2 == 0 ? first : second;
        static_cast<mapping::TriggerPin*> (rig.chip->findInputPin ("input"))->trigger();
        const auto& event = static_cast<midi::MidiEventPin*> (rig.chip->findOutputPin ("output"))->getEvent();
        const auto& message = event.getMessage();
        ASSERT_TRUE (message.isController());
        EXPECT_EQ (message.getChannel(), 1);
        EXPECT_EQ (message.getControllerNumber(), 1);
        EXPECT_EQ (event.getKind(), MidiEvent::Plain);
        EXPECT_EQ (event.getTimeStamp(), 0.0);
        values.push_back (message.getControllerValue());
    }
    // The same sequence in every run: the draws continue the sequence of a generator seeded 1, wherever
    // other tests of this process left it.
    juce::Random reference (1);
    std::vector<int> expected;
    // The 50 draws must appear as one unbroken run somewhere in the first 10000, which leaves room
    // for draws made earlier in the process. nextInt (128) gives 0 to 127, the range of a
    // controller value.
    for (int i = 0; i < 10000; ++i)
        expected.push_back (reference.nextInt (128));
    EXPECT_NE (std::search (expected.begin(), expected.end(), values.begin(), values.end()), expected.end());
    EXPECT_GT (std::set<int> (values.begin(), values.end()).size(), 10u) << "values are drawn, not fixed";
}

// An event on "prototype" is stored and sends nothing, while one on "input" is stored and passed
// on. The two are held apart, so input must not replace the prototype.
TEST (MidiEventSource, PassesOnInputButKeepsThePrototype)
{
    Rig<midi::MidiEventSource> rig;
    EXPECT_TRUE (rig.feed (cc (3, 4), "prototype").empty());
    EXPECT_EQ (rig.chip->getPrototype().getMessage().getControllerNumber(), 3);

    const auto event = pair (1, 5, 33, 6);
    EXPECT_EQ (rig.feed (event, "input").size(), 1u);
    const auto& out = static_cast<midi::MidiEventPin*> (rig.chip->findOutputPin ("output"))->getEvent();
    EXPECT_TRUE (out.isHiResPair());
    // Both hold 5 * 128 + 6 = 646, so the fine half has come through along with the coarse one.
    EXPECT_EQ (out.getHiResValue(), event.getHiResValue());
    EXPECT_EQ (rig.chip->getInput().getHiResValue(), event.getHiResValue());
    EXPECT_EQ (rig.chip->getPrototype().getMessage().getControllerNumber(), 3);
}

} // namespace midi_event_chips_test
