/*
 * Checks how the action triggers turn a stored prototype, a selected action type and the values on
 * their pins into a ControlCommand. Typically a test stores the prototype without propagation,
 * pushes one pin, and reads what a recorder behind the connected sink has heard. Commands arrive
 * before the pushing call returns, so they are counted straight after it. What is stored silently
 * has to come before the push that should emit, because a command is built from whatever the
 * trigger holds at that moment. The last test swaps recorders on one sink to play the part of
 * learning.
 */
#include "mapping/circuit/ActionTriggers.h"
#include "mapping/circuit/CommandSink.h"
#include "mapping/circuit/CommandSource.h"
#include "mapping/circuit/ValuePin.h"
#include "mapping/tests/support/CircuitProbes.h"

#include "control/ControlAddress.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace control;
using mapping::ChipPin;
using mapping_testing::CommandRecorder;
using mapping_testing::makeProbe;
using mapping_testing::RecordingListener;

namespace
{

const ControlAddress someAddress (ControlAddress::controlTag, 1, 2, 0x21);

// The action in a prototype is only a carrier: a trigger replaces its type and argument but takes
// over the address and the flag, and, except for the nullary trigger, the source. The tests
// therefore give the source a distinct number, such as 7 or 11, to recognise it in the emitted
// command.
ControlCommand prototypeFor (const ControlAddress& address, int32_t source, int32_t flag)
{
    ControlCommand command (address, ControlAction (ControlAction::Types::trigger, ControlValue(), source));
    command.setFlag (flag);
    return command;
}

// A trigger wired to a sink whose handler records every command.
template <typename Trigger> struct Rig
{
    core::Ref<Trigger> trigger{new Trigger()};
    core::Ref<CommandSink> sink{new CommandSink()};
    CommandRecorder recorder;

    Rig()
    {
        trigger->findOutputPin ("output")->connect (sink->findInputPin ("input"));
        // A sink without a handler lets commands pass unheard, so the recorder is attached here,
        // before a test body can push anything.
        recorder.listenTo (*sink);
    }

    // The lookup gives null for an unknown name and the tests dereference the result directly, so
    // the name has to match the registered one exactly, including case and spaces as in "should
    // Pitch Bend".
    ChipPin* in (const char* name) const { return trigger->findInputPin (name); }
};

} // namespace

