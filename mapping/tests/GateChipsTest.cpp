/*
 * Checks chips that hold, pass or route values and commands by pushing their pins and comparing
 * what comes out. Command chips feed a sink whose recorder collects commands until take() empties
 * it, so a comparison covers just what arrived since the one before. Value and trigger chips run
 * through a table that sets a list of pushes against the text sent after each, with "-" for
 * nothing sent. The last test wires button edges, a metronome and a gate together and moves time
 * by hand.
 */
#include "mapping/circuit/ActionTriggers.h"
#include "mapping/circuit/CommandSink.h"
#include "mapping/circuit/GateChips.h"
#include "mapping/circuit/Metronom.h"
#include "mapping/circuit/ToTrigger.h"
#include "mapping/tests/support/CircuitProbes.h"
#include "mapping/tests/support/SentLog.h"
#include "mapping/tests/support/SteppedTimer.h"

#include "control/ControlAddress.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using control::ControlAddress;
using control::ControlCommand;
using control::ControlCommandPin;
using mapping_testing::CommandRecorder;
using mapping_testing::expectSentPerPush;
using mapping_testing::maker;
using mapping_testing::Push;
using mapping_testing::sentPerPush;

namespace
{

// The number is the one part of the address that varies, which lets a test tell by it which
// command came out.
ControlCommand commandNumber (int number)
{
    return ControlCommand (ControlAddress (ControlAddress::controlTag, 1, 2, number));
}

// A command chip whose output feeds a sink that records what reaches it.
struct CommandRig
{
    core::Ref<mapping::Chip> chip;
    core::Ref<control::CommandSink> sink{new control::CommandSink()};
    CommandRecorder recorder;

    // The output is named by the caller because the chips differ: "outgoing" on a gate, "output"
    // on a switch. The name must exist on the chip, since the pin found is used without a check.
    CommandRig (mapping::Chip* commandChip, const char* output) : chip (commandChip)
    {
        chip->findOutputPin (output)->connect (sink->findInputPin ("input"));
        recorder.listenTo (*sink);
    }

    // The pin must be a command pin, as the cast is unchecked. The chip has reacted by the time
    // this returns, so a test can call take() straight afterwards.
    void pushCommand (const char* pin, int number)
    {
        static_cast<ControlCommandPin*> (chip->findInputPin (pin))->setCommand (commandNumber (number), true);
    }

    // A failed ASSERT leaves this helper but not the test that called it; the test runs on and is
    // marked as failed.
    void set (const char* pin, const char* text)
    {
        ASSERT_TRUE (chip->findInputPin (pin)->setValueText (text, true));
    }

    // Traverses the pin without giving it a new value, which is how a trigger such as "clone" is
    // fired.
    void push (const char* pin) { chip->findInputPin (pin)->traverse(); }

    // The exchange leaves an empty list behind, so the next call returns later commands only.
    std::vector<ControlCommand> take() { return std::exchange (recorder.commands, {}); }
};

std::vector<ControlCommand> commands (std::initializer_list<int> numbers)
{
    std::vector<ControlCommand> list;
    for (auto number : numbers)
        list.push_back (commandNumber (number));
    return list;
}

} // namespace

TEST (GateChips, AnOpenCommandGatePassesEveryCommandAndCloneResendsTheLast)
{
    CommandRig rig (new mapping::Gate<ControlCommandPin>(), "outgoing");
    // Opened with `false` so that opening sends nothing by itself; the first list then starts with
    // command 1.
    ASSERT_TRUE (rig.chip->findInputPin ("forward")->setValueText ("on", false));

    rig.pushCommand ("incoming", 1);
    rig.pushCommand ("incoming", 2);
    EXPECT_EQ (rig.take(), commands ({1, 2}));
    // A gate remembers one command, not a queue: two clones give 2 and 2, not 1 and 2.
    rig.push ("clone");
    rig.push ("clone");
    EXPECT_EQ (rig.take(), commands ({2, 2}));
}

