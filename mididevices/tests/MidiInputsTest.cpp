/*
 * Exercises the MIDI input registry, the list of virtual outputs, base names and the device layer,
 * without real hardware. The first tests feed messages straight into a registered input with no
 * source device; the registry tests plug fake devices into a backend, poll, and watch what is
 * published, opened and delivered. A poll is what turns plugged devices and fixed names into
 * inputs, so the tests poll before they look an input up. The registry and the device layer are
 * shared by the whole process, so fixtures and scoped helpers have to take down what a test set up
 * before the next one runs.
 */
#include "mididevices/MidiInputs.h"
#include "mididevices/VirtualMidiOut.h"
#include "mididevices/tests/support/MidiTestDoubles.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Expects every event to come without a source device, as the tests hand messages in with a null
// source. The status byte is kept whole, channel included: a controller on channel 3 is stored as
// 0xB0 + 2 = 0xB2.
class RoutedEvents : public midi::MidiInCallback
{
public:
    explicit RoutedEvents (bool takeSystem = false) : wantsSystem (takeSystem) {}

    void handleMidiEvent (midi::MidiInputDevice* source, const midi::MidiEvent& event) override
    {
        const auto& message = event.getMessage();
        EXPECT_EQ (source, nullptr);
        statuses.push_back (message.getRawData()[0]);
    }

    bool ignoresSystemMessages() const override { return !wantsSystem; }

    const bool wantsSystem;
    std::vector<int> statuses;
};

// Registers itself for its own lifetime, so leaving the scope takes the name out again. The
// registry of outputs works with the plain pointer, which is why the destructor must unregister.
class NamedOut : public midi::VirtualMidiOut
{
public:
    explicit NamedOut (juce::String outName) : name (std::move (outName))
    {
        midi::registerVirtualMidiOut (this);
    }
    ~NamedOut() { midi::unregisterVirtualMidiOut (this); }

    juce::String getName() const override { return name; }
    void send (const juce::MidiBuffer&) override {}

    const juce::String name;
};

// Deletes the shared registry after each of these tests, so names and callbacks of one test cannot
// show up in the next.
class MidiInputsTest : public ::testing::Test
{
protected:
    void TearDown() override { midi::MidiInputs::deleteInstance(); }
};

TEST_F (MidiInputsTest, AFixedNameIsRegisteredAtThePollAndOnlyAVirtualInputTakesSourcelessMessages)
{
    auto& inputs = midi::MidiInputs::getInstance();
    inputs.addFixedInput ("VST MIDI");
    // Adding a fixed name only notes it; there is no input to find until a poll has run.
    EXPECT_EQ (inputs.getInput ("VST MIDI"), nullptr);

    // With false the poll leaves the devices unscanned and registers just the fixed name.
    inputs.startPolling (false);
    const auto input = inputs.getInput ("VST MIDI");
    ASSERT_NE (input, nullptr);
    // The lookup takes the exact name: an empty name or another letter case finds nothing.
    EXPECT_EQ (inputs.getInput (""), nullptr);
    EXPECT_EQ (inputs.getInput ("vst midi"), nullptr);
    EXPECT_EQ (inputs.getInputNames(), juce::StringArray ("VST MIDI"));

    RoutedEvents plain, system (true);
    EXPECT_TRUE (inputs.addCallback ("VST MIDI", &plain));
    EXPECT_TRUE (inputs.addCallback ("VST MIDI", &system));
    // Adding a callback again succeeds but does not enter it twice; otherwise the statuses of
    // plain further down would hold each message double.
    EXPECT_TRUE (inputs.addCallback ("VST MIDI", &plain));
    EXPECT_FALSE (inputs.addCallback ("Missing", &plain));

    // Not virtual yet: the message of no device is dropped.
    input->handleIncomingMidiMessage (nullptr, juce::MidiMessage::noteOn (1, 60, (juce::uint8)90));
    EXPECT_TRUE (plain.statuses.empty());

    input->setVirtual (true);
    // A virtual input has no device to start, so start() answers false although the input counts
    // as open and now accepts a null source.
    EXPECT_FALSE (input->start());
    EXPECT_TRUE (input->isOpen());
    EXPECT_TRUE (input->matchesSource (nullptr));

    input->handleIncomingMidiMessage (nullptr, juce::MidiMessage::noteOn (1, 60, (juce::uint8)90));
    input->handleIncomingMidiMessage (nullptr, juce::MidiMessage::midiClock());
    input->handleIncomingMidiMessage (nullptr, juce::MidiMessage (0xFE));
    input->handleIncomingMidiMessage (nullptr, juce::MidiMessage::controllerEvent (3, 7, 1));

    // The note and the controller reach both callbacks. The clock, 0xF8, reaches only the one that
    // takes system messages, and 0xFE reaches neither.
    EXPECT_EQ (plain.statuses, (std::vector<int>{0x90, 0xB2}));
    EXPECT_EQ (system.statuses, (std::vector<int>{0x90, 0xF8, 0xB2}));

    inputs.removeCallback ("VST MIDI", &plain);
    input->handleIncomingMidiMessage (nullptr, juce::MidiMessage::noteOff (1, 60));
    // After the removal plain stays at its 2 events, while system goes from 3 to 4 with the note
    // off.
    EXPECT_EQ (plain.statuses.size(), 2u);
    EXPECT_EQ (system.statuses.size(), 4u);
    // The callbacks are locals of the test body and are gone before TearDown() deletes the
    // registry, so they are taken out here.
    inputs.removeCallback ("VST MIDI", &system);
}

