/*
 * Checks where MIDI feedback goes once it reaches the invoker: to the tablet link, a device or a
 * virtual output of the program, chosen by the text on the output pin and gated by the enabling
 * pin. Rig runs an invoker on a fake backend that records what a device receives, and Virtual
 * records what a virtual output receives. Buffers enter through the invoker's buffer pin; the last
 * test puts a MidiOutMappingSet in front, so that a posted state travels the whole way to the
 * device.
 */
#include "midi/MidiMessageInvoker.h"
#include "midi/MidiOutMappingSet.h"
#include "mididevices/FakeMidiBackend.h"
#include "mididevices/VirtualMidiOut.h"
#include "midi/tests/support/FeedbackBoard.h"

#include "control/StateChangeListener.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <mutex>

namespace midi_message_invoker_test
{

using midi_testing::FeedbackBoard;

// All messages share sample position 0. A juce::MidiBuffer keeps such events in the order they
// were added, so the order of the values can be tested.
juce::MidiBuffer bufferOf (std::initializer_list<int> controllerValues)
{
    juce::MidiBuffer buffer;
    for (const int value : controllerValues)
        buffer.addEvent (juce::MidiMessage::controllerEvent (1, 7, value), 0);
    return buffer;
}

std::vector<int> valuesOf (const std::vector<juce::MidiMessage>& messages)
{
    std::vector<int> values;
    for (const auto& message : messages)
        values.push_back (message.getControllerValue());
    return values;
}

/** A virtual output of the program, registered while it lives. */
struct Virtual : midi::VirtualMidiOut
{
    explicit Virtual (juce::String outputName) : name (std::move (outputName))
    {
        midi::registerVirtualMidiOut (this);
    }
    // From here on the output can no longer be found by name; a test below uses this to make one
    // vanish while the invoker is bound to it.
    ~Virtual() { midi::unregisterVirtualMidiOut (this); }
    juce::String getName() const override { return name; }
    void send (const juce::MidiBuffer& buffer) override
    {
        for (const auto metadata : buffer)
            values.push_back (metadata.getMessage().getControllerValue());
    }
    juce::String name;
    std::vector<int> values;
};

/** An invoker on the fake backend with one output "Deck Out". */
struct Rig
{
    midi::FakeMidiBackend backend;
    juce::String deck = backend.plugOutput ("Deck Out");
    control::ControlCenter centre;
    std::unique_ptr<midi::MidiMessageInvoker> invoker;

    Rig()
    {
        // The backend must be in place before the invoker is made. The destructor undoes both in
        // reverse order, so the invoker never outlives the backend it sends through.
        midi::MidiDeviceLayer::setBackend (&backend);
        invoker = std::make_unique<midi::MidiMessageInvoker> (&centre);
    }

    ~Rig()
    {
        invoker.reset();
        midi::MidiDeviceLayer::setBackend (nullptr);
    }

    // Either pin can also be changed alone later, and the binding follows: a new name moves it,
    // "off" ends it.
    void bind (const juce::String& name, bool enabled = true)
    {
        invoker->getMidiOutputPin()->setValueText (name, true);
        invoker->getEnablingPin()->setValueText (enabled ? "on" : "off", true);
    }

    void send (std::initializer_list<int> values)
    {
        invoker->getMidiBufferPin()->setBuffer (bufferOf (values));
    }

