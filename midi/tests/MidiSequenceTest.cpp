/*
 * Checks how a MIDI sequence is read from XML, played, stepped and written back. Tests fill a
 * sequence with addEvent or from a document, play it into the output of a BufferRig and read what
 * the receiver got, grouped by delivery. The options decide the behaviour: a loop steps by its
 * durations or by a shared clock, a map turns a value into messages for chosen steps, and without
 * options the events leave together. Options have to be read before the events, since they decide
 * which events are accepted. Messages played with true arrive before play returns; those of play
 * with false have to be waited for.
 */
#include "midi/MidiSequence.h"
#include "midi/tests/support/BufferReceiver.h"

#include "foundation/tests/support/TestSupport.h"
#include "foundation/vice/FastBlinker.h"
#include "foundation/vice/RefreshManager.h"
#include "foundation/vice/SlowBlinker.h"

#include <gtest/gtest.h>

#include <random>

namespace midi_sequence_test
{

using juce::MidiMessage;
using midi::MidiEvent;
using midi::MidiSequence;
using midi_testing::BufferRig;
using Values = std::vector<std::vector<int>>;

// Takes the controller first and the channel last, unlike the JUCE factory, which wants channel,
// controller, value.
MidiEvent cc (int controller, int value, int channel = 1)
{
    return MidiEvent (MidiMessage::controllerEvent (channel, controller, value), MidiEvent::Plain);
}

/** A "midi" parent with the options (attribute names set to 1) and the events with their durations. */
std::unique_ptr<juce::XmlElement> documentOf (std::initializer_list<const char*> options,
                                              const std::vector<std::pair<MidiEvent, int>>& events)
{
    auto parent = std::make_unique<juce::XmlElement> ("mapping");
    if (options.size() > 0)
    {
        // Goes in before the events, because a sequence that meets timed events while loop is
        // still off refuses them.
        auto* element = parent->createNewChildElement ("midi");
        for (const char* option : options)
            element->setAttribute (option, 1);
    }
    for (const auto& [event, duration] : events)
    {
        auto child = event.createXml();
        if (duration != 0)
            child->setAttribute ("duration", duration);
        parent->addChildElement (child.release());
    }
    return parent;
}

/** A map of h steps: "on" of step k is controller k at 127, "off" controller k at 0. */
std::vector<std::pair<MidiEvent, int>> mapEvents (int h)
{
    // The "on" events come first and the "off" events after them, so step k has its pair at the
    // indices k and h + k. For h = 2 the list is 0:127, 1:127, 0:0, 1:0.
    std::vector<std::pair<MidiEvent, int>> events;
    for (int k = 0; k < h; ++k)
        events.emplace_back (cc (k, 127), 0);
    for (int k = 0; k < h; ++k)
        events.emplace_back (cc (k, 0), 0);
    return events;
}

/** The messages of each delivery as "<controller>:<value>". */
std::vector<std::vector<juce::String>> sentOf (midi_testing::BufferReceiver& receiver)
{
    std::vector<std::vector<juce::String>> sent;
    // take empties the receiver, so each call reports just what came since the last one. The outer
    // list keeps the borders between deliveries, which lets a test tell one flush from several.
    for (const auto& delivery : receiver.take())
    {
        sent.emplace_back();
        for (const auto& message : delivery)
            sent.back().push_back (juce::String (message.getControllerNumber()) + ":" +
                                   juce::String (message.getControllerValue()));
    }
    return sent;
}

/** Stops the refresh manager's frames while it lives, so that only the test hands the clocks' phases to
    their elements. */
struct FramesPaused
{
    // The destructor starts the clock again without asking whether it ran before, so two of these
    // must not be nested: the inner one would restart the frames under the outer.
    FramesPaused() { vice::RefreshManager::getInstance()->stopClock(); }
    ~FramesPaused() { vice::RefreshManager::getInstance()->startClock(); }
};

TEST (MidiSequence, APlainSequencePlayedImmediateLeavesTogetherAtTheLast)
{
    BufferRig rig;
    MidiSequence sequence (&rig.output);
    for (int i = 1; i <= 4; ++i)
        sequence.addEvent (cc (i, i), 0);

    // The events are gathered and leave as one delivery at the last of them. The output's
    // immediateFlush must be down again when play returns.
    sequence.play (true);
    EXPECT_EQ (rig.receiver->getControllerValues(), (Values{{1, 2, 3, 4}})) << "synchronously, in order";
    EXPECT_FALSE (rig.output.immediateFlush);

    // With one event the first is also the last, so it has to flush by itself. The earlier
    // delivery is still listed because nothing has taken it.
    MidiSequence single (&rig.output);
    single.addEvent (cc (9, 9), 0);
    single.play (true);
    EXPECT_EQ (rig.receiver->getControllerValues(), (Values{{1, 2, 3, 4}, {9}}));
    EXPECT_FALSE (rig.output.immediateFlush);

    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_EQ (rig.receiver->getDeliveries().size(), 2u) << "nothing was left for an asynchronous flush";
}

TEST (MidiSequence, ATwoStepLoopOfHalfSecondsFollowsTheSlowClockInPhase)
{
    // Declared first and so destroyed last: the frames resume after both loops are gone.
    FramesPaused paused;
    auto* clock = vice::SlowBlinker::getInstance();
    BufferRig rig;
    const auto blinkingLoop = [&]
    {
        auto loop = std::make_unique<MidiSequence> (&rig.output);
        // Two steps of 500 ms each are a case the slow clock takes over. The three uneven steps of
        // the next test run without a clock.
        EXPECT_TRUE (loop->readXml (documentOf ({"loop"}, {{cc (1, 100), 500}, {cc (1, 0), 500}}).get()));
        return loop;
    };

    auto first = blinkingLoop();
    first->play (false);
    EXPECT_EQ (first->getBlinker(), clock);
    EXPECT_FALSE (first->isStepping()) << "the clock steps it, not its own timer";

    // The second starts one phase later; from then on both show the clock's phase.
    const bool startPhase = clock->getPhase();
    // The phase goes on changing although the frames are stopped; this wait depends on that.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return clock->getPhase() != startPhase; }));
    auto second = blinkingLoop();
    second->play (false);
    testing_support::drainMessages();
    // Discards what starting the loops sent, so that the rounds below see just the refreshes.
    rig.receiver->take();

    for (int phase = 0; phase < 3; ++phase)
    {
        SCOPED_TRACE (phase);
        // Read right before the refresh, because the phase handed over decides the message: true
        // shows step 0 with the value 100, false step 1 with the value 0.
        const bool on = clock->getPhase();
        clock->refresh (0.0);
        testing_support::drainMessages();
        const juce::String expected = on ? "1:100" : "1:0";
        // The messages of the two loops may share a delivery or come in two, and joining them
        // makes the check independent of that. Two equal entries mean that both loops show the
        // same phase, although they started apart.
        std::vector<juce::String> sent;
        for (const auto& delivery : sentOf (*rig.receiver))
            sent.insert (sent.end(), delivery.begin(), delivery.end());
        EXPECT_EQ (sent, (std::vector<juce::String>{expected, expected}));

        const bool before = clock->getPhase();
        ASSERT_TRUE (testing_support::waitUntil ([&] { return clock->getPhase() != before; }));
    }

    first->stop();
    second->stop();
    EXPECT_EQ (first->getBlinker(), nullptr);
    EXPECT_EQ (first->getPosition(), 0);
}

TEST (MidiSequence, ATimedLoopStepsInTheRhythmOfItsDurationsUntilStopped)
{
    BufferRig rig;
    MidiSequence loop (&rig.output);
    ASSERT_TRUE (
        loop.readXml (documentOf ({"loop"}, {{cc (0, 1), 1000}, {cc (1, 1), 200}, {cc (2, 1), 1000}}).get()));

    loop.play (false);
    // play begins at step 0 with that step's duration as the period; each stepNow moves on by one
    // and takes over the new step's duration. Durations of 1000, 200 and 1000 thus give 1000, 200,
    // 1000 and, after the wrap, 1000 and 200. Stepping by hand spares the test the real waits.
    std::vector<int> periods{loop.getStepPeriod()};
    for (int i = 0; i < 4; ++i)
    {
        loop.stepNow();
        periods.push_back (loop.getStepPeriod());
    }
    loop.stop();
    EXPECT_FALSE (loop.isStepping());
    EXPECT_EQ (loop.getPosition(), 0);

    std::vector<int> steps;
    // The list is rebuilt from the full set of deliveries on each poll. The answer of the wait is
    // not used, since the comparison below fails anyway and then shows the steps that did arrive.
    testing_support::waitUntil (
        [&]
        {
            steps.clear();
            for (const auto& delivery : rig.receiver->getDeliveries())
                for (const auto& message : delivery)
                    steps.push_back (message.getControllerNumber());
            return steps.size() == 5;
        });
    EXPECT_EQ (steps, (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_EQ (periods, (std::vector<int>{1000, 200, 1000, 1000, 200}));
    EXPECT_EQ (loop.getBlinker(), nullptr);
}

TEST (MidiSequence, AnEmptiedLoopStopsInsteadOfStepping)
{
    BufferRig rig;
    MidiSequence loop (&rig.output);
    ASSERT_TRUE (loop.readXml (
        documentOf ({"loop"}, {{cc (0, 1), 1000}, {cc (1, 1), 1000}, {cc (2, 1), 1000}}).get()));
    loop.play (false);
    // Emptied while it plays, so the next step and the next clock tick both find no event to send.
    // They must end with the timer off and the position at 0 instead of indexing into nothing.
    loop.clear();
    loop.stepNow();
    loop.blink (true);
    EXPECT_FALSE (loop.isStepping());
    EXPECT_EQ (loop.getPosition(), 0);
}

TEST (MidiSequence, MapsSendTheStepsTheValueSelects)
{
    struct Case
    {
        const char* name;
        const char* kind;
        int h;
        int modulus;
        double value;
        std::vector<juce::String> expected;
    };
    // The step is floor (x * (h - 1)), with x held at 1 at most: for h = 5, 0.5 gives step 2, and
    // 1.0 and 7.0 give step 4. At 0 no step is selected and only "off" messages go out. A plain
    // map sends the selected step's "on" first and then the other steps' "off"; a filling map
    // keeps the step order and turns on the steps up to the selected one. With modulus 12, 15
    // wraps to 3, a quarter, which selects step 1.
    const Case cases[] = {
        {"map at 0", "map", 5, 0, 0.0, {"0:0", "1:0", "2:0", "3:0", "4:0"}},
        {"filling map at 0", "fillingMap", 5, 0, 0.0, {"0:0", "1:0", "2:0", "3:0", "4:0"}},
        {"map at 0.5", "map", 5, 0, 0.5, {"2:127", "0:0", "1:0", "3:0", "4:0"}},
        {"filling map at 0.5", "fillingMap", 5, 0, 0.5, {"0:127", "1:127", "2:127", "3:0", "4:0"}},
        {"map at 1", "map", 5, 0, 1.0, {"4:127", "0:0", "1:0", "2:0", "3:0"}},
        {"map above 1 stays on the map", "map", 5, 0, 7.0, {"4:127", "0:0", "1:0", "2:0", "3:0"}},
        {"filling map above 1", "fillingMap", 5, 0, 3.0, {"0:127", "1:127", "2:127", "3:127", "4:127"}},
        {"modulus 12 of 15 is a quarter", "fillingMap", 5, 12, 15.0, {"0:127", "1:127", "2:0", "3:0", "4:0"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BufferRig rig;
        MidiSequence sequence (&rig.output);
        ASSERT_TRUE (sequence.readXml (documentOf ({c.kind}, mapEvents (c.h)).get()));
        EXPECT_TRUE (sequence.followsValue());
        sequence.setPercentModulus (c.modulus);
        sequence.setValue (c.value);
        sequence.play (true);
        const auto sent = sentOf (*rig.receiver);
        ASSERT_EQ (sent.size(), 1u) << "one synchronous delivery";
        EXPECT_EQ (sent[0], c.expected);
    }
}

TEST (MidiSequence, ASimpleMapSelectsByTheWholeCount)
{
    BufferRig rig;
    MidiSequence sequence (&rig.output);
    ASSERT_TRUE (sequence.readXml (documentOf ({"simpleMap"}, mapEvents (2)).get()));
    // The four events 0:127, 1:127, 0:0 and 1:0 count as one row here, without "on" and "off"
    // halves. 0.5 picks the third, 1.0 the last and 0.0 the first, and a single message leaves
    // each time. So 0 does select an event, unlike in the other maps.
    for (auto [value, expected] : {std::pair{0.5, "0:0"}, std::pair{1.0, "1:0"}, std::pair{0.0, "0:127"}})
    {
        SCOPED_TRACE (value);
        sequence.setValue (value);
        sequence.play (true);
        EXPECT_EQ (sentOf (*rig.receiver), (std::vector<std::vector<juce::String>>{{expected}}));
    }
}

TEST (MidiSequence, APercentModulusWrapsTheValueIntoOneTurn)
{
    BufferRig rig;
    // A negative value wraps upwards: -3 becomes 9 of 12, which is 0.75 and step 3. A full 12
    // wraps to 0 and not to 1, so it selects no step, which shows as -1.
    for (auto [value, selected] : {std::pair{15.0, 1}, std::pair{-3.0, 3}, std::pair{12.0, -1}})
    {
        SCOPED_TRACE (value);
        MidiSequence sequence (&rig.output);
        ASSERT_TRUE (sequence.readXml (documentOf ({"map"}, mapEvents (5)).get()));
        sequence.setPercentModulus (12);
        sequence.setValue (value); // 0.25, 0.75 and 0 of a turn: floor (x * 4)
        EXPECT_EQ (sequence.getSelectedPosition(), selected);
    }
}

TEST (MidiSequence, AnyValueEventsTakeTheValueOnTheirOwnScale)
{
    BufferRig rig;
    MidiSequence sequence (&rig.output);
    auto anyCc = cc (7, 0);
    anyCc.setAnyValue (true);
    auto anyWheel = MidiEvent (MidiMessage::pitchWheel (2, 0), MidiEvent::Plain);
    anyWheel.setAnyValue (true);
    sequence.addEvent (anyCc, 0);
    sequence.addEvent (anyWheel, 0);
    sequence.addEvent (cc (8, 5), 0);
    EXPECT_TRUE (sequence.followsValue());

    // Half of a controller's 127 is 63.5 and half of the wheel's 16383 is 8191.5; both are cut
    // down, not rounded. The third event has no any-value mark and keeps its 5.
    sequence.setValue (0.5);
    EXPECT_EQ (sequence.getEvent (0).getMessage().getControllerValue(), 63);
    EXPECT_EQ (sequence.getEvent (1).getMessage().getPitchWheelValue(), 8191);
    EXPECT_EQ (sequence.getEvent (2).getMessage().getControllerValue(), 5);
    sequence.setValue (1.0);
    EXPECT_EQ (sequence.getEvent (1).getMessage().getPitchWheelValue(), 16383);
}

TEST (MidiSequence, EventsThatDoNotSuitTheOptionsAreRefused)
{
    BufferRig rig;
    MidiSequence plain (&rig.output);
    plain.addEvent (cc (1, 1), 100);
    EXPECT_EQ (plain.getNumEvents(), 0) << "a duration without loop";

    MidiSequence loop (&rig.output);
    // The refused event does not fail the reading: readXml answers true and the event with 300
    // stays.
    ASSERT_TRUE (loop.readXml (documentOf ({"loop"}, {{cc (1, 1), 0}, {cc (2, 2), 300}}).get()));
    EXPECT_EQ (loop.getNumEvents(), 1) << "no duration in a loop";

    // Options after timed events: loop was still off when they were read.
    auto late = documentOf ({}, {{cc (1, 1), 300}, {cc (2, 2), 300}});
    late->createNewChildElement ("midi")->setAttribute ("loop", 1);
    MidiSequence lateLoop (&rig.output);
    // Events are judged by the options known when they are read, so both are dropped. The reading
    // still succeeds and the loop option takes effect.
    EXPECT_TRUE (lateLoop.readXml (late.get()));
    EXPECT_EQ (lateLoop.getNumEvents(), 0);
    EXPECT_TRUE (lateLoop.isLoop());

    // Three events cannot be split into an "on" and an "off" half, so the reading as a whole
    // fails.
    MidiSequence odd (&rig.output);
    EXPECT_FALSE (odd.readXml (documentOf ({"map"}, {{cc (1, 1), 0}, {cc (2, 2), 0}, {cc (3, 3), 0}}).get()));
    MidiSequence oddFilling (&rig.output);
    EXPECT_FALSE (oddFilling.readXml (
        documentOf ({"fillingMap"}, {{cc (1, 1), 0}, {cc (2, 2), 0}, {cc (3, 3), 0}}).get()));
}

TEST (MidiSequence, WritesItsOptionsFirstAndDurationsOnlyAboveZero)
{
    BufferRig rig;
    MidiSequence loop (&rig.output);
    ASSERT_TRUE (loop.readXml (documentOf ({"map", "loop"}, {{cc (1, 1), 250}, {cc (2, 2), 250}}).get()));
    ASSERT_TRUE (loop.isLoop());
    EXPECT_FALSE (loop.isMap()) << "\"loop\" is looked at first";

    juce::XmlElement written ("mapping");
    EXPECT_EQ (loop.writeXml (&written), &written);
    // One element for the options and one for each of the two events. The plain sequence further
    // down has no options and writes no element for them.
    ASSERT_EQ (written.getNumChildElements(), 3);
    const auto* options = written.getChildElement (0);
    EXPECT_EQ (options->getNumAttributes(), 1);
    EXPECT_EQ (options->getAttributeName (0), "loop");
    EXPECT_EQ (options->getStringAttribute ("loop"), "1");
    EXPECT_EQ (written.getChildElement (1)->getStringAttribute ("duration"), "250");

    MidiSequence plain (&rig.output);
    plain.addEvent (cc (1, 1), 0);
    const auto element = plain.createXml();
    EXPECT_EQ (element->getTagName(), "MidiSequence");
    ASSERT_EQ (element->getNumChildElements(), 1);
    EXPECT_FALSE (element->getChildElement (0)->hasAttribute ("duration"));

    MidiSequence reread (&rig.output);
    EXPECT_TRUE (reread.loadXml (element.get()));
    EXPECT_EQ (reread.getNumEvents(), 1);
    EXPECT_EQ (MidiSequence (&rig.output).createXml()->getNumChildElements(), 0);
}

TEST (MidiSequence, ShowsItsEventsTextsAndKeepsItsKeyInAClone)
{
    BufferRig rig;
    MidiSequence sequence (&rig.output);
    const auto note = MidiEvent (MidiMessage::noteOn (1, 60, juce::uint8 (9)), MidiEvent::Plain);
    const auto controller = cc (7, 1, 2);
    sequence.addEvent (note, 0);
    sequence.addEvent (controller, 0);
    // Each event's text is followed by a dash, the last one too. The controller's text gives its
    // number and channel but not its value.
    EXPECT_EQ (sequence.getShortDescription (false),
               note.getShortDescription (false) + "-" + controller.getShortDescription (false) + "-");
    EXPECT_EQ (sequence.getShortDescription (false), "N3C CH1-CC7 CH2-");
    EXPECT_EQ (sequence.getDescription (false), sequence.getShortDescription (false));
    EXPECT_EQ (MidiSequence (&rig.output).getShortDescription (false), "");

    std::unique_ptr<MidiSequence> copy (sequence.clone());
    EXPECT_EQ (copy->getKey(), sequence.getKey());
    EXPECT_EQ (copy->getNumEvents(), 2);
    EXPECT_GT (MidiSequence (&rig.output).getKey(), sequence.getKey()) << "each new sequence numbers itself";
    EXPECT_TRUE (MidiSequence (sequence).isSingleEvent (nullptr) == false);

    MidiSequence single (&rig.output);
    // The value is 99 here and 1 in the event asked about: the match goes by controller and
    // channel, not by value.
    single.addEvent (cc (7, 99, 2), 0);
    EXPECT_TRUE (single.isSingleEvent (&controller));
    EXPECT_FALSE (single.isSingleEvent (&note));
}

TEST (MidiSequence, ReadingMutatedAndTruncatedDocumentsAlwaysAnswers)
{
    auto document = documentOf ({"loop"}, {{cc (1, 1), 500}, {cc (2, 2), 300}, {cc (3, 3), 1000}});
    // Adds hexadecimal numbers, a percent sign as value and a duration that is no number, so that
    // the damaged texts below start from unusual attribute forms too.
    auto* extra = document->createNewChildElement ("midi");
    extra->setAttribute ("type", "Note");
    extra->setAttribute ("channel", "0x3");
    extra->setAttribute ("parameter", "0x40");
    extra->setAttribute ("value", "%");
    extra->setAttribute ("duration", "soon");
    const auto text = document->toString();

    BufferRig rig;
    // Cuts the text at each length from empty to whole. Where the parser gives up there is nothing
    // to read; what it does accept must be read without a crash, whatever readXml answers.
    for (int length = 0; length <= text.length(); ++length)
        if (auto parsed = juce::parseXML (text.substring (0, length)))
            MidiSequence (&rig.output).readXml (parsed.get());

    // The fixed seed makes the 2000 mutations the same on each run, so a failure can be repeated.
    std::mt19937 random (7);
    const char alphabet[] = "<>/=\" midiloopmapdurationtypeCCNotePWPGchannelvalue%0x123-";
    for (int i = 0; i < 2000; ++i)
    {
        auto mutated = text;
        // Runs as often as the number drawn, one to four times, because the count is lowered
        // before it is compared with 0.
        for (int edits = 1 + int (random() % 4); --edits >= 0;)
        {
            // The text cannot become empty, since an edit replaces one character by one or inserts
            // one, so the modulus stays above zero.
            const int at = int (random() % unsigned (mutated.length()));
            const juce::String c = juce::String::charToString (alphabet[random() % (sizeof (alphabet) - 1)]);
            mutated =
                random() % 2 == 0 ? mutated.replaceSection (at, 1, c) : mutated.replaceSection (at, 0, c);
        }
        if (auto parsed = juce::parseXML (mutated))
        {
            MidiSequence sequence (&rig.output);
            // Only sequences that were read successfully are played; stop ends a loop that play
            // may have started.
            if (sequence.readXml (parsed.get()))
            {
                sequence.setValue (0.7);
                sequence.play (true);
                sequence.stop();
            }
        }
    }
    EXPECT_FALSE (MidiSequence (&rig.output).readXml (nullptr));
}

} // namespace midi_sequence_test
