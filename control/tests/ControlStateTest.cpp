/*
 * Checks a state as an address, a value and a modifier mask, together with an any-value mark and
 * flags that take no part in equality. The tests cover comparison, copying, printing and parsing.
 * Parsing replaces the address, value, mask and any-value mark but keeps the flags, and a failed
 * parse changes nothing. Tests whose texts name a modifier first create a LogicModifierOne,
 * because the kind of a modifier is kept outside the states and affects their text.
 */
#include "control/ControlState.h"

#include <gtest/gtest.h>

using control::ControlAddress;
using control::ControlState;
using control::ControlValue;
using control::ModifierMask;

namespace
{
ControlAddress stateTestAddress (uint32_t controlId = 33)
{
    return ControlAddress (ControlAddress::controlTag, 1, 2, 0, controlId);
}

ControlValue logicValue (bool on)
{
    return ControlValue (ControlValue::logicTag, on);
}

// Modifier 1 is the Logic "shift" modifier in the shipped program; the mask texts rely on its kind.
struct LogicModifierOne
{
    // The kind is set through a static call, so it reaches beyond the test that sets it. The
    // destructor puts it back to None even when an ASSERT leaves the test early.
    LogicModifierOne() { ModifierMask::setModifierKind (1, control::ModifierKind::Logic); }
    ~LogicModifierOne() { ModifierMask::setModifierKind (1, control::ModifierKind::None); }
};

// Modifier 1 occupies the lowest bit, so this mask has bits() equal to 1 and prints as "ML1".
ModifierMask shiftOn()
{
    ModifierMask mask;
    mask.setLogic (1, true);
    return mask;
}
} // namespace

TEST (ControlState, EqualityComparesAddressValueAndMaskOnly)
{
    ControlState a (stateTestAddress(), logicValue (true));
    // This state differs from the first in its any-value mark and, after the next line, its flags.
    // Both are left out of the comparison.
    ControlState b (stateTestAddress(), logicValue (true), true);
    b.setFlags (ControlState::refreshFlag);
    EXPECT_EQ (a, b);

    b.setModifiers (shiftOn());
    EXPECT_NE (a, b);
    // With equal address and value, the empty mask orders before the one with a modifier set.
    EXPECT_TRUE (a < b);
}

TEST (ControlState, StatesOrderByAddressThenValueThenMask)
{
    // The value here is the greater one, true against false, so the expected order can only come
    // from the address.
    ControlState first (ControlAddress (ControlAddress::controlTag, 1, 0, 0, 1), logicValue (true));
    ControlState second (ControlAddress (ControlAddress::controlTag, 1, 0, 0, 2), logicValue (false));
    EXPECT_TRUE (first < second);
    EXPECT_FALSE (second < first);

    ControlState low (stateTestAddress(), logicValue (false));
    ControlState high (stateTestAddress(), logicValue (true));
    EXPECT_TRUE (low < high);
}

TEST (ControlState, CopiesCarryEveryFieldAndAreCounted)
{
    // The count covers all live states, including those that may exist outside this test, so only
    // the difference from this starting number is checked.
    auto before = ControlState::getInstanceCount();
    {
        ControlState original (stateTestAddress(), ControlValue (ControlValue::stringTag, "x"), true);
        original.setModifiers (shiftOn());
        original.setFlags (1);

        // Building the copy empty and then assigning exercises the assignment operator, not the
        // copy constructor.
        ControlState copy;
        copy = original;
        EXPECT_EQ (copy.getModifiers().bits(), 1u);
        EXPECT_TRUE (copy.isAnyValue());
        EXPECT_EQ (copy.getFlags(), 1);
        // Equality does not cover the flags or the any-value mark, which is why they are checked
        // one by one above.
        EXPECT_EQ (copy, original);
        // getString returns a pointer, so different results show that each state holds its own
        // text.
        EXPECT_NE (copy.getValue().getString(), original.getValue().getString());
        EXPECT_EQ (ControlState::getInstanceCount(), before + 2);
    }
    EXPECT_EQ (ControlState::getInstanceCount(), before);
}

TEST (ControlState, PrintsValuePatternAndModifierForms)
{
    LogicModifierOne shift;

    ControlState state (stateTestAddress(), logicValue (true));
    EXPECT_EQ (state.toString(), "@ctl[0x1][0x2][][0x21] == true");
    EXPECT_EQ (state.toPatternString(), "@ctl[0x1][0x2][][0x21] == %");

    state.setModifiers (shiftOn());
    EXPECT_EQ (state.toString(), "@ctl[0x1][0x2][][0x21] == true * ML1");
    EXPECT_EQ (state.toPatternString(), "@ctl[0x1][0x2][][0x21] == % * ML1");

    // With the any-value mark set, toString gives the same text as the pattern form, although the
    // state still holds its value.
    state.setAnyValue (true);
    EXPECT_EQ (state.toString(), "@ctl[0x1][0x2][][0x21] == % * ML1");

    ControlState text (stateTestAddress(), ControlValue (ControlValue::stringTag, "name"));
    EXPECT_EQ (text.toString(), "@ctl[0x1][0x2][][0x21] == name");
    // A string's pattern has no "%" and ends right after the operator.
    EXPECT_EQ (text.toPatternString(), "@ctl[0x1][0x2][][0x21] == ");
}