    // Compares the device's whole history in order, not just the newest messages, and polls
    // because delivery need not be finished when send returns.
    bool deviceGot (const std::vector<int>& values)
    {
        return testing_support::waitUntilWithoutMessageLoop (
            [&] { return valuesOf (backend.getSentMessages (deck)) == values; });
    }
};

TEST (MidiMessageInvoker, SendsToTheTabletLinkOnlyForKez)
{
    Rig rig;
    std::vector<int> tablet;
    rig.invoker->setTabletLinkSend (
        [&] (const juce::MidiBuffer& buffer)
        {
            for (const auto metadata : buffer)
                tablet.push_back (metadata.getMessage().getControllerValue());
        });
    rig.bind ("KEZ");
    rig.send ({1, 2});
    EXPECT_EQ (tablet, std::vector<int> ({1, 2}));
    EXPECT_TRUE (rig.invoker->isTabletLinkBound());
    // The link is no output in the sense of hasOutput: it binds no device and starts no refresh
    // timer.
    EXPECT_FALSE (rig.invoker->hasOutput());
    EXPECT_FALSE (rig.invoker->isTimerRunning());
    EXPECT_TRUE (rig.backend.getSentMessages (rig.deck).empty());
}

TEST (MidiMessageInvoker, OpensADeviceRefreshesAfter1000MsThenEvery5000AndClosesWhenSwitchedOff)
{
    Rig rig;
    FeedbackBoard board;
    rig.centre.registerControllable (board);
    rig.centre.setRootControllable (&board);
    // The lock guards the list because the centre may deliver on another thread than the one that
    // checks it.
    struct Heard : control::StateChangeListener
    {
        std::mutex lock;
        std::vector<control::ControlState> states;
        void stateChanged (const control::ControlState& state) override
        {
            const std::lock_guard held (lock);
            states.push_back (state);
        }
        size_t count()
        {
            const std::lock_guard held (lock);
            return states.size();
        }
    } heard;
    rig.centre.addStateChangeListener (&heard);

    rig.bind ("Deck Out");
    EXPECT_TRUE (rig.invoker->hasOutput());
    ASSERT_TRUE (rig.invoker->isTimerRunning());
    EXPECT_EQ (rig.invoker->getTimerInterval(), 1000);
    rig.send ({1, 2, 3});
    EXPECT_TRUE (rig.deviceGot ({1, 2, 3}));

    board.set (FeedbackBoard::light, control::ControlValue (control::ControlValue::logicTag, true));
    rig.invoker->setRefreshAddresses ({FeedbackBoard::address (FeedbackBoard::light)});
    // Called directly, so the test need not wait out the 1000 ms. This first call also lengthens
    // the interval.
    rig.invoker->timerCallback();
    EXPECT_EQ (rig.invoker->getTimerInterval(), 5000);
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return heard.count() >= 1; }));
    {
        const std::lock_guard held (heard.lock);
        ASSERT_EQ (heard.states.size(), 1u);
        EXPECT_EQ (heard.states[0].getFlags(), control::ControlState::refreshFlag);
        EXPECT_EQ (heard.states[0].getAddress(), FeedbackBoard::address (FeedbackBoard::light));
    }

    // Switched off: what was sent leaves, then nothing more goes out.
    rig.send ({4, 5});
    // No wait follows here, unlike after the first send: switching off has to hand over 4 and 5
    // before it returns.
    rig.bind ("Deck Out", false);
    EXPECT_EQ (valuesOf (rig.backend.getSentMessages (rig.deck)), std::vector<int> ({1, 2, 3, 4, 5}));
    EXPECT_FALSE (rig.invoker->hasOutput());
    rig.send ({6});
    rig.centre.removeStateChangeListener (&heard);
    EXPECT_EQ (valuesOf (rig.backend.getSentMessages (rig.deck)), std::vector<int> ({1, 2, 3, 4, 5}));
}

TEST (MidiMessageInvoker, BindsAVirtualOutputUntilItGoesAndPrefersTheDeviceNamedLater)
{
    Rig rig;
    // Held by pointer so that it can be destroyed while the invoker is still bound to it.
    auto vst = std::make_unique<Virtual> ("VST MIDI");
    rig.bind ("VST MIDI");
    EXPECT_TRUE (rig.invoker->hasOutput());
    EXPECT_FALSE (rig.invoker->isTimerRunning()); // a virtual output starts no refresh
    rig.send ({1});
    EXPECT_EQ (vst->values, std::vector<int> ({1}));

    // A new name alone moves the binding, as the enabling pin is still on. The virtual output's
    // list stays at {1}, so the old target gets nothing more.
    rig.invoker->getMidiOutputPin()->setValueText ("Deck Out", true);
    rig.send ({2});
    EXPECT_TRUE (rig.deviceGot ({2}));
    EXPECT_EQ (vst->values, std::vector<int> ({1}));

    rig.invoker->getMidiOutputPin()->setValueText ("VST MIDI", true);
    vst.reset();
    rig.send ({3});
    EXPECT_FALSE (rig.invoker->hasOutput());

    // Switched off, a virtual output's binding goes too.
    Virtual again ("VST MIDI");
    rig.bind ("VST MIDI");
    rig.bind ("VST MIDI", false);
    rig.send ({4});
    EXPECT_TRUE (again.values.empty());
}

