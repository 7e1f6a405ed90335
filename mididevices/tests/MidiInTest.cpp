/*
 * Checks how a MIDI input turns driver messages into events, above all how it joins coarse and
 * fine controller halves into 14-bit values. Most tests call the input's message handler directly
 * and read the collector straight afterwards. Others start the input by name on fake devices and
 * check what is opened and which usage hits are sent. One swaps the pair table while a second
 * thread keeps delivering.
 */
#include "mididevices/MidiIn.h"
#include "mididevices/tests/support/MidiTestDoubles.h"

#include "foundation/core/Ref.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

using midi::MidiEvent;
using midi_testing::EventCollector;

// The first three fields describe the message put in, the last two the event expected out.
struct Sent
{
    int channel;
    int controller;
    int value;
    int kind;
    int hiResValue;
};

// Feeds controller messages straight to an input, as a driver thread would, and compares what comes out.
void expectDelivered (midi::MidiIn& input, EventCollector& collector, const std::vector<Sent>& sent)
{
    // The rows run in order on one input, so a row can depend on the values that earlier rows left
    // behind.
    for (const auto& s : sent)
    {
        SCOPED_TRACE (juce::String ("controller ") + juce::String (s.controller) + " channel " +
                      juce::String (s.channel));
        const auto before = collector.get().size();
        input.handleIncomingMidiMessage (
            nullptr, juce::MidiMessage::controllerEvent (s.channel, s.controller, s.value));
        const auto received = collector.get();
        // Exactly one event must come out per message, before the handler returns. A failure here
        // leaves this helper, not the calling test.
        ASSERT_EQ (received.size(), before + 1);
        EXPECT_EQ (received.back().kind, s.kind);
        EXPECT_EQ (received.back().hiResValue, s.hiResValue);
    }
}

// The input is given the collector's address, so the collector is declared first and outlives the
// input's member reference. No device is opened; the tests hand in messages with a null source.
struct VirtualInput
{
    EventCollector collector;
    core::Ref<midi::MidiIn> input{new midi::MidiIn ("Pads", &collector, true)};
};

TEST (MidiIn, PairsTheHalvesOfFourteenBitControllers)
{
    VirtualInput v;
    // Controller 39 is the fine half of 7: after 100 on channel 2, a 5 gives 100 × 128 + 5 =
    // 12805. Channel 3 has had no coarse value, so the same 5 stays 5 there. The last row shows
    // that the 100 is kept for further fine halves.
    expectDelivered (*v.input, v.collector,
                     {
                         {2, 7, 100, MidiEvent::HiResCoarse, 12800},
                         {2, 39, 5, MidiEvent::HiResPair, 12805},
                         {3, 39, 5, MidiEvent::HiResPair, 5}, // values are per channel
                         {2, 64, 64, MidiEvent::Plain, 8192}, // outside the table
                         {2, 39, 6, MidiEvent::HiResPair, 12806},
                     });
    // The pair reports the coarse controller 7, although the message that completed it was 39.
    EXPECT_EQ (v.collector.get()[1].controller, 7);

    // A note numbered 7 must not be taken for controller 7.
    v.input->handleIncomingMidiMessage (nullptr, juce::MidiMessage::noteOn (2, 7, (juce::uint8)1));
    EXPECT_EQ (v.collector.get().back().kind, MidiEvent::Plain);
}

TEST (MidiIn, AFineHalfBeforeItsCoarseOnePairsWithZero)
{
    VirtualInput v;
    expectDelivered (*v.input, v.collector, {{2, 39, 5, MidiEvent::HiResPair, 5}});
}

TEST (MidiIn, ValuesAreRememberedWhilePairingIsOff)
{
    VirtualInput v;
    v.input->setHiRes (false);
    // With pairing off the 5 is scaled as a plain value, 5 × 128 = 640. The 100 is stored all the
    // same, so the first fine half after switching on gives 12805.
    expectDelivered (*v.input, v.collector,
                     {{2, 7, 100, MidiEvent::Plain, 12800}, {2, 39, 5, MidiEvent::Plain, 640}});
    v.input->setHiRes (true);
    expectDelivered (*v.input, v.collector, {{2, 39, 5, MidiEvent::HiResPair, 12805}});
}

TEST (MidiIn, ACustomTableReplacesTheStandardOne)
{
    VirtualInput v;
    v.input->clearPairs();
    // The pair holds for channel 1 alone, so controller 10 on channel 2 is plain, and 7 is plain
    // because the standard table was cleared.
    EXPECT_TRUE (v.input->addPair (1, 10, 42, true));
    expectDelivered (*v.input, v.collector,
                     {
                         {1, 7, 3, MidiEvent::Plain, 384},
                         {2, 10, 3, MidiEvent::Plain, 384},
                         {1, 10, 50, MidiEvent::Plain, 6400}, // a reversed coarse half stays plain
                         {1, 42, 9, MidiEvent::HiResPair, 9}, // and pairs as 0
                     });

    // A fine controller paired already keeps its pair; both values go back to 0 all the same.
    v.input->clearPairs();
    EXPECT_TRUE (v.input->addPair (1, 10, 42, false));
    expectDelivered (*v.input, v.collector, {{1, 10, 50, MidiEvent::HiResCoarse, 6400}});
    // Refused because 42 already has a coarse partner. The next two are out of range, with channel
    // 0 and controller 200.
    EXPECT_FALSE (v.input->addPair (1, 11, 42, true));
    EXPECT_FALSE (v.input->addPair (0, 1, 2, false));
    EXPECT_FALSE (v.input->addPair (1, 1, 200, false));
    expectDelivered (*v.input, v.collector,
                     {
                         {1, 42, 9, MidiEvent::HiResPair, 6409}, // 42 still completes 10, at 50
                         {1, 11, 4, MidiEvent::Plain, 512},
                     });
}

