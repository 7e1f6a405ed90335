/*
 * Tests how an action, made of a type, an optional typed argument and a source, changes a control
 * value in place and reports whether it did. The same actions are then compared, ordered, printed
 * and parsed back from text. Soft take-over also needs a reference value and the source that owns
 * it, so it goes through applyWithReference(). Refused input, whether a number or a text, must
 * leave the value, the reference and the action as they were. Tables of cases drive most tests,
 * with SCOPED_TRACE naming the failing row.
 */
#include "control/ControlAction.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using control::ControlAction;
using control::ControlValue;
using Types = control::ControlAction::Types;

namespace
{
ControlValue normalArgument (double x)
{
    return ControlValue (ControlValue::normalTag, x);
}

ControlValue integerArgument (int32_t x)
{
    return ControlValue (ControlValue::integerTag, x);
}

// A typed argument for every type that takes one.
ControlValue typedArgumentFor (int32_t type)
{
    // Used by setScratch alone; it is built before the switch because a case label may not jump
    // past an initialised local.
    control::ScratchGesture gesture;
    gesture.move = true;
    gesture.speed = 0.5;
    switch (type)
    {
    case Types::setLogic:
        return ControlValue (ControlValue::logicTag, true);
    case Types::setInteger:
        // A negative number, so the round trip through text also covers the minus sign.
        return integerArgument (-42);
    case Types::addInteger:
        return integerArgument (1);
    case Types::setNormal:
    case Types::addNormal:
    case Types::subNormal:
    case Types::setNormalTakeOver:
        return normalArgument (0.25);
    case Types::setPolar:
    case Types::addPolar:
        return ControlValue (ControlValue::polarTag, -0.5);
    case Types::setReal:
        return ControlValue (ControlValue::realTag, 3.0);
    case Types::addReal:
        return ControlValue (ControlValue::realTag, 120.5);
    case Types::setScratch:
        return ControlValue (ControlValue::scratchTag, gesture);
    case Types::setString:
        return ControlValue (ControlValue::stringTag, "name");
    case Types::setModifier:
    case Types::toggleModifier:
        return ControlValue (ControlValue::modifierTag, 3);
    // Types without an argument get an empty value. A new type that needs one must have its own
    // case above, or its action is invalid and the round-trip test stops at its validity check.
    default:
        return {};
    }
}
} // namespace

TEST (ControlAction, AppliesEachTypeToTheValueAndReportsChanges)
{
    struct Case
    {
        const char* name;
        ControlAction action;
        ControlValue before;
        ControlValue after;
        bool changed;
    };
    // Integers wrap while Normal and Polar values stop at their ends: 0.9 + 0.3 gives 1.0, 0.1 -
    // 0.3 gives 0.0 and -0.75 - 0.5 gives -1.0. Toggling modifier 3 turns 0 into 3, but turns 5
    // into 0, so a different active modifier is cleared and not replaced. The lowest int32_t is
    // written as -2147483647 - 1 because 2147483648 does not fit an int.
    const Case cases[]{
        {"toggle false", ControlAction::toggle, ControlValue (ControlValue::logicTag, false),
         ControlValue (ControlValue::logicTag, true), true},
        {"set true on true", ControlAction (Types::setLogic, ControlValue (ControlValue::logicTag, true)),
         ControlValue (ControlValue::logicTag, true), ControlValue (ControlValue::logicTag, true), false},
        {"increment wraps", ControlAction::increment, integerArgument (2147483647),
         integerArgument (-2147483647 - 1), true},
        {"decrement", ControlAction::decrement, integerArgument (0), integerArgument (-1), true},
        {"add normal clamps", ControlAction (Types::addNormal, normalArgument (0.3)), normalArgument (0.9),
         normalArgument (1.0), true},
        {"sub normal clamps", ControlAction (Types::subNormal, normalArgument (0.3)), normalArgument (0.1),
         normalArgument (0.0), true},
        {"add polar clamps", ControlAction (Types::addPolar, ControlValue (ControlValue::polarTag, -0.5)),
         ControlValue (ControlValue::polarTag, -0.75), ControlValue (ControlValue::polarTag, -1.0), true},
        {"add real", ControlAction (Types::addReal, ControlValue (ControlValue::realTag, 0.5)),
         ControlValue (ControlValue::realTag, 1.0), ControlValue (ControlValue::realTag, 1.5), true},
        {"toggle modifier on",
         ControlAction (Types::toggleModifier, ControlValue (ControlValue::modifierTag, 3)),
         ControlValue (ControlValue::modifierTag, 0), ControlValue (ControlValue::modifierTag, 3), true},
        {"toggle modifier off",
         ControlAction (Types::toggleModifier, ControlValue (ControlValue::modifierTag, 3)),
         ControlValue (ControlValue::modifierTag, 5), ControlValue (ControlValue::modifierTag, 0), true},
        {"min normal", ControlAction (Types::min), normalArgument (0.7), normalArgument (0.0), true},
        {"max logic", ControlAction (Types::max), ControlValue (ControlValue::logicTag, false),
         ControlValue (ControlValue::logicTag, true), true},
        {"reset string", ControlAction::reset, ControlValue (ControlValue::stringTag, "x"),
         ControlValue (ControlValue::stringTag), true},
        {"set string", ControlAction (Types::setString, ControlValue (ControlValue::stringTag, "b")),
         ControlValue (ControlValue::stringTag, "a"), ControlValue (ControlValue::stringTag, "b"), true},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // apply() writes into its argument, so each row works on a copy of its constant start
        // value.
        auto value = c.before;
        EXPECT_EQ (c.action.apply (value), c.changed);
        // The kind is checked separately, so a result of the wrong kind is reported as such
        // whatever value equality takes into account.
        EXPECT_EQ (value.getKind(), c.after.getKind());
        EXPECT_EQ (value, c.after);
    }
}

