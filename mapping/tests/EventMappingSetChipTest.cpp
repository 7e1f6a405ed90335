/*
 * Sends keys into an event mapping set through its input pin and checks what reaches the output
 * pin and the control centre. A key is stored in the pin, the traversal leads to the set's
 * process(), and that dispatches the stored event; where a mapping matches, a command goes to the
 * output pin and is then performed. The tests cover the order of the pins, a set with no mappings,
 * and the order and thread of a performed command. Listeners live on the stack, so a test that
 * adds one removes it before it returns.
 */
#include "mapping/circuit/EventMappingSetChip.h"

#include "mapping/circuit/ControlEventPin.h"

#include "control/KeyboardEvent.h"
#include "control/OutputMappingSet.h"

#include "control/tests/support/GroupedControls.h"
#include "control/tests/support/MappingSetDouble.h"
#include "mapping/tests/support/CircuitProbes.h"

#include <gtest/gtest.h>

#include <thread>

using control::ControlAction;
using control::ControlCommand;
using control_testing::GroupedPads;

namespace
{
// Carries one key combination.
class KeyEventPin : public control::ControlEventPin
{
public:
    using ControlEventPin::ControlEventPin;

    // The key is stored before the traversal because the owning set reads `event` while it
    // processes this pin; the other way round it would dispatch the previous key.
    void send (const juce::KeyPress& key)
    {
        event.setKeyPress (key);
        traverse();
    }

    bool canConnect (const mapping::ChipPin* target) const override
    {
        return asAccepted<KeyEventPin> (target) != nullptr;
    }
    // Goes through send(), so a received key is passed on as if it had been sent here. A source of
    // another pin type is refused and leaves the stored event as it was.
    bool receive (const mapping::ChipPin* source) override
    {
        const auto* other = asAccepted<KeyEventPin> (source);
        if (other == nullptr)
            return false;
        send (other->event.getKeyPress());
        return true;
    }
    bool setValueText (const juce::String&, bool) override { return false; }
    bool getValueText (juce::String&) const override { return false; }
    juce::String getDefaultValueText() const override { return {}; }

    control::KeyboardEvent event;
};

// A keyboard-like set: its event input "input" dispatches each event it receives.
class KeySetChip : public control_testing::MappingSetDouble<mapping::EventMappingSetChip>
{
public:
    explicit KeySetChip (control::ControlCenter* centre)
        : MappingSetDouble (centre), input (new KeyEventPin (this))
    {
        // The inherited output pin is registered by now, so this one comes after it; the first
        // test relies on that order.
        addInputPin ("input", input, {});
    }

    // Dispatches for the key input alone; processing another pin of the set has no effect here.
    void process (mapping::ChipPin* pin) override
    {
        if (pin == input)
            dispatchEvent (input->event);
    }

    KeyEventPin* const input;
};

} // namespace

TEST (EventMappingSetChip, TheOutputPinIsRegisteredFirst)
{
    // A null centre is enough, as this test looks pins up and dispatches nothing.
    core::Ref<KeySetChip> set (new KeySetChip (nullptr));
    EXPECT_EQ (set->findOutputPin ("output"), &set->getOutputPin());
    EXPECT_EQ (set->getPinIndex (&set->getOutputPin()), 1);
    EXPECT_EQ (set->getPinIndex (set->input), 2);
}

TEST (EventMappingSetChip, WithoutMappingsEveryEventIsIgnored)
{
    control_testing::GroupedCentre g;
    core::Ref<KeySetChip> set (new KeySetChip (&g.centre));
    mapping_testing::RecordingListener heard;
    set->getOutputPin().addListener (&heard);

    for (int key : {'a', 'b'})
        set->input->send (juce::KeyPress (key));

    EXPECT_TRUE (heard.heard.empty());
    EXPECT_TRUE (g.pads1.applied.empty());
    for (uint32_t id : {10u, 20u, 21u})
        EXPECT_EQ (set->getMappingCountOfControl (GroupedPads::address (1, id)), 0);

    // Attaching an output set must not create feedback entries either, as there is no mapping to
    // take them from.
    control_testing::OutputSetDouble outputs;
    set->setOutputMappingSet (&outputs);
    EXPECT_TRUE (set->getFeedbackTable().empty());
    set->getOutputPin().removeListener (&heard);
}

// The apply callback copies the output pin's command, but only if the listener has already heard
// something. One recorded entry therefore shows that the output came first; in the reverse order
// the vector would stay empty.
TEST (EventMappingSetChip, ACommandIsOnTheOutputBeforeTheCentrePerformsItOnTheCallingThread)
{
    control_testing::GroupedCentre g;
    core::Ref<KeySetChip> set (new KeySetChip (&g.centre));
    const auto stop = GroupedPads::address (1, 20);
    set->add (control_testing::keyMapping ('s', stop));

    auto probe = mapping_testing::makeProbe();
    auto* connected = probe->input<control::ControlCommandPin> ("command");
    ASSERT_TRUE (set->getOutputPin().connect (connected));

    mapping_testing::RecordingListener heard;
    set->getOutputPin().addListener (&heard);
    std::vector<ControlCommand> onOutputWhenApplied;
    g.pads1.onApply = [&] (const ControlCommand&)
    {
        if (!heard.heard.empty())
            onOutputWhenApplied.push_back (set->getOutputPin().getCommand());
    };

    // The key is sent from a second thread, and join() both waits for it and makes its writes
    // visible, so the checks below need no lock.
    std::thread driver ([&] { set->input->send (juce::KeyPress ('s')); });
    driver.join();

    const ControlCommand expected (stop, ControlAction::trigger);
    EXPECT_EQ (onOutputWhenApplied, (std::vector<ControlCommand>{expected}));
    EXPECT_EQ (connected->getCommand(), expected);
    EXPECT_EQ (probe->processed.size(), 1u);
    ASSERT_EQ (g.pads1.applied.size(), 1u);
    // Unequal ids show that the command was not handed over to the test's own thread.
    EXPECT_NE (g.pads1.applied[0].thread, std::this_thread::get_id());
    EXPECT_TRUE (g.pads1.applied[0].modifiersEmpty);
    EXPECT_EQ (g.pads1.fired, 1);

    set->getOutputPin().disconnect (connected);
    set->getOutputPin().removeListener (&heard);
}