TEST_F (MidiInputsTest, VirtualOutputsAreFoundByExactNameWhileTheyLive)
{
    NamedOut a ("Port"), b ("Other"), c ("Port");
    // Two outputs share the name, and the one registered first is found.
    EXPECT_EQ (midi::findVirtualMidiOut ("Port"), &a);

    // Registering an output a second time adds no second entry: the single unregister of a further
    // down is enough to bring c forward.
    midi::registerVirtualMidiOut (&a);
    midi::unregisterVirtualMidiOut (&b);
    // Unregistering twice and registering null change nothing. The destructors rely on the former,
    // since a and b are unregistered once more when the scope ends.
    midi::unregisterVirtualMidiOut (&b);
    midi::registerVirtualMidiOut (nullptr);
    EXPECT_EQ (midi::findVirtualMidiOut ("Other"), nullptr);
    EXPECT_TRUE (midi::isVirtualMidiOutRegistered (&c));

    midi::unregisterVirtualMidiOut (&a);
    EXPECT_EQ (midi::findVirtualMidiOut ("Port"), &c);
    EXPECT_EQ (midi::findVirtualMidiOut ("port"), nullptr);
}

} // namespace

namespace
{

using midi_testing::EventCollector;
using midi_testing::FakeDevices;

// Counts the publications and keeps the names of the latest, so a test can tell "published again"
// from "published the same".
class Publications : public midi::MidiInputs::Listener
{
public:
    void midiInputsChanged (const juce::StringArray& names) override
    {
        last = names;
        ++count;
    }

    juce::StringArray last;
    int count = 0;
};

// Ties a listener to the registry on top of the fake devices. The order of the members matters:
// devices comes first, so the fake backend is in place before the constructor first asks for the
// registry, and it goes last, so the registry is deleted after the listener has been removed.
struct Registry
{
    FakeDevices devices;
    Publications publications;

    Registry() { inputs().addListener (&publications); }
    ~Registry() { inputs().removeListener (&publications); }

    static midi::MidiInputs& inputs() { return midi::MidiInputs::getInstance(); }