TEST (ControlAction, FiringATriggerCountsAsAChangeEveryTime)
{
    // A trigger looks the same before and after firing, so a test by comparison would report no
    // change; apply() must return true regardless. Both call directions, action on value and value
    // with action, have to agree.
    auto value = ControlValue::trigger;
    EXPECT_TRUE (ControlAction::trigger.apply (value));
    EXPECT_TRUE (value.apply (ControlAction::trigger));
    EXPECT_TRUE (value.isTrigger());
}

TEST (ControlAction, SoftTakeOverWaitsUntilTheControllerReachesTheValue)
{
    struct Case
    {
        const char* name;
        double incoming;
        int32_t source;
        bool applied;
    };
    // The control is at 0.5; the last move of source 7 (the owner) was to 0.2.
    const Case cases[]{
        {"same source, not past the value", 0.3, 7, false},
        {"same source, moved past the value", 0.6, 7, true},
        {"other source, within one step", 0.505, 8, true},
        {"other source, far away", 0.6, 8, false},
        {"same source, within one step", 0.51, 7, true},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The last argument is the source making this move; the 7 given to applyWithReference() is
        // the source that owns the reference.
        ControlAction action (Types::setNormalTakeOver, normalArgument (c.incoming), c.source);
        auto value = normalArgument (0.5);
        auto reference = normalArgument (0.2);
        EXPECT_EQ (action.applyWithReference (value, reference, 7), c.applied);
        // An accepted move sets the incoming number exactly, with no easing towards it, so exact
        // comparison is right here.
        EXPECT_EQ (value.getNormal(), c.applied ? c.incoming : 0.5);
        EXPECT_EQ (reference.getNormal(), 0.2); // the caller keeps the reference
    }

    // Without a reference the action applies at once and the reference becomes the incoming value.
    ControlAction action (Types::setNormalTakeOver, normalArgument (0.9), 3);
    // Source 3 is not the owner and 0.9 is far from 0.1, so only the empty reference can let this
    // move through.
    auto value = normalArgument (0.1);
    ControlValue reference;
    EXPECT_TRUE (action.applyWithReference (value, reference, 7));
    EXPECT_EQ (value.getNormal(), 0.9);
    EXPECT_EQ (reference, normalArgument (0.9));
    EXPECT_TRUE (action.isTakeOver());
}

