/*
 * Checks the value type that holds one of several kinds: none, logic, integer, real, normal,
 * polar, modifier, string, scratch or trigger. Its tests follow a value from being stored, with
 * clamping and defaults, through comparison and copying to printing and parsing. Printing and
 * parsing are mostly inverse, and the exceptions have tests of their own: strings, triggers, and
 * numbers that print like integers. A failed parse must leave the old kind and content in place.
 */
#include "control/ControlValue.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <new>
#include <cmath>
#include <limits>
#include <vector>

using control::ControlValue;

namespace
{
ControlValue normalValue (double x)
{
    return ControlValue (ControlValue::normalTag, x);
}

ControlValue integerValue (int32_t x)
{
    return ControlValue (ControlValue::integerTag, x);
}

ControlValue realValue (double x)
{
    return ControlValue (ControlValue::realTag, x);
}
} // namespace

// Normal values are kept within 0 to 1 and polar values within -1 to 1, both in the constructor
// and in the setters, while reals are stored as given. NaN passes through, so code that reads a
// normal value cannot rely on the range alone.
TEST (ControlValue, NormalAndPolarClampOnEveryStoreWhileNaNPasses)
{
    EXPECT_EQ (normalValue (1.7).getNormal(), 1.0);
    EXPECT_EQ (normalValue (-0.2).getNormal(), 0.0);

    ControlValue v;
    v.setPolar (-3.0);
    EXPECT_TRUE (v.isPolar());
    EXPECT_EQ (v.getPolar(), -1.0);

    v.setNormal (std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE (std::isnan (v.getNormal()));

    v.setReal (-7.5);
    EXPECT_EQ (v.getReal(), -7.5);
}

TEST (ControlValue, BoundsAndDefaultsFollowEachKind)
{
    ControlValue real (ControlValue::Kind::real);
    real.setToMin();
    // The minimum of a real is the smallest positive normalized double, not the most negative one.
    // Negative reals such as -7.5 can still be stored and lie below it.
    EXPECT_EQ (real.getReal(), 2.2250738585072014e-308);
    real.setToMax();
    EXPECT_EQ (real.getReal(), 1.7976931348623157e+308);

    ControlValue integer (ControlValue::Kind::integer);
    integer.setToMin();
    EXPECT_EQ (integer.getInteger(), std::numeric_limits<int32_t>::min());
    integer.setToMax();
    EXPECT_EQ (integer.getInteger(), std::numeric_limits<int32_t>::max());

    ControlValue logic (ControlValue::Kind::logic);
    logic.setToMin();
    EXPECT_FALSE (logic.getLogic());
    logic.setToMax();
    EXPECT_TRUE (logic.getLogic());

    ControlValue polar (ControlValue::Kind::polar);
    polar.setToMin();
    EXPECT_EQ (polar.getPolar(), -1.0);
    polar.setToMax();
    EXPECT_EQ (polar.getPolar(), 1.0);

    EXPECT_FALSE (ControlValue::hasRange (ControlValue::Kind::scratch));
    EXPECT_FALSE (ControlValue::hasRange (ControlValue::Kind::trigger));
    EXPECT_TRUE (ControlValue::hasRange (ControlValue::Kind::modifier));
    EXPECT_EQ (ControlValue::kindName (ControlValue::Kind::normal), "Normal");
    // A number that is no known kind gives an empty name.
    EXPECT_EQ (ControlValue::kindName (9), "");
}

TEST (ControlValue, ScratchDefaultKeepsPitchBendAndStringDefaultRemovesTheText)
{
    control::ScratchGesture gesture;
    // All fields are moved away from their defaults first, so that each reset below is visible.
    gesture.touch = gesture.move = gesture.usePosition = gesture.shouldPitchBend = true;
    gesture.speed = -2.0;
    gesture.position = 5.0;
    gesture.timeStamp = 9.0;
    ControlValue scratch (ControlValue::scratchTag, gesture);
    scratch.setDefault();

    auto& g = scratch.getScratch();
    EXPECT_FALSE (g.touch || g.move || g.usePosition);
    EXPECT_EQ (g.speed, 1.0);
    EXPECT_EQ (g.position, 0.0);
    EXPECT_EQ (g.timeStamp, 0.0);
    // Pitch bend is the one setting that setDefault carries over from the old gesture.
    EXPECT_TRUE (g.shouldPitchBend);

    // A new Scratch value by kind has nothing to keep: it starts without pitch bend, whatever the memory
    // it is built in held before.
    alignas (ControlValue) unsigned char storage[sizeof (ControlValue)];
    // Filling the storage with ones makes a field the constructor forgot to set show up, where
    // fresh memory might happen to be zero.
    std::memset (storage, 0xff, sizeof (storage));
    auto* byKind = new (storage) ControlValue (ControlValue::Kind::scratch);
    EXPECT_FALSE (byKind->getScratch().shouldPitchBend);
    EXPECT_EQ (byKind->getScratch().speed, 1.0);
    // Placement new does not own the storage, so the destructor has to be called by hand and
    // nothing is freed.
    byKind->~ControlValue();

    ControlValue text (ControlValue::stringTag, "hello");
    text.setDefault();
    EXPECT_TRUE (text.isString());
    // The value stays a string but has no text, which getString reports as a null pointer.
    EXPECT_EQ (text.getString(), nullptr);
}

TEST (ControlValue, EqualityTreatsTriggersAsNewEventsAndNoneAsOneValue)
{
    // Each trigger counts as a new event, so comparing the same object with itself still gives
    // unequal. Code that skips unchanged values by equality will therefore let every trigger
    // through.
    EXPECT_NE (ControlValue::trigger, ControlValue::trigger);
    EXPECT_EQ (ControlValue(), ControlValue::none);
    EXPECT_NE (ControlValue::none, integerValue (0));
    EXPECT_EQ (ControlValue (ControlValue::stringTag, "a"), ControlValue (ControlValue::stringTag, "a"));
    EXPECT_NE (ControlValue (ControlValue::stringTag, "a"), ControlValue (ControlValue::stringTag, "A"));
}

TEST (ControlValue, OrderingGoesByKindThenByTheKindsComparison)
{
    // The two ends of the int32 range must order correctly, which a comparison by subtraction
    // would get wrong through overflow. The minimum is written as a difference because 2147483648
    // does not fit an int.
    EXPECT_TRUE (integerValue (-2147483647 - 1) < integerValue (2147483647));
    EXPECT_FALSE (integerValue (2147483647) < integerValue (-2147483647 - 1));
    // The kind decides first: logic true comes before integer 0, and integer 5 does not come
    // before logic false.
    EXPECT_TRUE (ControlValue (ControlValue::logicTag, true) < integerValue (0));
    EXPECT_FALSE (integerValue (5) < ControlValue (ControlValue::logicTag, false));
    EXPECT_TRUE (ControlValue::none < ControlValue::trigger);
    EXPECT_FALSE (ControlValue::none < ControlValue::none);
    // Triggers are unequal, yet neither orders before the other, so an ordered set would keep only
    // one of them.
    EXPECT_FALSE (ControlValue::trigger < ControlValue::trigger);
    // A string with text orders before one without text.
    EXPECT_TRUE (ControlValue (ControlValue::stringTag, "a") < ControlValue (ControlValue::stringTag));
    EXPECT_FALSE (ControlValue (ControlValue::stringTag) < ControlValue (ControlValue::stringTag, "a"));

    control::ScratchGesture early, late;
    // The earlier time stamp wins although that gesture has the larger position.
    late.timeStamp = 1.0;
    early.position = 100.0;
    EXPECT_TRUE (ControlValue (ControlValue::scratchTag, early) <
                 ControlValue (ControlValue::scratchTag, late));
}

TEST (ControlValue, CopiesOwnTheirTextAndAssigningNoneClearsTheValue)
{
    ControlValue original (ControlValue::stringTag, "text");
    ControlValue copy (original);
    ASSERT_NE (copy.getString(), nullptr);
    EXPECT_NE (copy.getString(), original.getString());
    // Changing the original must not reach the copy, which holds its own text.
    original.setString (juce::String ("changed"));
    EXPECT_EQ (*copy.getString(), "text");

    auto five = integerValue (5);
    five = ControlValue::none;
    EXPECT_TRUE (five.isNone());
}

TEST (ControlValue, NumbersPrintWithSixSignificantDigitsInEveryLocale)
{
    // A decimal comma in the C locale must not leak into the texts.
    auto* previous = std::setlocale (LC_NUMERIC, "de_DE.UTF-8");

    // Six significant digits are kept, so 0.1234567 is rounded to 0.123457. An exponent appears
    // once the number needs more than six digits before the point, as for 1e+06, or is very small.
    // Negative zero loses its sign.
    EXPECT_EQ (realValue (0.1234567).toString(), "0.123457");
    EXPECT_EQ (realValue (2.5).toString(), "2.5");
    EXPECT_EQ (realValue (3.0).toString(), "3");
    EXPECT_EQ (realValue (1.0e6).toString(), "1e+06");
    EXPECT_EQ (realValue (0.00001).toString(), "1e-05");
    EXPECT_EQ (realValue (-0.0).toString(), "0");
    EXPECT_EQ (normalValue (0.5).toString(), ".[0.5]");
    EXPECT_EQ (normalValue (1.0).toString(), ".[1]");
    EXPECT_EQ (ControlValue (ControlValue::polarTag, 0.25).toString(), ".{0.25}");
    EXPECT_EQ (integerValue (-12).toString(), "-12");
    EXPECT_EQ (ControlValue::none.toString(), "nil");
    EXPECT_EQ (ControlValue::trigger.toString(), ".");
    EXPECT_EQ (ControlValue (ControlValue::stringTag, "hello").toString(), "hello");
    // The fields print in the order touch, move, usePosition, speed, position, timeStamp. Pitch
    // bend is not part of the text.
    EXPECT_EQ (ControlValue (ControlValue::scratchTag).toString(), "~{ false false false 1 0 0 }");

    // setlocale returns null when the locale is not installed, and then nothing was changed. The
    // checks above use EXPECT so that a failure still reaches this line and the comma does not
    // stay on for later tests.
    if (previous != nullptr)
        std::setlocale (LC_NUMERIC, "C");
}

TEST (ControlValue, TypedFormsReadBackToEqualValues)
{
    control::ScratchGesture gesture;
    gesture.touch = true;
    gesture.usePosition = true;
    gesture.speed = -0.75;
    // This position has exactly six significant digits. With one more it would be rounded in print
    // and not read back equal.
    gesture.position = 12345.5;
    gesture.timeStamp = 3.0;

    const std::vector<ControlValue> values{
        ControlValue::none,
        ControlValue (ControlValue::logicTag, true),
        ControlValue (ControlValue::logicTag, false),
        integerValue (-2147483647 - 1),
        integerValue (2147483647),
        normalValue (0.0),
        normalValue (0.5),
        normalValue (1.0),
        normalValue (0.00001),
        ControlValue (ControlValue::polarTag, -1.0),
        ControlValue (ControlValue::polarTag, -0.25),
        ControlValue (ControlValue::polarTag, 1.0),
        realValue (2.5),
        realValue (-0.125),
        realValue (1.0e6),
        realValue (-2.5e-7),
        realValue (1.5e300),
        ControlValue (ControlValue::scratchTag),
        ControlValue (ControlValue::scratchTag, gesture),
    };

    for (auto& value : values)
    {
        SCOPED_TRACE (value.toString().toStdString());
        // Starting from a string shows that parse replaces the kind and drops the old text.
        ControlValue read (ControlValue::stringTag, "previous");
        ASSERT_TRUE (read.parse (value.toString()));
        EXPECT_EQ (read.getKind(), value.getKind());
        EXPECT_EQ (read, value);
    }

    // The trigger is kept out of the list above because it would fail the equality check even when
    // read correctly.
    ControlValue read;
    ASSERT_TRUE (read.parse ("."));
    EXPECT_TRUE (read.isTrigger());
}

TEST (ControlValue, BareNumbersReadAsIntegersFirst)
{
    // An integral Real and a Modifier print as a bare integer, which is an Integer's form.
    ControlValue read;
    // 3.0 prints as "3", and parse tries an integer before a real, so the kind changes on the way.
    // Code that needs the original kind cannot rely on the text alone.
    ASSERT_TRUE (read.parse (realValue (3.0).toString()));
    EXPECT_EQ (read, integerValue (3));

    ASSERT_TRUE (read.parse (ControlValue (ControlValue::modifierTag, 3).toString()));
    EXPECT_EQ (read, integerValue (3));
}

TEST (ControlValue, ReadsTheDocumentedTexts)
{
    struct Case
    {
        const char* text;
        ControlValue expected;
    };
    // Texts outside a kind's range are accepted and clamped: ".[2.5]" becomes 1.0 and ".{-3}"
    // becomes -1.0. Spaces around a number are skipped, and a point or an exponent is enough to
    // make it a real.
    const Case cases[]{
        {"nil", ControlValue::none},
        {"false", ControlValue (ControlValue::logicTag, false)},
        {".{0.25}", ControlValue (ControlValue::polarTag, 0.25)},
        {".[2.5]", normalValue (1.0)},
        {".{-3}", ControlValue (ControlValue::polarTag, -1.0)},
        {"  -0.5 ", realValue (-0.5)},
        {"1.", realValue (1.0)},
        {"1E3", realValue (1000.0)},
        {"~{ true false true 1.5 2 0.25 }",
         []
         {
             control::ScratchGesture g;
             g.touch = g.usePosition = true;
             g.speed = 1.5;
             g.position = 2.0;
             g.timeStamp = 0.25;
             return ControlValue (ControlValue::scratchTag, g);
         }()},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // No case expects the integer 99, so a parse that succeeded without storing anything would
        // be caught.
        ControlValue read (ControlValue::integerTag, 99);
        ASSERT_TRUE (read.parse (juce::String (c.text)));
        EXPECT_EQ (read.getKind(), c.expected.getKind());
        EXPECT_EQ (read, c.expected);
    }
}

TEST (ControlValue, BadOrLeftOverTextFailsAndLeavesTheValueAsItWas)
{
    // The whole text must be used up, so ".[0.5] rest" and "true false" fail although they begin
    // with a valid value. "99999999999" does not fit an int32 and is refused, not clamped or read
    // as a real.
    const char* texts[]{"hello",       "a = b",     "SetNormal(0.5)", ".[0.5", ".[abc]", "true false",
                        ".[0.5] rest", "~{ true }", "99999999999",    "1.5 @", "=",      "~{ 0 0 2 1 0 0 }"};

    for (auto* text : texts)
    {
        SCOPED_TRACE (text);
        ControlValue value (ControlValue::normalTag, 0.75);
        EXPECT_FALSE (value.parse (juce::String (text)));
        EXPECT_EQ (value, normalValue (0.75));
    }

    // No text at all reads as a String would: nothing changes.
    ControlValue value (ControlValue::normalTag, 0.75);
    // Blank text counts as success, so a true result does not prove that a new value was stored.
    EXPECT_TRUE (value.parse (juce::String (" ")));
    EXPECT_EQ (value, normalValue (0.75));
}

TEST (ControlValue, AStringHasNoReadFormAndDoesNotRoundTrip)
{
    ControlValue value (ControlValue::integerTag, 7);
    // A string prints as its bare text without quotes, and parse does not turn an unknown word
    // into a string.
    EXPECT_FALSE (value.parse (ControlValue (ControlValue::stringTag, "hello").toString()));
    EXPECT_EQ (value, integerValue (7));
}