TEST (VirtualMidiOut, UnregisteringOneThatIsNotFirstKeepsTheOthers)
{
    Virtual a ("A"), b ("B"), c ("C");
    midi::unregisterVirtualMidiOut (&b);
    EXPECT_TRUE (midi::isVirtualMidiOutRegistered (&a));
    EXPECT_FALSE (midi::isVirtualMidiOutRegistered (&b));
    EXPECT_TRUE (midi::isVirtualMidiOutRegistered (&c));
    EXPECT_EQ (midi::findVirtualMidiOut ("C"), &c);
    EXPECT_TRUE (midi::sendToVirtualMidiOut ("C", bufferOf ({9})));
    EXPECT_FALSE (midi::sendToVirtualMidiOut ("B", bufferOf ({9})));
    EXPECT_EQ (c.values, std::vector<int> ({9}));
    // Registered again so that b's destructor finds it in the registry.
    midi::registerVirtualMidiOut (&b);
}

TEST (MidiFeedback, StatesFromTheStateOutThreadReachTheDeviceInOrder)
{
    Rig rig;
    FeedbackBoard board;
    rig.centre.registerControllable (board);
    rig.centre.setRootControllable (&board);
    torvane_program::AliasRegistry aliases ([] (const control::ControlAddress&)
                                            { return juce::String ("Feedback"); });
    aliases.addAlias ("level", FeedbackBoard::address (FeedbackBoard::level));
    midi::MidiOutMappingSet set (&rig.centre);
    set.getOutputPin()->connect (rig.invoker->getMidiBufferPin());
    set.setMessageInvoker (rig.invoker.get());
    const auto element = juce::parseXML (
        "<output-mappings><mapping><control alias=\"level\" value=\"%\"/>"
        "<midi type=\"CC\" parameter=\"0x7\" channel=\"0x1\" value=\"%\"/></mapping></output-mappings>");
    set.readMappings (*element, aliases);
    // The invoker opens its output before the set is switched on; otherwise the reset sent at
    // startup would have nowhere to go and only three messages would arrive.
    rig.bind ("Deck Out");
    set.getEnablingInputPin()->setValueText ("on", true); // "Startup": the reset, controller 7 at 0

    struct Feed : control::StateChangeListener
    {
        midi::MidiOutMappingSet& set;
        explicit Feed (midi::MidiOutMappingSet& s) : set (s) {}
        void stateChanged (const control::ControlState& state) override
        {
            set.getInputPin()->setState (state);
        }
    } feed (set);
    rig.centre.addStateChangeListener (&feed);
    for (const double x : {0.0, 0.5, 1.0})
        rig.centre.postState (
            control::ControlState (FeedbackBoard::address (FeedbackBoard::level),
                                   control::ControlValue (control::ControlValue::normalTag, x)));
    // Four messages are due: the reset's 0, then 0.0, 0.5 and 1.0 scaled by 127 and cut to whole
    // numbers, so that 0.5 gives 63.5 and is sent as 63. Unlike the wait used above, this one lets
    // the message loop run, which hands on the set's output.
    EXPECT_TRUE (
        testing_support::waitUntil ([&] { return rig.backend.getSentMessages (rig.deck).size() >= 4; }));
    // feed refers to the set and is destroyed before it, so it has to leave the centre first.
    rig.centre.removeStateChangeListener (&feed);
    EXPECT_EQ (valuesOf (rig.backend.getSentMessages (rig.deck)), std::vector<int> ({0, 0, 63, 127}));
    set.getOutputPin()->disconnect (rig.invoker->getMidiBufferPin());
}

} // namespace midi_message_invoker_test