TEST (ControlAction, AnArgumentThatIsNoNumberChangesNothing)
{
    // A remote's float or a script's sum can be NaN, and a Real infinite (a Normal or Polar one is
    // clamped to its end when the argument is made); the control keeps its value.
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        int32_t type;
        ControlValue before, argument;
    };
    const ControlValue polar (ControlValue::polarTag, -0.5), real (ControlValue::realTag, 120.0);
    const Case cases[]{
        {Types::setNormal, normalArgument (0.5), normalArgument (nan)},
        {Types::addNormal, normalArgument (0.5), normalArgument (nan)},
        {Types::subNormal, normalArgument (0.5), normalArgument (nan)},
        {Types::setNormalTakeOver, normalArgument (0.5), normalArgument (nan)},
        {Types::setPolar, polar, ControlValue (ControlValue::polarTag, nan)},
        {Types::addPolar, polar, ControlValue (ControlValue::polarTag, nan)},
        {Types::setReal, real, ControlValue (ControlValue::realTag, nan)},
        {Types::setReal, real, ControlValue (ControlValue::realTag, inf)},
        {Types::addReal, real, ControlValue (ControlValue::realTag, nan)},
        {Types::addReal, real, ControlValue (ControlValue::realTag, -inf)},
    };
    for (const auto& c : cases)
    {
        // Source 7 is also the owner passed below, so a take-over is not refused merely for coming
        // from another source.
        const ControlAction action (c.type, c.argument, 7);
        SCOPED_TRACE (action.toString());

        // The numbers are compared: a value's own comparison finds NaN equal to every number.
        auto value = c.before;
        EXPECT_FALSE (action.apply (value));
        EXPECT_EQ (value.getKind(), c.before.getKind());
        EXPECT_EQ (value.getReal(), c.before.getReal());

        // The refusal has to hold on each path: plain apply(), a call with a valid reference and a
        // call with an empty one. The same value runs through all three, so a write by one of them
        // shows in the last comparison.
        auto reference = normalArgument (0.5);
        EXPECT_FALSE (action.applyWithReference (value, reference, 7));
        // A successful call would fill an empty reference with the incoming value. Here it must
        // stay empty, or NaN would become the position that later moves are measured from.
        ControlValue noReference;
        EXPECT_FALSE (action.applyWithReference (value, noReference, 7));
        EXPECT_EQ (value.getReal(), c.before.getReal());
        EXPECT_EQ (reference.getNormal(), 0.5);
        EXPECT_FALSE (noReference.isValid());
    }
}

TEST (ControlAction, FindsTheTypesThatSuitAKind)
{
    // The finders write type numbers into the caller's array and return how many they wrote.
    // Types::count entries are enough for every type, and only the first found entries hold
    // results.
    int32_t types[Types::count];

    auto found = ControlAction::findTypesByArgumentKind (ControlValue::Kind::none, types);
    // The expected lists are literal type numbers, so they pin the numbering of Types: a type
    // inserted among these shifts the later ones and fails the test.
    EXPECT_EQ (std::vector<int32_t> (types, types + found), (std::vector<int32_t>{0, 1, 2, 3, 5}));

    found = ControlAction::findTypesByArgumentKind (ControlValue::Kind::normal, types);
    // Four types, as many as typedArgumentFor() answers with a Normal.
    EXPECT_EQ (std::vector<int32_t> (types, types + found), (std::vector<int32_t>{8, 9, 10, 11}));

    // This asks which types can act on a logic value, not what argument they take. Type 4 shows
    // the difference: it is absent from the list of types without an argument, yet it appears
    // here.
    found = ControlAction::findTypesApplicableTo (ControlValue::Kind::logic, types);
    EXPECT_EQ (std::vector<int32_t> (types, types + found), (std::vector<int32_t>{1, 2, 3, 4, 5}));

    EXPECT_EQ (ControlAction::findTypesApplicableTo (ControlValue::Kind::none, types), 0);
}

TEST (ControlAction, EqualityAndOrderIgnoreTheSource)
{
    ControlAction a (Types::setNormal, normalArgument (0.5), 1);
    ControlAction b (Types::setNormal, normalArgument (0.5), 2);
    EXPECT_EQ (a, b);
    // Neither may sort before the other, or order would contradict equality and a sorted container
    // could keep both.
    EXPECT_FALSE (a < b || b < a);
    EXPECT_TRUE (ControlAction() < ControlAction::trigger);
    EXPECT_TRUE (ControlAction (Types::setNormal, normalArgument (0.25)) < a);
    // The type decides before the argument: addNormal with 0.0 sorts after setNormal with 0.5,
    // although its argument is smaller. The line above has equal types, so there 0.25 against 0.5
    // decides.
    EXPECT_TRUE (a < ControlAction (Types::addNormal, normalArgument (0.0)));
    // An action of type none equals the empty action whatever argument it carries.
    EXPECT_EQ (ControlAction(), ControlAction (Types::none, integerArgument (3)));
    EXPECT_FALSE (ControlAction().isValid());
    // Validity needs an argument of the kind the type takes; an Integer is not converted to a
    // Normal.
    EXPECT_FALSE (ControlAction (Types::setNormal, integerArgument (1)).isValid());
    EXPECT_TRUE (a.isValid());
}