TEST (GateChips, AClosedCommandGateHoldsAndSendsTheHeldCommandOnCloneOrForward)
{
    CommandRig rig (new mapping::Gate<ControlCommandPin>(), "outgoing");
    // "forward" has not been set, so this also shows that a new gate starts closed.
    rig.pushCommand ("incoming", 1);
    EXPECT_TRUE (rig.take().empty());
    rig.push ("clone");
    EXPECT_EQ (rig.take(), commands ({1}));

    rig.pushCommand ("incoming", 2);
    EXPECT_TRUE (rig.take().empty());
    // Opening with a traversal releases the held command 2 at once, without a clone. Closing sends
    // nothing, and command 3 then meets a closed gate.
    rig.set ("forward", "on");
    EXPECT_EQ (rig.take(), commands ({2}));
    rig.set ("forward", "off");
    rig.pushCommand ("incoming", 3);
    EXPECT_TRUE (rig.take().empty());
}

TEST (GateChips, ForwardNoTraverseOpensTheGateSilently)
{
    CommandRig rig (new mapping::Gate<ControlCommandPin>(), "outgoing");
    rig.pushCommand ("incoming", 1);
    // Command 1 stays unsent although the gate is now open; that it is open shows when command 2
    // passes straight through.
    rig.set ("forwardNoTraverse", "on");
    EXPECT_TRUE (rig.take().empty());
    rig.pushCommand ("incoming", 2);
    EXPECT_EQ (rig.take(), commands ({2}));
}

TEST (GateChips, ValueGatesAndSwitchesRouteTheirValues)
{
    // A row holds a title, a chip maker, the output to watch, the pushes, and the text expected
    // after each push, matched by position. In the first row 5 is held ("-"), clone sends 5,
    // opening sends 5 again, 6 passes directly and closing sends nothing. The double gate sends 0
    // on opening because no value has arrived yet. The switches start set on: in the third row
    // inputOff is ignored until "on" is turned off, and from then on inputOn is.
    expectSentPerPush ({
        {"a closed integer gate holds, then clone sends",
         maker<mapping::Gate<mapping::IntPin>>(),
         "outgoing",
         {{"incoming", "5"}, {"clone", ""}, {"forward", "on"}, {"incoming", "6"}, {"forward", "off"}},
         {"-", "5", "5", "6", "-"}},
        {"a double gate",
         maker<mapping::Gate<mapping::DoublePin>>(),
         "outgoing",
         {{"forward", "on"}, {"incoming", "0.5"}},
         {"0", "0.5"}},
        {"a logic switch set on sends inputOn only, and a change of on sends nothing",
         maker<mapping::Switch<mapping::LogicPin>>(),
         "output",
         {{"inputOff", "on"}, {"inputOn", "on"}, {"on", "off"}, {"inputOff", "on"}, {"inputOn", "off"}},
         {"-", "on", "-", "on", "-"}},
        {"a trigger switch",
         maker<mapping::Switch<mapping::TriggerPin>>(),
         "output",
         {{"inputOn", ""}, {"inputOff", ""}},
         {"fire", "-"}},
        {"an inverted trigger switch set off fires outputOff only",
         maker<mapping::SwitchInv<mapping::TriggerPin>>(),
         "outputOff",
         {{"on", "off"}, {"input", ""}, {"input", ""}},
         {"-", "fire", "fire"}},
        {"an inverted trigger switch set off fires no outputOn",
         maker<mapping::SwitchInv<mapping::TriggerPin>>(),
         "outputOn",
         {{"on", "off"}, {"input", ""}},
         {"-", "-"}},
        {"an inverted logic switch set on",
         maker<mapping::SwitchInv<mapping::LogicPin>>(),
         "outputOn",
         {{"input", "on"}, {"on", "off"}, {"input", "off"}},
         {"on", "-", "-"}},
    });
}