TEST (ControlState, ReadsValuesPatternsAndModifierConditions)
{
    LogicModifierOne shift;

    ControlState state;
    // Flags have no place in the text, so this one must still be there after the parse.
    state.setFlags (1);
    ASSERT_TRUE (state.parse ("@reg[0x2] == 5"));
    EXPECT_EQ (state, ControlState (ControlAddress (ControlAddress::registerTag, 2),
                                    ControlValue (ControlValue::integerTag, 5)));
    EXPECT_FALSE (state.isAnyValue());
    EXPECT_TRUE (state.getModifiers().isEmpty());
    EXPECT_EQ (state.getFlags(), 1);

    ASSERT_TRUE (state.parse ("@ctl[0x1][0x2][][0x21] == %"));
    EXPECT_TRUE (state.isAnyValue());
    // "%" carries no value of its own; the state then holds a real 0.0 next to its any-value mark.
    EXPECT_EQ (state.getValue(), ControlValue (ControlValue::realTag, 0.0));
    EXPECT_EQ (state.toString(), "@ctl[0x1][0x2][][0x21] == %");

    ASSERT_TRUE (state.parse ("@ctl[0x1][0x2][][0x21] == .[0.5] * ML1"));
    // The same object is read again on purpose: the mark left by "%" must be cleared by a text
    // with a value.
    EXPECT_FALSE (state.isAnyValue());
    EXPECT_EQ (state.getValue(), ControlValue (ControlValue::normalTag, 0.5));
    EXPECT_EQ (state.getModifiers().bits(), 1u);

    // "ML1=1" is a longer way to write "ML1" and gives the same mask.
    ASSERT_TRUE (state.parse ("@ctl[0x1][0x2][][0x21] == % * ML1=1"));
    EXPECT_TRUE (state.isAnyValue());
    EXPECT_EQ (state.getModifiers().bits(), 1u);
}

TEST (ControlState, PrintedStatesReadBackAsPrinted)
{
    LogicModifierOne shift;

    const ControlState states[]{
        ControlState (stateTestAddress(), logicValue (false)),
        ControlState (ControlAddress (ControlAddress::modifierTag, 1),
                      ControlValue (ControlValue::integerTag, -3)),
        ControlState (stateTestAddress (4), ControlValue (ControlValue::polarTag, -0.5)),
        ControlState (stateTestAddress (5), ControlValue (ControlValue::normalTag, 1.0)),
        ControlState (ControlAddress::allApplication, ControlValue::trigger),
    };

    // Each state is taken by copy because the inner loop changes its modifiers. The pass without
    // shift has to run first, as nothing removes the modifier again.
    for (auto state : states)
    {
        for (bool withShift : {false, true})
        {
            if (withShift)
                state.setModifiers (shiftOn());
            auto text = state.toString();
            SCOPED_TRACE (text.toStdString());

            ControlState read;
            ASSERT_TRUE (read.parse (text));
            EXPECT_EQ (read.toString(), text);
            EXPECT_EQ (read.getModifiers().bits(), state.getModifiers().bits());
            // A trigger never equals another trigger, not even itself, so for that state only the
            // text and the mask can be compared.
            if (!state.getValue().isTrigger())
            {
                EXPECT_EQ (read, state);
            }
        }
    }
}

TEST (ControlState, BadTextFailsAndLeavesTheStateAsItWas)
{
    LogicModifierOne shift;

    // The failures include a missing operator, the ".=" that belongs to commands, an address with
    // too few parts and a value bracket left open.
    const char* texts[]{"a = b",
                        "@ctl[0x1][0x2][][0x21] true",
                        "@ctl[0x1][0x2][][0x21] .= true",
                        "@cat[1] == 5",
                        "@ctl[0x1][0x2] == 5 * ML1",
                        "@ctl[0x1][0x2][][0x21] == .[0.5 * ML1",
                        ""};

    // The any-value mark, mask and flags are all set to something other than their defaults, so
    // that a failed parse which reset any of them would be noticed.
    ControlState original (ControlAddress (ControlAddress::registerTag, 4), logicValue (true), true);
    original.setModifiers (shiftOn());
    original.setFlags (1);
    for (auto* text : texts)
    {
        SCOPED_TRACE (text);
        auto state = original;
        EXPECT_FALSE (state.parse (juce::String (text)));
        EXPECT_EQ (state, original);
        EXPECT_TRUE (state.isAnyValue());
        EXPECT_EQ (state.getModifiers().bits(), 1u);
        EXPECT_EQ (state.getFlags(), 1);
    }
}