TEST (ControlAction, PrintsTheTypeNameWithItsArgument)
{
    EXPECT_EQ (ControlAction().toString(), "null");
    EXPECT_EQ (ControlAction::trigger.toString(), "Trigger");
    EXPECT_EQ (ControlAction (Types::setNormal, normalArgument (0.5)).toString(), "SetNormal(.[0.5])");
    // Decrement has no type of its own: it is addInteger with -1 and prints as that.
    EXPECT_EQ (ControlAction::decrement.toString(), "AddInteger(-1)");
    EXPECT_EQ (ControlAction (Types::setLogic, ControlValue (ControlValue::logicTag, true)).toString(),
               "SetLogic(true)");
}

TEST (ControlAction, EveryTypeWithItsTypedArgumentReadsBackAsPrinted)
{
    // The empty action is added by hand so that the text "null" is read back too.
    std::vector<ControlAction> actions{ControlAction()};
    // Runs over the type numbers and not over a list, so a newly added type is tested without a
    // change here.
    for (int32_t type = 0; type < Types::count; ++type)
        actions.emplace_back (type, typedArgumentFor (type));

    for (auto& action : actions)
    {
        auto text = action.toString();
        SCOPED_TRACE (text.toStdString());
        ASSERT_TRUE (action.isValid() || action.getType() == Types::none);

        // Starts as a Reset, so a parse() that returned true without writing anything would fail
        // the comparisons for other types.
        ControlAction read (Types::reset);
        if (action.getType() == Types::setString)
        {
            // A String prints as its bare text, which no reader takes.
            EXPECT_FALSE (read.parse (text));
            continue;
        }

        ASSERT_TRUE (read.parse (text));
        EXPECT_EQ (read.getType(), action.getType());
        EXPECT_EQ (read.getArgumentRef().getKind(), action.getArgumentRef().getKind());
        EXPECT_EQ (read, action);
    }
}

TEST (ControlAction, ReadsNamesWithAndWithoutParenthesesAndKeepsTheSource)
{
    struct Case
    {
        const char* text;
        ControlAction expected;
    };
    // Reading stops at the end of the action and ignores what follows, as in "ToggleLogic rest"
    // and "AddInteger(1) .= x". The type fixes the argument's kind: the -2 in "AddReal(-2)" has no
    // decimal point but must become a Real.
    const Case cases[]{
        {"SetNormal(.[0.5])", ControlAction (Types::setNormal, normalArgument (0.5))},
        {"Trigger()", ControlAction::trigger},
        {"Trigger", ControlAction::trigger},
        {"ToggleLogic rest", ControlAction::toggle},
        {"nil", ControlAction()},
        {"null", ControlAction()},
        {"SetModifier(3)", ControlAction (Types::setModifier, ControlValue (ControlValue::modifierTag, 3))},
        {"AddReal(-2)", ControlAction (Types::addReal, ControlValue (ControlValue::realTag, -2.0))},
        {"SetPolar(.{-1})", ControlAction (Types::setPolar, ControlValue (ControlValue::polarTag, -1.0))},
        {"AddInteger(1) .= x", ControlAction::increment},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // Text carries no source, so parse() must replace the type and argument and leave 77 in
        // place. Equality ignores the source, which is why it is checked by itself below.
        ControlAction read (Types::max, ControlValue(), 77);
        ASSERT_TRUE (read.parse (juce::String (c.text)));
        EXPECT_EQ (read, c.expected);
        EXPECT_EQ (read.getArgumentRef().getKind(), c.expected.getArgumentRef().getKind());
        EXPECT_EQ (read.getSource(), 77);
    }
}

TEST (ControlAction, BadTextFailsAndLeavesTheActionAsItWas)
{
    // Names are case-sensitive, a Normal needs its ".[ ]" form, and a type without an argument
    // accepts none, so "Trigger(5)" fails. Leftover text is tolerated after the closing
    // parenthesis but not inside it: "SetReal(1.5 2)" is refused.
    const char* texts[]{"SetNormal(0.5)",
                        "a = b",
                        "Unknown()",
                        "SetNormal(.[0.5]",
                        "SetNormal",
                        "setnormal(.[0.5])",
                        "Trigger(5)",
                        "SetLogic(3)",
                        "SetString(hello)",
                        "SetNormal(.[0.5)",
                        "",
                        "SetReal(1.5 2)"};

    for (auto* text : texts)
    {
        SCOPED_TRACE (text);
        // Type, argument and source all differ from those of an empty action, so a parse() that
        // cleared or half wrote its target before failing would be noticed.
        ControlAction action (Types::addInteger, integerArgument (4), 9);
        EXPECT_FALSE (action.parse (juce::String (text)));
        EXPECT_EQ (action, ControlAction (Types::addInteger, integerArgument (4)));
        EXPECT_EQ (action.getSource(), 9);
    }
}