    // Polls at once and delivers the publication it may have posted.
    void poll (bool scanDevices = true)
    {
        inputs().startPolling (scanDevices);
        // The listener is called through the message queue, so without draining it the counts
        // would still be those from before the poll.
        testing_support::drainMessages();
    }
};

TEST (MidiInputsRegistry, PublishesOncePerPollThatChangesTheInputs)
{
    Registry r;
    const auto a = r.devices.backend.plugInput ("A");
    const auto b = r.devices.backend.plugInput ("B");
    r.devices.backend.plugInput ("C");
    // Two devices of the same name end up as one entry in the published list.
    r.devices.backend.plugInput ("C");
    r.poll();
    EXPECT_EQ (r.publications.count, 1);
    EXPECT_EQ (r.publications.last, juce::StringArray ({"A", "B", "C"}));

    // Nothing was plugged or unplugged since the last poll, so the count stays at 1.
    r.poll();
    EXPECT_EQ (r.publications.count, 1);

    // Two devices vanish between polls, yet the count rises by one, from 1 to 2: changes are
    // gathered per poll.
    r.devices.backend.unplug (a);
    r.devices.backend.unplug (b);
    r.poll();
    EXPECT_EQ (r.publications.count, 2);
    EXPECT_EQ (r.publications.last, juce::StringArray ("C"));
    EXPECT_EQ (r.inputs().getInput ("A"), nullptr);
}

TEST (MidiInputsRegistry, ADeviceBackAfterItVanishedIsANewInputWithoutCallbacks)
{
    Registry r;
    const auto a = r.devices.backend.plugInput ("A");
    r.devices.backend.plugInput ("B");
    r.poll();

    EventCollector collector;
    ASSERT_TRUE (r.inputs().addCallback ("A", &collector));
    const auto old = r.inputs().getInput ("A");

    r.devices.backend.unplug (a);
    r.poll();
    const auto again = r.devices.backend.plugInput ("A");
    r.poll();
    // The returning device is placed after B, at the end, and does not get its former place back.
    EXPECT_EQ (r.publications.last, juce::StringArray ({"B", "A"}));

    const auto fresh = r.inputs().getInput ("A");
    ASSERT_NE (fresh, nullptr);
    EXPECT_NE (fresh, old);
    EXPECT_FALSE (fresh->isOpen());
    // The fresh input is opened by hand, so that the silence checked below comes from the missing
    // callback and not from a closed device.
    EXPECT_TRUE (r.inputs().enableInput ("A", false));

    r.devices.backend.send (again, juce::MidiMessage::noteOn (1, 1, (juce::uint8)1));
    // Waiting comes before the check; an empty collector would otherwise prove only that the
    // message was still on its way.
    ASSERT_TRUE (r.devices.backend.waitUntilDelivered());
    EXPECT_TRUE (collector.get().empty());
}

TEST (MidiInputsRegistry, CallbacksStartTheInputOnceAndOutliveDisabling)
{
    Registry r;
    const auto deck = r.devices.backend.plugInput ("Deck");
    r.poll();

    EventCollector first, clock (true);
    ASSERT_TRUE (r.inputs().addCallback ("Deck", &first));
    ASSERT_TRUE (r.inputs().addCallback ("Deck", &first));
    // The second add finds the input already started, so the device is opened once and the hits
    // stay at three. AFailedOpenStillRegistersTheCallback shows that an open that fails records
    // none.
    EXPECT_EQ (r.devices.backend.getOpenCount (deck), 1);
    EXPECT_EQ (r.devices.tracker.getHits().size(), 3u);
    ASSERT_TRUE (r.inputs().addCallback ("Deck", &clock));

    // The assertion inside returns from the lambda only; after a failed wait the test body goes
    // on.
    auto sendAll = [&] (std::initializer_list<juce::MidiMessage> messages)
    {
        for (const auto& m : messages)
            r.devices.backend.send (deck, m);

        ASSERT_TRUE (r.devices.backend.waitUntilDelivered());
    };

    sendAll ({juce::MidiMessage::noteOn (1, 60, (juce::uint8)1), juce::MidiMessage (0xFE),
              juce::MidiMessage::midiClock()});
    EXPECT_EQ (first.statuses(), (std::vector<int>{0x90}));
    // Taking system messages brings the clock through but not 0xFE, which stops before both
    // callbacks.
    EXPECT_EQ (clock.statuses(), (std::vector<int>{0x90, 0xF8}));

    // Disabling closes the device and keeps the callbacks. The note sent meanwhile is lost, and
    // after enabling the next one arrives without a new addCallback(): first goes from 1 to 2,
    // clock from 2 to 3.
    EXPECT_TRUE (r.inputs().disableInput ("Deck"));
    EXPECT_EQ (r.devices.backend.getOpenInputCount (deck), 0);
    sendAll ({juce::MidiMessage::noteOn (1, 61, (juce::uint8)1)});
    EXPECT_EQ (first.statuses().size(), 1u);

    EXPECT_TRUE (r.inputs().enableInput ("Deck", true));
    EXPECT_TRUE (r.inputs().getInput ("Deck")->isHiRes());
    sendAll ({juce::MidiMessage::noteOn (1, 62, (juce::uint8)1)});
    EXPECT_EQ (first.statuses().size(), 2u);
    EXPECT_EQ (clock.statuses().size(), 3u);

    r.inputs().removeCallback ("Deck", &first);
    // The device stays open as long as one callback is left; removing the last one closes it.
    EXPECT_EQ (r.devices.backend.getOpenInputCount (deck), 1);
    r.inputs().removeCallback ("Deck", &clock);
    EXPECT_EQ (r.devices.backend.getOpenInputCount (deck), 0);

    // An unknown name is answered with false, and removing a callback from it does nothing.
    EXPECT_FALSE (r.inputs().enableInput ("Missing", true));
    EXPECT_FALSE (r.inputs().disableInput ("Missing"));
    r.inputs().removeCallback ("Missing", &first);
}

TEST (MidiInputsRegistry, AFailedOpenStillRegistersTheCallback)
{
    Registry r;
    const auto deck = r.devices.backend.plugInput ("Deck");
    r.poll();
    // Unplugged after the poll, the device is still listed by the registry but can no longer be
    // opened, which makes the open fail on purpose.
    r.devices.backend.unplug (deck);

    EventCollector collector;
    // The result tells that the name was found and the callback entered, not that the device runs;
    // isOpen() has to be asked for that.
    EXPECT_TRUE (r.inputs().addCallback ("Deck", &collector));
    EXPECT_FALSE (r.inputs().getInput ("Deck")->isOpen());
    EXPECT_FALSE (r.inputs().enableInput ("Deck", false));
    EXPECT_TRUE (r.devices.tracker.getHits().empty());
}

TEST (MidiInputsRegistry, ThePlugInRegistersOnlyItsFixedInputUntilDevicesAreScanned)
{
    Registry r;
    r.devices.backend.plugInput ("Deck");
    const auto second = r.devices.backend.plugInput ("VST MIDI (2)");
    r.inputs().addFixedInput ("VST MIDI");
    r.poll (false);
    EXPECT_EQ (r.inputs().getInputNames(), juce::StringArray ("VST MIDI"));

    r.poll (true);
    // The fixed input keeps its place at the front, and the scanned devices follow in the order
    // they were plugged.
    EXPECT_EQ (r.inputs().getInputNames(), juce::StringArray ({"VST MIDI", "Deck", "VST MIDI (2)"}));

    r.devices.backend.unplug (second);
    r.poll (true);
    // The name stays listed though its device is gone, unlike A and B in the first registry test.
    // Its base name, as getBaseName() cuts it, equals the fixed name "VST MIDI".
    EXPECT_EQ (r.inputs().getInputNames(), juce::StringArray ({"VST MIDI", "Deck", "VST MIDI (2)"}));
}

TEST (MidiInputsRegistry, PartialSysexStopsAtTheRouting)
{
    // Takes system messages, so a count of zero cannot be put down to that filter. The counter is
    // atomic because delivery may come from another thread than the test's.
    class SysexCollector : public EventCollector
    {
    public:
        SysexCollector() : EventCollector (true) {}
        void handlePartialSysexMessage (midi::MidiInputDevice*, const juce::uint8*, int, double) override
        {
            ++partial;
        }
        std::atomic<int> partial{0};
    };

    Registry r;
    const auto deck = r.devices.backend.plugInput ("Deck");
    r.poll();
    SysexCollector collector;
    ASSERT_TRUE (r.inputs().addCallback ("Deck", &collector));
    // The bytes open a sysex with 0xF0 but have no closing 0xF7, so the message is unfinished.
    r.devices.backend.sendPartialSysex (deck, {0xF0, 0x7E, 0x01});
    ASSERT_TRUE (r.devices.backend.waitUntilDelivered());
    EXPECT_EQ (collector.partial.load(), 0);
    r.inputs().removeCallback ("Deck", &collector);
}

TEST (MidiInputsRegistry, CallbacksComeAndGoWhileTheDriverDeliversWithoutWaitingOnEachOther)
{
    Registry r;
    const auto busy = r.devices.backend.plugInput ("Busy");
    const auto quiet = r.devices.backend.plugInput ("Quiet");
    r.poll();

    EventCollector busyEvents, quietEvents;
    ASSERT_TRUE (r.inputs().addCallback ("Busy", &busyEvents));

    // Every open and close of the devices finds the driver holding its lock in the middle of a delivery
    // that needs the routing.
    r.devices.backend.setBeforeLock (
        [&]
        {
            r.devices.backend.sendAndWaitUntilDriverHoldsLock (
                busy, juce::MidiMessage::noteOn (1, 1, (juce::uint8)1));
        });

    // Adding opens Quiet and removing closes it, and the hook sends one note to Busy each time,
    // which gives the 2 events counted below.
    ASSERT_TRUE (r.inputs().addCallback ("Quiet", &quietEvents));
    EXPECT_EQ (r.devices.backend.getOpenInputCount (quiet), 1);
    r.inputs().removeCallback ("Quiet", &quietEvents);
    EXPECT_EQ (r.devices.backend.getOpenInputCount (quiet), 0);
    // The hook is cleared before the last removal, so that closing Busy does not set off another
    // delivery.
    r.devices.backend.setBeforeLock ({});

    ASSERT_TRUE (r.devices.backend.waitUntilDelivered());
    // No stalls means that neither side had to wait for the other's lock while devices opened and
    // closed.
    EXPECT_EQ (r.devices.backend.getLockStalls(), 0);
    EXPECT_EQ (busyEvents.get().size(), 2u);
    r.inputs().removeCallback ("Busy", &busyEvents);
}

TEST (MidiInputsRegistry, BaseNamesDropAPlainNumberInParentheses)
{
    // A plain number in parentheses cuts the name, along with what follows it and the space before
    // it. "Device (A) (2)" loses "(A)" as well, while "Device (A)" alone stays whole. A leading
    // zero, as in "(02)", or a missing closing parenthesis leaves the name as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"Device (2)", "Device"},     {"Device(3)", "Device"},        {"Device (2) Port", "Device"},
        {"Device (A) (2)", "Device"}, {"Device (02)", "Device (02)"}, {"Device (A)", "Device (A)"},
        {"Device", "Device"},         {"Device (2", "Device (2"},     {"", ""},
    };

