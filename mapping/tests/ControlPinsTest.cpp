/*
 * Checks how typed control pins store, refuse and pass on values, and how the sink and source
 * chips hand commands over through them. Probe chips note the pins whose values made them process,
 * so an empty list means that a value was stored without traversing. The tests connect an output
 * to an input, set the output and look at what arrived behind the connection. Command pins take
 * traversal as a flag on each set, whereas state pins traverse on every set, even with an
 * unchanged value.
 */
#include "mapping/circuit/CommandSink.h"
#include "mapping/circuit/CommandSource.h"
#include "mapping/circuit/ControlActionKindPin.h"
#include "mapping/circuit/ControlCommandPin.h"
#include "mapping/circuit/ControlStatePin.h"
#include "mapping/circuit/EnumPin.h"
#include "mapping/tests/support/CircuitProbes.h"

#include "control/ControlAddress.h"

#include <gtest/gtest.h>

using namespace control;
using mapping::ChipPin;
using mapping_testing::CommandRecorder;
using mapping_testing::makeProbe;
using mapping_testing::RecordingListener;

namespace
{

// The source id and the flag vary while address and action stay the same, so a test can tell one
// command from the next by these two fields.
ControlCommand someCommand (int32_t source = 7, int32_t flag = 0)
{
    ControlCommand command (
        ControlAddress (ControlAddress::controlTag, 1, 2, 0x21),
        ControlAction (ControlAction::Types::setNormal, ControlValue (ControlValue::normalTag, 0.5), source));
    command.setFlag (flag);
    return command;
}

// Equal in every field, the source id and the flag included.
void expectSameCommand (const ControlCommand& actual, const ControlCommand& expected)
{
    // Source and flag get checks of their own, so the result does not hang on whether the equality
    // operator compares them.
    EXPECT_EQ (actual, expected);
    EXPECT_EQ (actual.getAction().getSource(), expected.getAction().getSource());
    EXPECT_EQ (actual.getFlag(), expected.getFlag());
    EXPECT_EQ (actual.toString(), expected.toString());
}

using MakeKindPin = ControlActionKindPin* (*)(mapping::Chip*);

// A constructor has no address to put in a table. This wrapper gives the different pin classes one
// common function pointer type, so that a case can name its class.
template <typename Pin> ControlActionKindPin* makeKind (mapping::Chip* chip)
{
    return new Pin (chip);
}

} // namespace