// No values are compared, since they depend on which table is in force when a message arrives. The
// test shows that deliveries go on through the changes.
TEST (MidiIn, AWholeTableIsSwappedWhileTheDriverDelivers)
{
    VirtualInput v;
    // Declared after the input, so if an assertion leaves the test early, the jthread stops and
    // joins before the input is destroyed.
    std::jthread driver (
        [&] (std::stop_token stop)
        {
            for (int i = 0; !stop.stop_requested(); ++i)
                v.input->handleIncomingMidiMessage (
                    nullptr, juce::MidiMessage::controllerEvent (1, i % 2 == 0 ? 7 : 39, i % 128));
        });

    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return v.collector.count.load() > 0; }));
    auto custom = midi::MidiIn::PairTable::standard();
    custom.clear();
    // The standard pair turned round, 39 coarse and 7 fine, so each swap changes the role of both
    // controllers being sent.
    custom.add (1, 39, 7, false);

    for (int i = 0; i < 200; ++i)
    {
        v.input->setPairs (i % 2 == 0 ? custom : midi::MidiIn::PairTable::standard());
        v.input->addPair (1, 20, 52, false);
        v.input->setHiRes (i % 3 != 0);
    }

    // The count is taken after the last change, so a further event proves that the driver is not
    // stuck.
    const auto during = v.collector.count.load();
    EXPECT_TRUE (
        testing_support::waitUntilWithoutMessageLoop ([&] { return v.collector.count.load() > during; }));
    driver.request_stop();
    driver.join();
}

TEST (MidiIn, StartingOpensTheFirstDeviceOfItsNameOnceAndSendsTheHitsEachTime)
{
    midi_testing::FakeDevices devices;
    const auto first = devices.backend.plugInput ("Deck");
    const auto second = devices.backend.plugInput ("Deck");
    EventCollector collector;
    core::Ref<midi::MidiIn> input (new midi::MidiIn ("Deck", &collector, false));

    // The second start succeeds without opening the device again, yet it sends its three hits once
    // more.
    ASSERT_TRUE (input->start());
    ASSERT_TRUE (input->start());
    EXPECT_TRUE (input->isOpen());
    EXPECT_EQ (devices.backend.getOpenCount (first), 1);
    EXPECT_EQ (devices.backend.getOpenCount (second), 0);

    const std::vector<juce::String> once = {"event|MIDI|Start device|Deck|0|interactive",
                                            "screen|MIDI://Deck||", "page|MIDI|Deck|"};
    auto twice = once;
    // Copied from once, because inserting a vector's own range into itself is not allowed.
    twice.insert (twice.end(), once.begin(), once.end());
    EXPECT_EQ (devices.tracker.getHits(), twice);

    // The device's messages reach the callback with the device as source, until it is stopped.
    devices.backend.send (first, juce::MidiMessage::noteOn (1, 1, (juce::uint8)1));
    // The delivery is waited for before the collector is read.
    ASSERT_TRUE (devices.backend.waitUntilDelivered());
    ASSERT_EQ (collector.get().size(), 1u);
    EXPECT_TRUE (collector.get()[0].fromDevice);

    EXPECT_TRUE (input->stop());
    EXPECT_FALSE (input->isOpen());
    EXPECT_EQ (devices.backend.getOpenInputCount (first), 0);
}

TEST (MidiIn, AFailedStartSendsNothing)
{
    midi_testing::FakeDevices devices;
    EventCollector collector;
    core::Ref<midi::MidiIn> missing (new midi::MidiIn ("Missing", &collector, false));
    EXPECT_FALSE (missing->start());
    EXPECT_FALSE (missing->isOpen());

    core::Ref<midi::MidiIn> virtualInput (new midi::MidiIn ("VST MIDI", &collector, false));
    virtualInput->setVirtual (true);
    // A virtual input has no device to start, so start answers false and sends no hits, while
    // isOpen is true. A null source matches it, but not the ordinary input.
    EXPECT_FALSE (virtualInput->start());
    EXPECT_TRUE (virtualInput->isOpen());
    EXPECT_TRUE (virtualInput->matchesSource (nullptr));
    EXPECT_FALSE (missing->matchesSource (nullptr));
    EXPECT_TRUE (devices.tracker.getHits().empty());
}

// A message such as 0xF8 has no controller number, so it must pass by the pairing and still
// arrive.
TEST (MidiIn, OneByteMessagesArePlainEvents)
{
    VirtualInput v;
    v.input->handleIncomingMidiMessage (nullptr, juce::MidiMessage (0xF8));
    ASSERT_EQ (v.collector.get().size(), 1u);
    EXPECT_EQ (v.collector.get()[0].kind, MidiEvent::Plain);
    EXPECT_EQ (v.collector.get()[0].status, 0xF8);
}

} // namespace
