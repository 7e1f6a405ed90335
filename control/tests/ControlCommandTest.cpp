/*
 * Checks that a command is an address paired with an action, and that its equality, ordering and
 * text form follow from those two parts. Two helpers build the address and the SetNormal action
 * that most cases start from. Texts are checked by printing a command, parsing the text into a
 * fresh one and comparing both. A text that cannot be read must make parse return false and leave
 * the command unchanged.
 */
#include "control/ControlCommand.h"

#include <gtest/gtest.h>

#include <set>

using control::ControlAction;
using control::ControlAddress;
using control::ControlCommand;
using control::ControlValue;

namespace
{
ControlAddress commandTestAddress()
{
    // In the expected texts this address is "@ctl[0x1][0x2][][0x21]": the parts print in
    // hexadecimal, so 33 becomes 0x21, and the zero third part prints as empty brackets.
    return ControlAddress (ControlAddress::controlTag, 1, 2, 0, 33);
}

ControlAction setNormalAction (double x, int32_t source = 0)
{
    return ControlAction (ControlAction::Types::setNormal, ControlValue (ControlValue::normalTag, x), source);
}
} // namespace

TEST (ControlCommand, CommandsWithEqualAddressesAndActionsAreEqualWhateverTheirSources)
{
    ControlCommand a (commandTestAddress(), setNormalAction (0.5, 1));
    ControlCommand b (commandTestAddress(), setNormalAction (0.5, 2));
    EXPECT_EQ (a, b);
    EXPECT_EQ (a.getFlag(), 1);
    EXPECT_EQ (ControlCommand().getFlag(), 1);
    EXPECT_EQ (ControlCommand (commandTestAddress()).getAction().getType(), ControlAction::Types::none);
}

TEST (ControlCommand, CommandsOrderByAddressThenByAction)
{
    ControlCommand onModifier (ControlAddress (ControlAddress::modifierTag, 1), setNormalAction (1.0));
    ControlCommand onControl (commandTestAddress(), ControlAction());
    // The address decides before the action is looked at, so the modifier command comes first
    // although it holds a SetNormal action and the control command holds none.
    EXPECT_TRUE (onModifier < onControl);
    EXPECT_FALSE (onControl < onModifier);

    ControlCommand trigger (commandTestAddress(), ControlAction::trigger);
    ControlCommand reset (commandTestAddress(), ControlAction::reset);
    EXPECT_TRUE (trigger < reset);

    // The set drops the second reset because neither copy orders before the other, so five entries
    // leave four.
    std::set<ControlCommand> commands{reset, trigger, onControl, onModifier, reset};
    EXPECT_EQ (commands.size(), 4u);
    EXPECT_EQ (*commands.begin(), onModifier);
}

TEST (ControlCommand, PrintsAndReadsAsOneText)
{
    struct Case
    {
        ControlCommand command;
        const char* text;
    };
    const Case cases[]{
        {ControlCommand (commandTestAddress(), setNormalAction (0.5)),
         "@ctl[0x1][0x2][][0x21] .= SetNormal(.[0.5])"},
        {ControlCommand (commandTestAddress(), ControlAction::increment),
         "@ctl[0x1][0x2][][0x21] .= AddInteger(1)"},
        {ControlCommand (
             ControlAddress (ControlAddress::modifierTag, 3),
             ControlAction (ControlAction::Types::setModifier, ControlValue (ControlValue::modifierTag, 3))),
         "@mod[0x3] .= SetModifier(3)"},
        {ControlCommand (ControlAddress::allApplication, ControlAction::trigger), "@app[*] .= Trigger"},
        {ControlCommand (ControlAddress(), ControlAction()), "@nil .= null"},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (c.command.toString(), c.text);

        ControlCommand read;
        ASSERT_TRUE (read.parse (juce::String (c.text)));
        EXPECT_EQ (read, c.command);
        EXPECT_EQ (read.toString(), c.text);
    }

    ControlCommand read;
    // The address also reads without its "@ctl" prefix and with decimal parts, the value 2.5 is
    // clamped to 1.0, and text after a complete command is ignored. ControlValue::parse differs in
    // this last point and rejects leftover text.
    ASSERT_TRUE (read.parse (juce::String ("[1][2][][33] .= SetNormal(.[2.5]) and more")));
    EXPECT_EQ (read, ControlCommand (commandTestAddress(), setNormalAction (1.0)));
}

TEST (ControlCommand, BadTextFailsAndLeavesTheCommandAsItWas)
{
    // Among these are a bare 0.5 where a normal value needs ".[0.5]", a missing ".=", the "=="
    // that belongs to states, an unknown action name and an unclosed parenthesis.
    const char* texts[]{"@ctl[0x1][0x2][][0x21] .= SetNormal(0.5)",
                        "@ctl[0x1][0x2][][0x21] SetNormal(.[0.5])",
                        "@ctl[0x1][0x2][][0x21] == true",
                        "@cat[1] .= Trigger",
                        "a = b",
                        "@ctl[0x1][0x2][][0x21] .= Unknown()",
                        "@ctl[0x1][0x2][][0x21] .= SetNormal(.[0.5]",
                        ""};

    const ControlCommand original (ControlAddress (ControlAddress::registerTag, 4), ControlAction::toggle);
    for (auto* text : texts)
    {
        SCOPED_TRACE (text);
        auto command = original;
        EXPECT_FALSE (command.parse (juce::String (text)));
        EXPECT_EQ (command, original);
        EXPECT_EQ (command.getAddress().getSpace(), ControlAddress::Spaces::reg);
    }
}