    for (const auto& [name, base] : cases)
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (midi::MidiInputs::getBaseName (name), base);
    }
}

TEST (MidiDeviceLayer, TheSystemBackendListsNothingWithoutASequencer)
{
    // With a sequencer present the system could list real ports, and the empty lists expected
    // below would depend on the machine.
    if (juce::File ("/dev/snd/seq").exists())
        GTEST_SKIP() << "this machine has a MIDI sequencer";

    auto& system = midi::MidiDeviceLayer::getSystemBackend();
    EXPECT_TRUE (system.getInputs().empty());
    EXPECT_TRUE (system.getOutputs().empty());
    EXPECT_TRUE (midi::MidiDeviceLayer::getInputs().empty());
    EXPECT_EQ (midi::MidiDeviceLayer::openInput ("anything", nullptr), nullptr);
}

TEST (MidiDeviceLayer, TheFakeBackendOpensOutputsByIdentifier)
{
    FakeDevices devices;
    const auto out = devices.backend.plugOutput ("Lights");
    EXPECT_EQ (midi::MidiDeviceLayer::getOutputs(), (std::vector<midi::MidiDeviceInfo>{{"Lights", out}}));
    EXPECT_TRUE (midi::MidiDeviceLayer::getInputs().empty());
    // An identifier is good for its own direction only: that of an output opens no input.
    EXPECT_EQ (midi::MidiDeviceLayer::openInput (out, nullptr), nullptr);

    auto opened = midi::MidiDeviceLayer::openOutput (out);
    ASSERT_NE (opened, nullptr);
    opened->sendMessageNow (juce::MidiMessage::noteOn (1, 5, (juce::uint8)9));
    ASSERT_EQ (devices.backend.getSentMessages (out).size(), 1u);
    EXPECT_EQ (midi::MidiDeviceLayer::openOutput ("gone"), nullptr);
}