TEST (ControlPins, KindPinsListTheTypesOfTheirArgumentKindWithTheFirstSelected)
{
    struct Case
    {
        const char* name;
        MakeKindPin make;
        juce::StringArray items;
    };

    // The order within each list matters as well as its content, because the first name is the
    // default selection.
    const Case cases[] = {
        {"nullary", makeKind<NullaryActionKindPin>, {"Trigger", "Reset", "Min", "Max", "ToggleLogic"}},
        {"logic", makeKind<LogicActionKindPin>, {"SetLogic"}},
        {"integer", makeKind<IntegerActionKindPin>, {"SetInteger", "AddInteger"}},
        {"normal",
         makeKind<NormalActionKindPin>,
         {"SetNormal", "AddNormal", "SubNormal", "SetNormalTakeOver"}},
        {"polar", makeKind<PolarActionKindPin>, {"SetPolar", "AddPolar"}},
        {"real", makeKind<RealActionKindPin>, {"SetReal", "AddReal"}},
        {"scratch", makeKind<ScratchActionKindPin>, {"SetScratch"}},
        {"modifier", makeKind<ModifierActionKindPin>, {"SetModifier", "ToggleModifier"}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The pin is made without a chip, and the reference takes over the raw pointer and
        // releases it at the end of each case.
        core::Ref<ControlActionKindPin> pin = c.make (nullptr);

        juce::StringArray items;
        for (int i = 0; i < pin->getNumItems(); ++i)
        {
            items.add (pin->getItem (i));
            // Name, type and index have to agree in both directions: the type at i carries the
            // name at i, and looking that type up leads back to i.
            EXPECT_EQ (ControlAction::typeName (pin->getActionTypeAt (i)), pin->getItem (i));
            EXPECT_EQ (pin->indexOfActionType (pin->getActionTypeAt (i)), i);
        }

        juce::String written;
        EXPECT_EQ (items, c.items);
        EXPECT_EQ (pin->getIndex(), 0);
        EXPECT_TRUE (pin->getValueText (written));
        EXPECT_EQ (written, c.items[0]);
        EXPECT_EQ (pin->getDefaultValueText(), c.items[0]);
        // One step before the first item and one past the last both give none, so callers may pass
        // an index that is out of range.
        EXPECT_EQ (pin->getActionTypeAt (-1), ControlAction::Types::none);
        EXPECT_EQ (pin->getActionTypeAt (pin->getNumItems()), ControlAction::Types::none);
    }
}

TEST (ControlPins, AKindPinReadsActionNamesExactly)
{
    struct Case
    {
        const char* text;
        bool accepted;
        int index;
    };

    // The pin lists SetInteger and AddInteger and holds AddInteger before each text.
    const Case cases[] = {
        {"AddInteger", true, 1}, {"SetInteger", true, 0},  {"", true, 0},
        {"SetNormal", false, 1}, {"addinteger", false, 1}, {"AddInteger ", false, 1},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        IntegerActionKindPin pin (nullptr);
        // Starting at 1 instead of the default 0 tells the outcomes apart: an empty text is
        // accepted and goes back to 0, while a refused text leaves 1 in place.
        pin.storeIndex (1);

        // Names are matched without folding case or trimming, so "addinteger" and "AddInteger "
        // with its trailing blank are refused.
        EXPECT_EQ (pin.setValueText (c.text, false), c.accepted);
        EXPECT_EQ (pin.getIndex(), c.index);
        EXPECT_EQ (pin.getActionType(), pin.getActionTypeAt (c.index));
        juce::String written;
        EXPECT_TRUE (pin.getValueText (written));
        EXPECT_EQ (written, pin.getItem (c.index));
    }
}

TEST (ControlPins, AnUnlistedTypeLeavesNoSelectionAndStillTraverses)
{
    auto chip = makeProbe();
    auto* pin = chip->input<IntegerActionKindPin> ("action", "AddInteger");

    // An integer pin does not list setNormal. The call clears the selection to index -1 and keeps
    // neither the old AddInteger nor the foreign type.
    pin->setActionType (ControlAction::Types::setNormal);

    EXPECT_EQ (pin->getIndex(), -1);
    EXPECT_EQ (pin->getActionType(), ControlAction::Types::none);
    // One entry shows that losing the selection traverses like another change, and that giving the
    // input its initial text did not make the chip process.
    EXPECT_EQ (chip->processed, (std::vector<ChipPin*>{pin}));
    // The starting text proves that the empty string was really written and that the variable was
    // not just left alone.
    juce::String written ("untouched");
    EXPECT_TRUE (pin->getValueText (written));
    EXPECT_EQ (written, "");
}

TEST (ControlPins, AKindPinTakesTheTypeOfAnyKindPinAndNoPlainEnumeration)
{
    auto sourceChip = makeProbe();
    auto targetChip = makeProbe();
    auto* normal = sourceChip->output<NormalActionKindPin> ("normal");
    auto* nullary = targetChip->input<NullaryActionKindPin> ("nullary", "Reset");
    auto* integer = targetChip->input<IntegerActionKindPin> ("integer", "");
    auto* plain = targetChip->input<mapping::EnumPin> ("plain", "");
    // The plain enumeration gets an item with the same name, so its refusal below comes from the
    // kind of pin and not from a missing name.
    plain->addItem ("SetNormal");

    EXPECT_TRUE (normal->connect (nullary));
    EXPECT_TRUE (normal->connect (integer));
    EXPECT_FALSE (normal->connect (plain));
    EXPECT_FALSE (integer->receive (plain));
    // The refused transfer left the default selection untouched.
    EXPECT_EQ (integer->getIndex(), 0);

    ASSERT_TRUE (normal->setValueText ("SetNormal", true));

    // SetNormal is index 0 at the source. Both targets end at -1 because the type is passed on and
    // looked up in their own lists; copying the index would have selected their first item.
    EXPECT_EQ (nullary->getIndex(), -1);
    EXPECT_EQ (integer->getIndex(), -1);
    // The targets process in the order in which they were connected.
    EXPECT_EQ (targetChip->processed, (std::vector<ChipPin*>{nullary, integer}));

    // With false the new type stays at the source, so the target has to fetch it with receive.
    // That succeeds even though the type is not in the target's list.
    ASSERT_TRUE (normal->setValueText ("AddNormal", false));
    EXPECT_TRUE (nullary->receive (normal));
    EXPECT_EQ (nullary->getIndex(), -1);
}

TEST (ControlPins, CommandAndStatePinsHaveNoTextForm)
{
    auto chip = makeProbe();
    auto* command = chip->input<ControlCommandPin> ("command");
    auto* state = chip->input<ControlStatePin> ("state");
    command->setCommand (someCommand(), false);
    const ControlState kept (ControlAddress (ControlAddress::modifierTag, 3),
                             ControlValue (ControlValue::integerTag, 4));
    state->setState (kept);
    // Setting the state above has already made the chip process. Clearing the record lets the last
    // check speak for the refused texts alone.
    chip->processed.clear();

    for (ChipPin* pin : std::initializer_list<ChipPin*>{command, state})
    {
        // The last text is shaped like a written command and is refused all the same, as is the
        // empty text, which a kind pin would accept.
        for (const char* text : {"", "x", "@ctl[0x1][0x2][][0x21] .= SetNormal(.[0.5])"})
        {
            SCOPED_TRACE (text);
            EXPECT_FALSE (pin->setValueText (text, true));
        }

        juce::String written ("untouched");
        EXPECT_FALSE (pin->getValueText (written));
        // A pin without a text form returns false and leaves the caller's string as it was.
        EXPECT_EQ (written, "untouched");
        EXPECT_EQ (pin->getDefaultValueText(), "");
    }

    expectSameCommand (command->getCommand(), someCommand());
    EXPECT_EQ (state->getState(), kept);
    EXPECT_TRUE (chip->processed.empty());
}

TEST (ControlPins, ACommandIsCopiedWholeAndTraversesOnlyWhenAsked)
{
    auto sourceChip = makeProbe();
    auto targetChip = makeProbe();
    auto* out = sourceChip->output<ControlCommandPin> ("out");
    auto* in = targetChip->input<ControlCommandPin> ("in");
    ASSERT_TRUE (out->connect (in));

    // The output stores the command, but the connected input keeps its default one until a set
    // that traverses.
    out->setCommand (someCommand (9, 3), false);
    EXPECT_TRUE (targetChip->processed.empty());
    expectSameCommand (in->getCommand(), ControlCommand());

    // This is the command the output already holds, and it still goes through: an equal value does
    // not suppress the traversal.
    out->setCommand (someCommand (9, 3), true);
    expectSameCommand (in->getCommand(), someCommand (9, 3));
    EXPECT_EQ (targetChip->processed.size(), 1u);
}

TEST (ControlPins, AStateIsAssignedAndAlwaysTraverses)
{
    auto sourceChip = makeProbe();
    auto targetChip = makeProbe();
    auto* out = sourceChip->output<ControlStatePin> ("out");
    auto* in = targetChip->input<ControlStatePin> ("in");
    auto* commandIn = targetChip->input<ControlCommandPin> ("command");
    ASSERT_TRUE (out->connect (in));
    EXPECT_FALSE (out->connect (commandIn));

    ControlState state (ControlAddress (ControlAddress::registerTag, 2),
                        ControlValue (ControlValue::logicTag, true));
    state.setFlags (ControlState::refreshFlag);
    out->setState (state);
    // Setting the same state twice is deliberate, and the count of 2 below shows that a repeated
    // state is not skipped.
    out->setState (state);

    EXPECT_EQ (in->getState(), state);
    // The flags are compared by themselves, so the test does not rely on the equality of states
    // covering them.
    EXPECT_EQ (in->getState().getFlags(), ControlState::refreshFlag);
    EXPECT_EQ (targetChip->processed.size(), 2u);
    EXPECT_FALSE (commandIn->receive (out));
}

TEST (CommandSink, HandsEachArrivingCommandToItsHandlerOnce)
{
    auto sink = core::Ref<CommandSink> (new CommandSink());
    auto source = makeProbe();
    auto* out = source->output<ControlCommandPin> ("out");
    ASSERT_TRUE (out->connect (sink->findInputPin ("input")));

    // Without a handler the command is dropped.
    out->setCommand (someCommand (1), true);

    CommandRecorder recorder;
    // The first command came before this call and is not replayed, so the recorder's count starts
    // with command 2. The recorder registers itself as the user pointer that the handler gets
    // back.
    recorder.listenTo (*sink);
    out->setCommand (someCommand (2), true);
    ASSERT_EQ (recorder.commands.size(), 1u);
    expectSameCommand (recorder.commands[0], someCommand (2));
    EXPECT_EQ (recorder.userPointers[0], &recorder);

    // A propagated prototype calls the handler with the command still on "input".
    sink->setPrototype (someCommand (3));
    ASSERT_EQ (recorder.commands.size(), 2u);
    expectSameCommand (recorder.commands[1], someCommand (2));
    expectSameCommand (sink->getPrototype(), someCommand (3));

    // Once the handler is cleared, both ways that reached it before, a new input and a new
    // prototype, have to stay silent.
    sink->clearCommandHandler();
    out->setCommand (someCommand (4), true);
    sink->setPrototype (someCommand (5));
    EXPECT_EQ (recorder.commands.size(), 2u);
}

TEST (CommandSink, RegistersPrototypeThenInput)
{
    CommandSink sink;
    // Pin numbers follow the order of registration, so exchanging the two registrations would
    // exchange these indices.
    EXPECT_EQ (sink.getPinIndex (sink.findInputPin ("prototype")), 1);
    EXPECT_EQ (sink.getPinIndex (sink.findInputPin ("input")), 2);
    EXPECT_TRUE (sink.getOutputPins().empty());
    expectSameCommand (sink.getPrototype(), ControlCommand());
}

TEST (CommandSource, SendsItsPrototypeOnlyWithPropagation)
{
    auto source = core::Ref<CommandSource> (new CommandSource());
    auto sink = core::Ref<CommandSink> (new CommandSink());
    ASSERT_TRUE (source->findOutputPin ("output")->connect (sink->findInputPin ("input")));
    CommandRecorder recorder;
    recorder.listenTo (*sink);

    EXPECT_EQ (source->getPinIndex (source->findInputPin ("prototype")), 1);
    // Inputs and outputs share one numbering: the output gets 2 because the prototype input took
    // 1.
    EXPECT_EQ (source->getPinIndex (source->findOutputPin ("output")), 2);

    // With false the source keeps the prototype, readable through its getter, and its output sends
    // nothing. Command 5 therefore does not show up in the recorder even after the next call.
    source->setPrototype (someCommand (5), false);
    EXPECT_TRUE (recorder.commands.empty());
    expectSameCommand (source->getPrototype(), someCommand (5));

    source->setPrototype (someCommand (6), true);
    ASSERT_EQ (recorder.commands.size(), 1u);
    expectSameCommand (recorder.commands[0], someCommand (6));
}
