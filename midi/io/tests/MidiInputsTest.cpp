/*
 * Checks how named MIDI inputs hand messages to their callbacks and how virtual outputs are looked
 * up. The tests feed messages straight into an input with a null source, so no device is needed,
 * and RoutedEvents records the status bytes that arrive. NamedOut ties its registration to its own
 * lifetime. The fixture deletes the MidiInputs instance after each test, so names and callbacks
 * don't carry over.
 */
#include "midi/io/MidiInputs.h"
#include "midi/io/VirtualMidiOut.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

class RoutedEvents : public midi::MidiInCallback
{
public:
    explicit RoutedEvents (bool takeSystem = false) : wantsSystem (takeSystem) {}

    void handleMidiEvent (juce::MidiInput* source, const juce::MidiMessage& message) override
    {
        EXPECT_EQ (source, nullptr);
        statuses.push_back (message.getRawData()[0]);
    }

    bool ignoresSystemMessages() const override { return !wantsSystem; }

    const bool wantsSystem;
    std::vector<int> statuses;
};

class NamedOut : public midi::VirtualMidiOut
{
public:
    explicit NamedOut (juce::String outName) : name (std::move (outName))
    {
        // The name is already set here, so a lookup can compare it as soon as the pointer is
        // registered.
        midi::registerVirtualMidiOut (this);
    }
    ~NamedOut() { midi::unregisterVirtualMidiOut (this); }

    juce::String getName() const override { return name; }
    void send (const juce::MidiBuffer&) override {}

    const juce::String name;
};

class MidiInputsTest : public ::testing::Test
{
protected:
    void TearDown() override { midi::MidiInputs::deleteInstance(); }
};

TEST_F (MidiInputsTest, AFixedNameIsRegisteredAtThePollAndOnlyAVirtualInputTakesSourcelessMessages)
{
    auto& inputs = midi::MidiInputs::getInstance();
    inputs.addFixedInput ("VST MIDI");
    // Adding the name alone creates no input; it appears once startPolling has run.
    EXPECT_EQ (inputs.getInput ("VST MIDI"), nullptr);

    inputs.startPolling (false);
    const auto input = inputs.getInput ("VST MIDI");
    ASSERT_NE (input, nullptr);
    EXPECT_EQ (inputs.getInput (""), nullptr);
    EXPECT_EQ (inputs.getInput ("vst midi"), nullptr);
    EXPECT_EQ (inputs.getInputNames(), juce::StringArray ("VST MIDI"));

    RoutedEvents plain, system (true);
    EXPECT_TRUE (inputs.addCallback ("VST MIDI", &plain));
    EXPECT_TRUE (inputs.addCallback ("VST MIDI", &system));
    // A repeated add still returns true but must not deliver twice: the counts below expect each
    // message once.
    EXPECT_TRUE (inputs.addCallback ("VST MIDI", &plain));
    EXPECT_FALSE (inputs.addCallback ("Missing", &plain));

    // Not virtual yet: the message of no device is dropped.
    input->handleIncomingMidiMessage (nullptr, juce::MidiMessage::noteOn (1, 60, (juce::uint8)90));
    EXPECT_TRUE (plain.statuses.empty());

    input->setVirtual (true);
    // A virtual input has no device to start, so start() returns false although the input counts
    // as open.
    EXPECT_FALSE (input->start());
    EXPECT_TRUE (input->isOpen());
    EXPECT_TRUE (input->matchesSource (nullptr));

    input->handleIncomingMidiMessage (nullptr, juce::MidiMessage::noteOn (1, 60, (juce::uint8)90));
    input->handleIncomingMidiMessage (nullptr, juce::MidiMessage::midiClock());
    input->handleIncomingMidiMessage (nullptr, juce::MidiMessage (0xFE));
    input->handleIncomingMidiMessage (nullptr, juce::MidiMessage::controllerEvent (3, 7, 1));

    // Controller channel 3 gives 0xB0 + 2 = 0xB2. The clock, 0xF8, reaches only the callback that
    // wants system messages, while 0xFE reaches neither.
    EXPECT_EQ (plain.statuses, (std::vector<int>{0x90, 0xB2}));
    EXPECT_EQ (system.statuses, (std::vector<int>{0x90, 0xF8, 0xB2}));

    inputs.removeCallback ("VST MIDI", &plain);
    input->handleIncomingMidiMessage (nullptr, juce::MidiMessage::noteOff (1, 60));
    // One removal undoes both adds of plain, so the note-off raises only system's count, from 3 to
    // 4.
    EXPECT_EQ (plain.statuses.size(), 2u);
    EXPECT_EQ (system.statuses.size(), 4u);
    inputs.removeCallback ("VST MIDI", &system);
}

TEST_F (MidiInputsTest, VirtualOutputsAreFoundByExactNameWhileTheyLive)
{
    NamedOut a ("Port"), b ("Other"), c ("Port");
    EXPECT_EQ (midi::findVirtualMidiOut ("Port"), &a);

    // Repeated or null calls must change nothing. Had this second registration of a been stored,
    // the single unregister further down would still leave a in front of c.
    midi::registerVirtualMidiOut (&a);
    midi::unregisterVirtualMidiOut (&b);
    midi::unregisterVirtualMidiOut (&b);
    midi::registerVirtualMidiOut (nullptr);
    EXPECT_EQ (midi::findVirtualMidiOut ("Other"), nullptr);
    EXPECT_TRUE (midi::isVirtualMidiOutRegistered (&c));

    midi::unregisterVirtualMidiOut (&a);
    EXPECT_EQ (midi::findVirtualMidiOut ("Port"), &c);
    EXPECT_EQ (midi::findVirtualMidiOut ("port"), nullptr);
}

} // namespace