// A plug-in takes its MIDI from the host: until its Midi page's device selector polls with a scan, no
// device is listed or opened, whatever else asks.
TEST (MidiDeviceLayer, TurnedOffItListsAndOpensNothingUntilAPollScans)
{
    FakeDevices devices;
    const auto in = devices.backend.plugInput ("Pads");
    const auto out = devices.backend.plugOutput ("Lights");
    // Both devices are plugged in before the switch is turned off, so the empty lists come from
    // the switch and not from a lack of devices.
    midi::MidiDeviceLayer::setDevicesEnabled (false);

    EXPECT_TRUE (midi::MidiDeviceLayer::getInputs().empty());
    EXPECT_TRUE (midi::MidiDeviceLayer::getOutputs().empty());
    EXPECT_EQ (midi::MidiDeviceLayer::openOutput (out), nullptr);
    // A poll without a scan leaves the devices turned off.
    midi::MidiInputs::getInstance().startPolling (false);
    EXPECT_FALSE (midi::MidiDeviceLayer::areDevicesEnabled());

    // The scan turns on the whole layer, outputs included, and not just the inputs it looks for.
    midi::MidiInputs::getInstance().startPolling (true);
    EXPECT_TRUE (midi::MidiDeviceLayer::areDevicesEnabled());
    EXPECT_EQ (midi::MidiDeviceLayer::getInputs(), (std::vector<midi::MidiDeviceInfo>{{"Pads", in}}));
    EXPECT_NE (midi::MidiDeviceLayer::openOutput (out), nullptr);
    midi::MidiInputs::deleteInstance();
}

} // namespace