TEST (GateChips, TheSyncedSwitchSendsOnlyOnceBothASelectorAndAnInputArrived)
{
    CommandRig rig (new mapping::SyncedInputsSwitch<ControlCommandPin>(), "output");
    rig.pushCommand ("inputOn", 1);
    rig.pushCommand ("inputOff", 2);
    EXPECT_TRUE (rig.take().empty());
    // Both inputs were held until now. The selector completes the pair and releases the command of
    // the input it picks, command 1 from "inputOn".
    rig.set ("on", "on");
    EXPECT_EQ (rig.take(), commands ({1}));

    // The first send used up both arrivals, so a new selector value alone sends nothing and waits
    // for an input.
    rig.set ("on", "off");
    EXPECT_TRUE (rig.take().empty());
    // An arrival on the input that is not selected completes the pair too. What goes out is the
    // command held for the selected "inputOff", so 2 is sent and not 3.
    rig.pushCommand ("inputOn", 3);
    EXPECT_EQ (rig.take(), commands ({2}));
}

TEST (GateChips, AHeldButtonRepeatsItsCommandAtEveryTickUntilReleased)
{
    // The button's state feeds an edge pair: the press makes a command that passes an open gate and
    // starts a metronome whose ticks clone the command; the release stops the metronome.
    auto button = mapping_testing::makeProbe();
    auto* state = button->output<mapping::LogicPin> ("state");
    core::Ref<mapping::LogicOn> press (new mapping::LogicOn());
    core::Ref<mapping::LogicOff> release (new mapping::LogicOff());
    core::Ref<control::NullaryActionTrigger> action (new control::NullaryActionTrigger());
    core::Ref<mapping::Metronom> metronom (new mapping::Metronom());
    mapping_testing::SteppedTimer timer;
    // With the stepped timer in place the test decides when time passes, and the tick counts below
    // do not depend on the speed of the machine.
    metronom->setTimerSeam (&timer);
    CommandRig gate (new mapping::Gate<ControlCommandPin>(), "outgoing");

    // The set-up calls pass `false` so that no command or tick starts before the chips are wired.
    action->setPrototype (commandNumber (7), false);
    ASSERT_TRUE (gate.chip->findInputPin ("forward")->setValueText ("on", false));
    ASSERT_TRUE (metronom->findInputPin ("Start Time")->setValueText ("500", false));
    ASSERT_TRUE (metronom->findInputPin ("Repeat Time")->setValueText ("50", false));
    ASSERT_TRUE (metronom->findInputPin ("Repeat Acceleration")->setValueText ("0", false));

    // The wires are kept in a list so that the same pairs can be taken apart again at the end.
    const std::pair<mapping::ChipPin*, mapping::ChipPin*> wires[] = {
        {state, press->findInputPin ("input")},
        {state, release->findInputPin ("input")},
        {press->findOutputPin ("output"), action->findInputPin ("input")},
        {press->findOutputPin ("output"), metronom->findInputPin ("Start")},
        {release->findOutputPin ("output"), metronom->findInputPin ("Stop")},
        {action->findOutputPin ("output"), gate.chip->findInputPin ("incoming")},
        {metronom->findOutputPin ("Trigger"), gate.chip->findInputPin ("clone")},
    };
    for (const auto& [from, to] : wires)
        ASSERT_TRUE (from->connect (to));

    // The press itself sends one command through the open gate; the 500 start time has not passed
    // yet, so no clone is added.
    state->setValue (true);
    EXPECT_EQ (gate.take().size(), 1u);
    timer.advanceTo (*metronom, 600.0);
    EXPECT_EQ (gate.take().size(), 3u); // at 500, 550 and 600
    state->setValue (false);
    // If the metronome were still running, this step would bring ticks at 650, 700 and so on up to
    // 2000.
    timer.advanceTo (*metronom, 2000.0);
    EXPECT_TRUE (gate.take().empty());

    for (const auto& [from, to] : wires)
        from->disconnect (to);
}