// Inputs and outputs share one run of indexes that starts at 1: the four common pins take 1 to 4
// and the value pins follow from 5. For the scratch trigger that gives touch 5 and "should Pitch
// Bend" 11. Reordering the registrations in a constructor breaks this test even if the names stay
// the same.
TEST (ActionTrigger, EveryTriggerRegistersItsPinsInOrder)
{
    struct Case
    {
        const char* name;
        // A factory rather than a chip, so that each trigger is created in its own pass of the
        // loop and handed to a Ref at once.
        std::function<mapping::Chip*()> make;
        juce::StringArray valuePins;
        const char* action;
    };

    const Case cases[] = {
        {"nullary", [] { return new NullaryActionTrigger(); }, {}, "Trigger"},
        {"logic", [] { return new LogicActionTrigger(); }, {"logic"}, "SetLogic"},
        {"integer", [] { return new IntegerActionTrigger(); }, {"integer"}, "SetInteger"},
        {"modifier", [] { return new ModifierActionTrigger(); }, {"modifier"}, "SetModifier"},
        {"normal", [] { return new NormalActionTrigger(); }, {"normal"}, "SetNormal"},
        {"polar", [] { return new PolarActionTrigger(); }, {"polar"}, "SetPolar"},
        {"real", [] { return new RealActionTrigger(); }, {"real"}, "SetReal"},
        {"scratch",
         [] { return new ScratchActionTrigger(); },
         {"touch", "move", "usePosition", "speed", "position", "timeStamp", "should Pitch Bend"},
         "SetScratch"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        core::Ref<mapping::Chip> trigger = c.make();

        EXPECT_EQ (trigger->getPinIndex (trigger->findInputPin ("prototype")), 1);
        EXPECT_EQ (trigger->getPinIndex (trigger->findOutputPin ("output")), 2);
        EXPECT_EQ (trigger->getPinIndex (trigger->findInputPin ("input")), 3);
        EXPECT_EQ (trigger->getPinIndex (trigger->findInputPin ("action")), 4);
        for (int i = 0; i < c.valuePins.size(); ++i)
            EXPECT_EQ (trigger->getPinIndex (trigger->findInputPin (c.valuePins[i])), 5 + i)
                << c.valuePins[i];
        // The three are prototype, input and action; output has its index in the same run but sits
        // in the other table. Scratch thus has 3 + 7 = 10 inputs.
        EXPECT_EQ ((int)trigger->getInputPins().size(), 3 + c.valuePins.size());

        juce::String action;
        // No type has been selected yet, so the text read here is the default one that the trigger
        // starts with.
        EXPECT_TRUE (trigger->findInputPin ("action")->getValueText (action));
        EXPECT_EQ (action, c.action);
    }
}

TEST (ActionTrigger, AnIntegerArrivingWithPropagationEmitsOneCommand)
{
    Rig<IntegerActionTrigger> rig;
    // The false stores the prototype without setting off a command. With true this call would emit
    // one of its own, and the count of 1 below would no longer belong to the integer push.
    rig.trigger->setPrototype (prototypeFor (someAddress, 7, 0), false);
    ASSERT_TRUE (rig.in ("action")->setValueText ("AddInteger", false));

    ASSERT_TRUE (rig.in ("integer")->setValueText ("3", true));

    ASSERT_EQ (rig.recorder.commands.size(), 1u);
    const auto& command = rig.recorder.commands[0];
    EXPECT_EQ (command.getAddress(), someAddress);
    EXPECT_EQ (command.getAction().getType(), ControlAction::Types::addInteger);
    EXPECT_TRUE (command.getAction().getArgumentRef().isInteger());
    EXPECT_EQ (command.getAction().getArgumentRef().getInteger(), 3);
    EXPECT_EQ (command.getAction().getSource(), 7);
    EXPECT_EQ (command.getFlag(), 0);
    // The text form joins the address, " .= " and the action with its argument; neither source nor
    // flag shows in it, which is why both are checked separately above.
    EXPECT_EQ (command.toString(), someAddress.toString() + " .= AddInteger(3)");
}

TEST (ActionTrigger, AValueStoredWithoutPropagationWaitsForTheNextInput)
{
    Rig<IntegerActionTrigger> rig;
    rig.trigger->setPrototype (prototypeFor (someAddress, 7, 0), false);
    rig.in ("action")->setValueText ("AddInteger", false);

    // The 3 stays on the pin although nothing is sent. The later push on "input" carries no number
    // itself and picks up the stored one.
    ASSERT_TRUE (rig.in ("integer")->setValueText ("3", false));
    EXPECT_TRUE (rig.recorder.commands.empty());

    ASSERT_TRUE (rig.in ("input")->setValueText ("", true));
    ASSERT_EQ (rig.recorder.commands.size(), 1u);
    EXPECT_EQ (rig.recorder.commands[0].toString(), someAddress.toString() + " .= AddInteger(3)");
}

// Two pushes, two commands, and the integer 5 is stored only once. Selecting the type emits with
// the first address; the new prototype then emits with its own address, source 8 and flag 1, while
// the type and the 5 carry over.
TEST (ActionTrigger, ANewTypeOrPrototypeAloneEmits)
{
    Rig<IntegerActionTrigger> rig;
    rig.trigger->setPrototype (prototypeFor (someAddress, 7, 0), false);
    rig.in ("integer")->setValueText ("5", false);

    rig.trigger->setActionType (ControlAction::Types::addInteger);
    const ControlAddress other (ControlAddress::modifierTag, 4);
    rig.trigger->setPrototype (prototypeFor (other, 8, 1), true);

    ASSERT_EQ (rig.recorder.commands.size(), 2u);
    EXPECT_EQ (rig.recorder.commands[0].toString(), someAddress.toString() + " .= AddInteger(5)");
    EXPECT_EQ (rig.recorder.commands[1].toString(), other.toString() + " .= AddInteger(5)");
    EXPECT_EQ (rig.recorder.commands[1].getAction().getSource(), 8);
    EXPECT_EQ (rig.recorder.commands[1].getFlag(), 1);
}

// Here a value pin stores its value and stays silent even when pushed with propagation, unlike the
// integer trigger's. A gesture needs seven values that arrive one by one, so emitting on each
// would send half-updated gestures; only "input" marks the set as complete.
TEST (ActionTrigger, AScratchTriggerEmitsOnlyOnInputWithAllSevenValues)
{
    Rig<ScratchActionTrigger> rig;
    rig.trigger->setPrototype (prototypeFor (someAddress, 3, 0), false);

    // The pins are filled in a different order from their registration, since the order of arrival
    // must not matter. One entry has to spell out std::pair so that the element type of the list
    // can be deduced; the other braces then follow it.
    for (auto [pin, text] : {std::pair{"speed", "-2.5"},
                             {"position", "0.75"},
                             {"touch", "on"},
                             {"move", "on"},
                             {"usePosition", "on"},
                             {"timeStamp", "12.5"},
                             {"should Pitch Bend", "on"},
                             {"action", "SetScratch"}})
        ASSERT_TRUE (rig.in (pin)->setValueText (text, true)) << pin;
    EXPECT_TRUE (rig.recorder.commands.empty());

    rig.in ("input")->setValueText ("", true);

    ASSERT_EQ (rig.recorder.commands.size(), 1u);
    const auto& action = rig.recorder.commands[0].getAction();
    EXPECT_EQ (action.getType(), ControlAction::Types::setScratch);
    EXPECT_EQ (action.getSource(), 3);
    ASSERT_TRUE (action.getArgumentRef().isScratch());
    const auto& gesture = action.getArgumentRef().getScratch();
    EXPECT_TRUE (gesture.touch);
    EXPECT_TRUE (gesture.move);
    EXPECT_TRUE (gesture.usePosition);
    // 0.75, 12.5 and -2.5 are exact in binary, so comparing the doubles for equality is sound.
    EXPECT_EQ (gesture.position, 0.75);
    EXPECT_EQ (gesture.timeStamp, 12.5);
    EXPECT_TRUE (gesture.shouldPitchBend);
    EXPECT_EQ (gesture.speed, -2.5);
}

TEST (ActionTrigger, ANormalBeyondOneOverAConnectionIsClampedByTheValue)
{
    Rig<NormalActionTrigger> rig;
    auto feeder = makeProbe();
    auto* out = feeder->output<mapping::NormalPin> ("out");
    ASSERT_TRUE (out->connect (rig.in ("normal")));

    // The limit is checked on the argument of the emitted command: 1.5 goes in at the feeder and
    // 1.0 comes out. What the pins in between hold is left open.
    out->setValue (1.5);

    ASSERT_EQ (rig.recorder.commands.size(), 1u);
    const auto& argument = rig.recorder.commands[0].getAction().getArgumentRef();
    ASSERT_TRUE (argument.isNormal());
    EXPECT_EQ (argument.getNormal(), 1.0);
}

// The prototype carries source 9, yet the command has source 0: this trigger keeps the address and
// the flag only. Selecting the type is already enough to emit.
TEST (ActionTrigger, ANullaryTriggerSendsItsTypeWithoutArgumentOrSource)
{
    Rig<NullaryActionTrigger> rig;
    rig.trigger->setPrototype (prototypeFor (someAddress, 9, 0), false);

    rig.trigger->setActionType (ControlAction::Types::reset);

    ASSERT_EQ (rig.recorder.commands.size(), 1u);
    const auto& command = rig.recorder.commands[0];
    EXPECT_EQ (command.getAction().getType(), ControlAction::Types::reset);
    EXPECT_TRUE (command.getAction().getArgumentRef().isNone());
    EXPECT_EQ (command.getAction().getSource(), 0);
    EXPECT_EQ (command.getAddress(), someAddress);
    EXPECT_EQ (command.getFlag(), 0);
}

TEST (ActionTrigger, ATriggerWithoutSelectedTypeSendsNothing)
{
    Rig<LogicActionTrigger> rig;
    // A logic trigger does not take setNormal. It ends up with no type at all instead of keeping
    // its default SetLogic, so the two pushes that follow have nothing to send.
    rig.trigger->setActionType (ControlAction::Types::setNormal);
    rig.in ("logic")->setValueText ("on", true);
    rig.in ("input")->setValueText ("", true);

    EXPECT_EQ (rig.trigger->getActionType(), ControlAction::Types::none);
    EXPECT_TRUE (rig.recorder.commands.empty());

    // Choosing a valid type emits at once, and the argument is true because the "on" pushed
    // earlier was stored although no command could be sent.
    rig.trigger->setActionType (ControlAction::Types::setLogic);
    ASSERT_EQ (rig.recorder.commands.size(), 1u);
    EXPECT_TRUE (rig.recorder.commands[0].getAction().getArgumentRef().getLogic());
}

TEST (ActionTrigger, AnUnconnectedOutputStillTellsItsListeners)
{
    core::Ref<RealActionTrigger> trigger (new RealActionTrigger());
    RecordingListener listener;
    auto* output = trigger->findOutputPin ("output");
    output->addListener (&listener);

    trigger->findInputPin ("real")->setValueText ("-3.5", true);

    EXPECT_EQ (listener.heard, (std::vector<const ChipPin*>{output}));
    // The listener is declared after the trigger and so is destroyed first; it is taken off the
    // pin while both still exist.
    output->removeListener (&listener);
}

TEST (ActionTrigger, ArgumentsTakeThePinValuesAndThePrototypesSource)
{
    struct Case
    {
        const char* name;
        std::function<ActionTrigger*()> make;
        const char* pin;
        const char* text;
        // Compared with the start of the action's text only. Logic spells out its argument, the
        // others give just the name, so the way their numbers are printed is not fixed here.
        const char* action;
    };

    const Case cases[] = {
        {"logic", [] { return new LogicActionTrigger(); }, "logic", "on", "SetLogic(true)"},
        {"modifier", [] { return new ModifierActionTrigger(); }, "modifier", "6", "SetModifier"},
        {"polar", [] { return new PolarActionTrigger(); }, "polar", "-0.5", "SetPolar"},
        {"real", [] { return new RealActionTrigger(); }, "real", "1e+06", "SetReal"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // No type is selected in this test, so the names expected above are also the triggers'
        // defaults.
        core::Ref<ActionTrigger> trigger = c.make();
        core::Ref<CommandSink> sink (new CommandSink());
        trigger->findOutputPin ("output")->connect (sink->findInputPin ("input"));
        CommandRecorder recorder;
        recorder.listenTo (*sink);
        trigger->setPrototype (prototypeFor (someAddress, 11, 0), false);

        trigger->findInputPin (c.pin)->setValueText (c.text, true);

        ASSERT_EQ (recorder.commands.size(), 1u);
        const auto& action = recorder.commands[0].getAction();
        EXPECT_TRUE (action.toString().startsWith (c.action)) << action.toString();
        EXPECT_EQ (action.getSource(), 11);
    }
}

TEST (ActionTrigger, OwnersStorePrototypesBeforeTheirHandlerAndLearnWithARecorderOfTheirOwn)
{
    struct Case
    {
        const char* name;
        std::function<CommandSource*()> makeAction;
        const char* valuePin; // pushed as the event, or null for a plain command source
        const char* event;
    };

    const Case cases[] = {
        {"a MIDI mapping's action-0", [] { return new IntegerActionTrigger(); }, "integer", "2"},
        {"a keyboard mapping's action", [] { return new NullaryActionTrigger(); }, "input", ""},
        {"a plain command source", [] { return new CommandSource(); }, nullptr, ""},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        core::Ref<CommandSource> action = c.makeAction();
        core::Ref<CommandSink> command (new CommandSink());
        ASSERT_TRUE (action->findOutputPin ("output")->connect (command->findInputPin ("input")));

        // The owner stores its command with propagation before a handler exists: nothing is sent.
        const auto mapped = prototypeFor (someAddress, 4, 0);
        action->setPrototype (mapped, true);
        // The sink keeps the command as well, because the plain source has no value pin to push:
        // its event is the sink's own prototype sent through once more.
        command->setPrototype (mapped);

        CommandRecorder owner;
        owner.listenTo (*command);
        const auto push = [&]
        {
            if (c.valuePin != nullptr)
                action->findInputPin (c.valuePin)->setValueText (c.event, true);
            else
                action->setPrototype (command->getPrototype(), true);
        };

        push();
        // Exactly one command also proves that the prototype propagated before the handler existed
        // was not held back and delivered later.
        ASSERT_EQ (owner.commands.size(), 1u);
        EXPECT_EQ (owner.commands[0].getAddress(), someAddress);

        // Learning: a recording handler hears the push, then the owner's handler is back.
        CommandRecorder learner;
        // A sink has a single handler, so listening with the learner displaces the owner. The
        // counts show it: the second push gives the learner 1 and leaves the owner at 1, and the
        // third takes the owner to 2.
        learner.listenTo (*command);
        push();
        owner.listenTo (*command);

        EXPECT_EQ (learner.commands.size(), 1u);
        EXPECT_EQ (owner.commands.size(), 1u);

        push();
        EXPECT_EQ (owner.commands.size(), 2u);
        // Both recorders are destroyed before the sink, which was declared earlier, so the sink
        // lets go of its handler first.
        command->clearCommandHandler();
    }
}
