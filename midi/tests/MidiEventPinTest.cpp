#include "midi/MidiBufferPin.h"
#include "midi/MidiEventChips.h"
#include "midi/MidiEventPin.h"

#include "foundation/core/Ref.h"
#include "mapping/circuit/LogicPin.h"

#include <gtest/gtest.h>

namespace midi_event_pin_test
{

using juce::MidiMessage;
using midi::MidiEvent;

TEST (MidiEventPin, ShowsNotesAndControllersAsTextAndNothingElse)
{
    struct Case
    {
        const char* name;
        MidiEvent event;
        bool answers;
        const char* text;
    };
    const Case cases[] = {
        {"nothing received", midi::MidiEventPin::emptyEvent(), false, "untouched"},
        {"note on", MidiEvent (MidiMessage::noteOn (1, 60, juce::uint8 (100)), MidiEvent::Plain), true,
         "C4ON"},
        {"velocity 0", MidiEvent (MidiMessage::noteOn (1, 60, juce::uint8 (0)), MidiEvent::Plain), true,
         "C4OFF"},
        {"note off", MidiEvent (MidiMessage::noteOff (2, 61), MidiEvent::Plain), true, "C#4OFF"},
        {"bank select", MidiEvent (MidiMessage::controllerEvent (1, 0, 5), MidiEvent::Plain), true,
         "Bank Select"},
        {"unnamed", MidiEvent (MidiMessage::controllerEvent (1, 3, 5), MidiEvent::Plain), true, ""},
        {"pitch wheel", MidiEvent (MidiMessage::pitchWheel (1, 100), MidiEvent::Plain), false, "untouched"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        midi::MidiEventPin pin (nullptr);
        pin.send (c.event);
        juce::String text ("untouched");
        EXPECT_EQ (pin.getValueText (text), c.answers);
        EXPECT_EQ (text, c.text);
    }
}

TEST (MidiEventPin, AnEmptyPinHoldsNoRecognisedMessage)
{
    midi::MidiEventPin pin (nullptr);
    const auto& message = pin.getEvent().getMessage();
    EXPECT_EQ (message.getRawDataSize(), 2);
    EXPECT_FALSE (message.isNoteOnOrOff() || message.isController() || message.isPitchWheel() ||
                  message.isProgramChange());
    EXPECT_EQ (pin.getEvent().getKind(), MidiEvent::Plain);
}

TEST (MidiPins, RefuseTextsAndPinsOfOtherKinds)
{
    midi::MidiEventPin event (nullptr), otherEvent (nullptr);
    midi::MidiBufferPin buffer (nullptr), otherBuffer (nullptr);
    mapping::LogicPin logic (nullptr);

    for (const char* text : {"", "C4ON", "0", "on"})
    {
        SCOPED_TRACE (text);
        EXPECT_FALSE (event.setValueText (text, true));
        EXPECT_FALSE (buffer.setValueText (text, true));
    }
    juce::String untouched ("x");
    EXPECT_FALSE (buffer.getValueText (untouched));
    EXPECT_EQ (untouched, "x");

    EXPECT_TRUE (event.canConnect (&otherEvent));
    EXPECT_TRUE (buffer.canConnect (&otherBuffer));
    EXPECT_FALSE (event.canConnect (&buffer));
    EXPECT_FALSE (buffer.canConnect (&event));
    EXPECT_FALSE (event.canConnect (&logic));
    EXPECT_FALSE (buffer.canConnect (&logic));
    EXPECT_FALSE (logic.canConnect (&event));
    EXPECT_FALSE (logic.canConnect (&buffer));
    EXPECT_FALSE (event.connect (&buffer));
    EXPECT_FALSE (event.connect (&logic));
    EXPECT_FALSE (buffer.connect (&logic));

    EXPECT_FALSE (event.receive (&logic));
    EXPECT_FALSE (event.receive (&buffer));
    EXPECT_FALSE (buffer.receive (&event));
    EXPECT_FALSE (event.getValueText (untouched)) << "nothing was taken over";
}

TEST (MidiEventPin, GivesEachConnectedInputItsOwnCopy)
{
    // Two source chips' inputs fed from one output, a fourteen-bit pair with its coarse half.
    core::Ref<midi::MidiEventSource> a (new midi::MidiEventSource()), b (new midi::MidiEventSource());
    midi::MidiEventPin output (nullptr);
    output.markAsOutput();
    auto* inputA = static_cast<midi::MidiEventPin*> (a->findInputPin ("prototype"));
    auto* inputB = static_cast<midi::MidiEventPin*> (b->findInputPin ("prototype"));
    ASSERT_TRUE (output.connect (inputA));
    ASSERT_TRUE (output.connect (inputB));

    const MidiEvent coarse (MidiMessage::controllerEvent (1, 1, 10));
    output.send (MidiEvent (MidiMessage::controllerEvent (1, 33, 20), coarse));

    ASSERT_TRUE (inputA->getEvent().isHiResPair());
    ASSERT_TRUE (inputB->getEvent().isHiResPair());
    EXPECT_NE (inputA->getEvent().getCoarse(), inputB->getEvent().getCoarse());
    EXPECT_NE (inputA->getEvent().getCoarse(), output.getEvent().getCoarse());

    inputA->send (MidiEvent (MidiMessage::controllerEvent (1, 2, 99), MidiEvent::Plain));
    EXPECT_EQ (inputB->getEvent().getHiResValue(), 10 * 128 + 20);
    EXPECT_EQ (output.getEvent().getHiResValue(), 10 * 128 + 20);
    EXPECT_EQ (inputB->getEvent().getCoarse()->getMessage().getControllerValue(), 10);
    output.disconnect (inputA);
    output.disconnect (inputB);
}

} // namespace midi_event_pin_test
