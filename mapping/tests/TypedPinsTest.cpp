/*
 * Runs the pin classes through their text forms, defaults, connections and receiving, largely from
 * tables of cases that a loop walks. The tables hold functions that build a pin rather than pins,
 * so one loop can cover different classes and give each case a fresh pin. Values go in through
 * setValueText, direct stores, traverse or receive, and mostly come back out as text through
 * textOf. A RecordingListener counts traversals and the probe chip lists the pins it was run for,
 * so the tests can tell a value that was merely stored from one that was passed on. Pins that need
 * no chip get a null owner.
 */
#include "mapping/circuit/EnumPin.h"
#include "mapping/circuit/LogicPin.h"
#include "mapping/circuit/NormalPin.h"
#include "mapping/circuit/NumberText.h"
#include "mapping/circuit/PolarPin.h"
#include "mapping/circuit/StringArrayPin.h"
#include "mapping/circuit/StringPin.h"
#include "mapping/circuit/TriggerPin.h"
#include "mapping/circuit/Value2Pin.h"
#include "mapping/circuit/ValueArrayPin.h"
#include "mapping/circuit/ValuePin.h"
#include "mapping/tests/support/CircuitProbes.h"

#include <gtest/gtest.h>

#include <locale>
#include <string>

using namespace mapping;
using mapping_testing::makeProbe;
using mapping_testing::RecordingListener;

namespace
{

using MakePin = ChipPin* (*)(Chip*);

// Matches the MakePin signature, so make<IntPin> can stand in a table as a plain function pointer.
// The result is a raw new pin; the loops over the tables put it into a core::Ref at once.
template <typename Pin> ChipPin* make (Chip* chip)
{
    return new Pin (chip);
}

// Items are numbered in the order they are added, so A is index 0 and B is index 1. The index
// checks further down rely on that order.
ChipPin* makeEnumAB (Chip* chip)
{
    auto* pin = new EnumPin (chip);
    pin->addItem ("A");
    pin->addItem ("B");
    return pin;
}

ChipPin* makeEnumABC (Chip* chip)
{
    // The downcast holds because makeEnumAB creates an EnumPin. C then becomes index 2, an index
    // the A, B list does not have.
    auto* pin = static_cast<EnumPin*> (makeEnumAB (chip));
    pin->addItem ("C");
    return pin;
}

// An enumeration pin of a class of its own.
class OtherEnumPin : public EnumPin
{
public:
    // The item is added in the constructor so that make<OtherEnumPin> needs no further setup. With
    // X at index 0, this pin can take index 0 from an A, B pin although the texts differ.
    explicit OtherEnumPin (Chip* ownerChip) : EnumPin (ownerChip) { addItem ("X"); }
};

juce::String textOf (const ChipPin& pin)
{
    // The start text makes a getValueText that returns true without writing show up as "untouched"
    // in the comparison. The check is an EXPECT because an ASSERT cannot be used in a function
    // that returns a value.
    juce::String text ("untouched");
    EXPECT_TRUE (pin.getValueText (text));
    return text;
}

} // namespace

TEST (TypedPins, TextsAreReadAndWrittenInTheirForms)
{
    struct Case
    {
        const char* name;
        MakePin makePin;
        const char* before; // set first without propagation, or null
        const char* text;
        // The answer expected from setValueText, the same with and without propagation.
        bool accepted;
        // The text read back afterwards. For a refused text it equals the one in before, since a
        // refusal must leave the value as it was.
        const char* written;
        // Array pins traverse once per element added: "[1, 2, 3]" gives 3, and "[]" gives 0
        // although it is accepted.
        int traversals; // with propagation, when accepted
    };

    // Text without digits is accepted as 0, while a number outside the pin's range is refused: "x"
    // turns an int pin from 3 to 0, but "2147483648" leaves it at 3. For doubles, too small and
    // too large differ in the same way: "1e-400" is taken as 0 and "1e999" is refused. Pairs are
    // stricter about blanks: "3 " is refused, and " 5 6" yields 5 for both numbers. Arrays append,
    // so "[4]" on top of "[1, 2, 3]" gives four elements, and one bad element refuses the whole
    // text.
    const Case cases[] = {
        {"logic on", make<LogicPin>, nullptr, "on", true, "on", 1},
        {"logic off", make<LogicPin>, "on", "off", true, "off", 1},
        {"logic in capitals", make<LogicPin>, "on", "On", false, "on", 0},
        {"logic yes", make<LogicPin>, "on", "yes", false, "on", 0},
        {"normal above 1", make<NormalPin>, "0.25", "1.5", false, "0.25", 0},
        {"normal below 0", make<NormalPin>, "0.25", "-0.5", false, "0.25", 0},
        {"normal without digits", make<NormalPin>, "0.25", "none", true, "0", 1},
        {"normal quarter", make<NormalPin>, nullptr, "0.25", true, "0.25", 1},
        {"normal one", make<NormalPin>, nullptr, "1", true, "1", 1},
        {"normal nan", make<NormalPin>, "0.25", "nan", false, "0.25", 0},
        {"normal beyond doubles", make<NormalPin>, "0.25", "1e999", false, "0.25", 0},
        {"polar -1", make<PolarPin>, nullptr, "-1", true, "-1", 1},
        {"polar 1", make<PolarPin>, nullptr, "1", true, "1", 1},
        {"polar -1.01", make<PolarPin>, "0.5", "-1.01", false, "0.5", 0},
        {"polar inf", make<PolarPin>, "0.5", "-inf", false, "0.5", 0},
        {"8-bit 256", make<UnsignedCharPin>, "3", "256", false, "3", 0},
        {"8-bit -1", make<UnsignedCharPin>, "3", "-1", false, "3", 0},
        {"8-bit blank then 7", make<UnsignedCharPin>, nullptr, " 7", true, "7", 1},
        {"8-bit plus sign", make<UnsignedCharPin>, nullptr, "+255", true, "255", 1},
        {"16-bit top", make<UnsignedShortPin>, nullptr, "65535", true, "65535", 1},
        {"16-bit beyond", make<UnsignedShortPin>, "3", "65536", false, "3", 0},
        {"int top", make<IntPin>, nullptr, "2147483647", true, "2147483647", 1},
        {"int bottom", make<IntPin>, nullptr, "-2147483648", true, "-2147483648", 1},
        {"int beyond top", make<IntPin>, "3", "2147483648", false, "3", 0},
        {"int beyond bottom", make<IntPin>, "3", "-2147483649", false, "3", 0},
        {"int beyond 64 bits", make<IntPin>, "3", "99999999999999999999999", false, "3", 0},
        {"int without digits", make<IntPin>, "3", "x", true, "0", 1},
        {"int stops at other text", make<IntPin>, nullptr, " -12abc", true, "-12", 1},
        {"mod pin as int", make<ModPin>, nullptr, "+4", true, "4", 1},
        {"double small", make<DoublePin>, nullptr, "0.0000001", true, "1e-07", 1},
        {"double large", make<DoublePin>, nullptr, "2e6", true, "2e+06", 1},
        {"double six digits", make<DoublePin>, nullptr, "3.14159265", true, "3.14159", 1},
        {"double many digits", make<DoublePin>, nullptr, "0.000000000000000000000000001234", true,
         "1.234e-27", 1},
        {"double underflow", make<DoublePin>, nullptr, "1e-400", true, "0", 1},
        {"double huge exponent", make<DoublePin>, "2", "1e99999999999999999999", false, "2", 0},
        {"double nan", make<DoublePin>, "2", "NaN", false, "2", 0},
        {"double infinity", make<DoublePin>, "2", "infinity", false, "2", 0},
        {"int pair", make<Int2Pin>, nullptr, "3 4", true, "3 4", 1},
        {"int pair of one", make<Int2Pin>, "1 2", "3", false, "1 2", 0},
        {"int pair ending in a blank", make<Int2Pin>, "1 2", "3 ", false, "1 2", 0},
        {"int pair after a blank", make<Int2Pin>, nullptr, " 5 6", true, "5 5", 1},
        {"int pair beyond", make<Int2Pin>, "1 2", "1 2147483648", false, "1 2", 0},
        {"16-bit pair beyond", make<UnsignedShort2Pin>, "1 2", "70000 1", false, "1 2", 0},
        {"8-bit pair", make<UnsignedChar2Pin>, nullptr, "255 0", true, "255 0", 1},
        {"8-bit pair beyond", make<UnsignedChar2Pin>, "1 2", "1 256", false, "1 2", 0},
        {"double pair", make<Double2Pin>, nullptr, "0.5 -1", true, "0.5 -1", 1},
        {"double pair nan", make<Double2Pin>, "1 2", "nan 1", false, "1 2", 0},
        {"enum empty text", makeEnumAB, "B", "", true, "A", 1},
        {"enum item", makeEnumAB, nullptr, "B", true, "B", 1},
        {"enum unknown", makeEnumAB, "B", "C", false, "B", 0},
        {"enum other case", makeEnumAB, "B", "a", false, "B", 0},
        {"enum without items", make<EnumPin>, nullptr, "", true, "", 1},
        {"string", make<StringPin>, nullptr, "any text, kept", true, "any text, kept", 1},
        {"string list", make<StringArrayPin>, nullptr, "a\nb", true, "a\nb", 1},
        {"string list empty", make<StringArrayPin>, "a", "", true, "", 1},
        {"string list trailing line feed", make<StringArrayPin>, nullptr, "a\n", true, "a\n", 1},
        {"int array", make<IntArrayPin>, nullptr, "[1, 2, 3]", true, "[1, 2, 3]", 3},
        {"int array empty body", make<IntArrayPin>, "[5]", "[]", true, "[5]", 0},
        {"int array appends", make<IntArrayPin>, "[1, 2, 3]", "[4]", true, "[1, 2, 3, 4]", 1},
        {"int array without brackets", make<IntArrayPin>, "[5]", "1, 2", false, "[5]", 0},
        {"int array unclosed", make<IntArrayPin>, "[5]", "[1, 2", false, "[5]", 0},
        {"int array opening only", make<IntArrayPin>, "[5]", "[", false, "[5]", 0},
        {"int array element beyond", make<IntArrayPin>, "[5]", "[1, 2147483648]", false, "[5]", 0},
        {"double array", make<DoubleArrayPin>, nullptr, "[.25, 0, .55, .30]", true, "[0.25, 0, 0.55, 0.3]",
         4},
        {"double array nan element", make<DoubleArrayPin>, "[5]", "[1, nan]", false, "[5]", 0},
        {"trigger", make<TriggerPin>, nullptr, "whatever", true, "", 1},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // Both rounds expect the same answer and the same text; the number of traversals is what
        // differs. The pin is rebuilt for each round because a second write to an array pin would
        // append to the first.
        for (const bool propagate : {true, false})
        {
            // Declared ahead of the pin, so the pin's reference is released before the chip goes
            // out of scope.
            auto chip = makeProbe();
            core::Ref<ChipPin> pin = c.makePin (chip.get());
            if (c.before != nullptr)
            {
                // Stops the test if the starting value is refused, since the checks below compare
                // against it. No listener is registered yet, so leaving here leaves no pointer to
                // one behind.
                ASSERT_TRUE (pin->setValueText (c.before, false));
            }

            RecordingListener listener;
            // Added after the starting value is set, so the count covers the tested call alone.
            pin->addListener (&listener);

            EXPECT_EQ (pin->setValueText (c.text, propagate), c.accepted);
            EXPECT_EQ (textOf (*pin), juce::String (c.written));
            // The condition groups as (propagate && accepted) ? traversals : 0, so a refused text
            // must not traverse even when propagation was asked for.
            EXPECT_EQ ((int)listener.heard.size(), propagate && c.accepted ? c.traversals : 0);
            // The listener is declared after the pin and is destroyed first, so it has to be taken
            // off before the pin would be left holding its address.
            pin->removeListener (&listener);
        }
    }
}

TEST (TypedPins, StringListsSplitAtEveryLineFeed)
{
    struct Case
    {
        const char* text;
        juce::StringArray items;
    };

    // A text with n line feeds gives n + 1 items, so "\n\n" gives three empty ones. The empty text
    // is the exception and gives no item rather than one empty item. A carriage return is kept as
    // part of its item.
    const Case cases[] = {
        {"", {}}, {"a\nb", {"a", "b"}}, {"a\n", {"a", ""}}, {"\n\n", {"", "", ""}}, {"a b\r", {"a b\r"}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        StringArrayPin pin (nullptr);
        EXPECT_TRUE (pin.setValueText (c.text, false));
        EXPECT_EQ (pin.value(), c.items);
    }
}

TEST (TypedPins, EveryClassStartsAtItsDefaultText)
{
    struct Case
    {
        const char* name;
        MakePin makePin;
        const char* defaultText;
    };

    // An enumeration pin starts at its first item, or at the empty text when it has none. Pairs
    // start with both numbers at 0, and arrays start empty, which is written as "[]".
    const Case cases[] = {
        {"trigger", make<TriggerPin>, ""},
        {"logic", make<LogicPin>, "off"},
        {"normal", make<NormalPin>, "0"},
        {"polar", make<PolarPin>, "0"},
        {"string", make<StringPin>, ""},
        {"string list", make<StringArrayPin>, ""},
        {"enum A, B", makeEnumAB, "A"},
        {"enum without items", make<EnumPin>, ""},
        {"8-bit", make<UnsignedCharPin>, "0"},
        {"16-bit", make<UnsignedShortPin>, "0"},
        {"int", make<IntPin>, "0"},
        {"mod", make<ModPin>, "0"},
        {"double", make<DoublePin>, "0"},
        {"8-bit pair", make<UnsignedChar2Pin>, "0 0"},
        {"16-bit pair", make<UnsignedShort2Pin>, "0 0"},
        {"int pair", make<Int2Pin>, "0 0"},
        {"double pair", make<Double2Pin>, "0 0"},
        {"int array", make<IntArrayPin>, "[]"},
        {"double array", make<DoubleArrayPin>, "[]"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        core::Ref<ChipPin> pin = c.makePin (nullptr);
        // A new pin's default text and its current value are read through different calls, so both
        // are compared with the expected text.
        EXPECT_EQ (pin->getDefaultValueText(), juce::String (c.defaultText));
        EXPECT_EQ (textOf (*pin), juce::String (c.defaultText));
    }
}

TEST (TypedPins, AnEnumOutsideItsListWritesAndNamesNothing)
{
    EnumPin pin (nullptr);
    pin.addItem ("A");
    pin.addItem ("B");

    // With two items, 2 is the first index past the end, and -1 is the index that the receiving
    // test below uses for no selection. storeIndex takes them all unchecked, and textOf still
    // expects getValueText to answer true, with an empty text.
    for (const int index : {-1, 2, 1000, -7})
    {
        SCOPED_TRACE (index);
        pin.storeIndex (index);
        EXPECT_EQ (textOf (pin), "");
        EXPECT_EQ (pin.getItem (index), "");
    }
}

TEST (TypedPins, ANormalPinWritesItsFloatAsTheDecimalItWasGiven)
{
    NormalPin pin (nullptr);
    pin.storeValue (0.1);
    EXPECT_EQ (textOf (pin), "0.1");
    // Compares with the float widened to double, about 0.10000000149, which is not equal to the
    // double 0.1. The text above is still "0.1" despite this difference.
    EXPECT_EQ (pin.getValue(), (double)0.1f);
}

TEST (TypedPins, NumbersAreWrittenWithAPointWhateverTheGlobalLocale)
{
    // A facet that changes nothing but the decimal point, so code that formats or reads by the
    // global locale would use "0,5" in place of "0.5".
    struct CommaPoint : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
    };

    // The new locale takes over the facet and frees it, so there is no delete here. The call
    // returns the locale that was in force, which is kept for putting back.
    const auto previous = std::locale::global (std::locale (std::locale::classic(), new CommaPoint));
    const auto written = NumberText::writeDecimal (0.5);
    DoublePin pin (nullptr);
    // A reader that followed the comma would stop at the point and get 1 instead of 1.25.
    const bool read = pin.setValueText ("1.25", false);
    // Put back before the checks, so that failure messages and later tests run under the earlier
    // locale.
    std::locale::global (previous);

    EXPECT_EQ (written, "0.5");
    EXPECT_TRUE (read);
    EXPECT_EQ (pin.value, 1.25);
}

TEST (TypedPins, ConnectionsFollowTheValueClasses)
{
    struct Case
    {
        const char* name;
        MakePin source;
        MakePin target;
        bool connects;
        bool received; // the target's answer when handed the source
    };

    // Connecting goes by class: int and mod pins connect both ways, as do an enumeration pin and
    // one derived from it, but int does not connect to double, nor 8-bit to 16-bit. The two
    // answers differ in one row: a trigger pin cannot be connected from a logic pin, yet answers
    // true when handed one directly.
    const Case cases[] = {
        {"int to mod", make<IntPin>, make<ModPin>, true, true},
        {"mod to int", make<ModPin>, make<IntPin>, true, true},
        {"int to double", make<IntPin>, make<DoublePin>, false, false},
        {"8-bit to 16-bit", make<UnsignedCharPin>, make<UnsignedShortPin>, false, false},
        {"logic to logic", make<LogicPin>, make<LogicPin>, true, true},
        {"logic to trigger", make<LogicPin>, make<TriggerPin>, false, true},
        {"trigger to trigger", make<TriggerPin>, make<TriggerPin>, true, true},
        {"trigger to logic", make<TriggerPin>, make<LogicPin>, false, false},
        {"normal to polar", make<NormalPin>, make<PolarPin>, false, false},
        {"polar to polar", make<PolarPin>, make<PolarPin>, true, true},
        {"string to string list", make<StringPin>, make<StringArrayPin>, false, false},
        {"string list to string list", make<StringArrayPin>, make<StringArrayPin>, true, true},
        {"enum to enum", makeEnumAB, makeEnumAB, true, true},
        {"enum to a derived enum", makeEnumAB, make<OtherEnumPin>, true, true},
        {"derived enum to enum", make<OtherEnumPin>, makeEnumAB, true, true},
        {"enum to int", makeEnumAB, make<IntPin>, false, false},
        {"int pair to int pair", make<Int2Pin>, make<Int2Pin>, true, true},
        {"int pair to 16-bit pair", make<Int2Pin>, make<UnsignedShort2Pin>, false, false},
        {"int to int pair", make<IntPin>, make<Int2Pin>, false, false},
        {"int array to int array", make<IntArrayPin>, make<IntArrayPin>, true, true},
        {"int array to double array", make<IntArrayPin>, make<DoubleArrayPin>, false, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        core::Ref<ChipPin> source = c.source (nullptr);
        core::Ref<ChipPin> target = c.target (nullptr);
        EXPECT_EQ (source->canConnect (target.get()), c.connects);
        // connect must agree with canConnect, so a pair that is turned down by the one is not
        // joined by the other.
        EXPECT_EQ (source->connect (target.get()), c.connects);
        EXPECT_FALSE (source->canConnect (nullptr));
        // Calls the target directly, so the answer does not depend on whether the connection above
        // was made.
        EXPECT_EQ (target->receive (source.get()), c.received);
    }
}

TEST (TypedPins, AValueArrivingOverAConnectionIsCopiedAndRunsTheChip)
{
    auto sourceChip = makeProbe();
    auto targetChip = makeProbe();
    auto* intOut = sourceChip->output<IntPin> ("int");
    auto* pairOut = sourceChip->output<Int2Pin> ("pair");
    auto* modIn = targetChip->input<ModPin> ("mod", "0");
    auto* pairIn = targetChip->input<Int2Pin> ("pair", "0 0");
    // Stops the test when a connection fails, as the values below could not arrive.
    ASSERT_TRUE (intOut->connect (modIn));
    ASSERT_TRUE (pairOut->connect (pairIn));

    intOut->value = -17;
    // The value was written straight into the field; traverse is what carries it to the connected
    // pin.
    intOut->traverse();
    pairOut->first = 3;
    pairOut->second = 4;
    pairOut->traverse();

    EXPECT_EQ (modIn->value, -17);
    EXPECT_EQ (pairIn->first, 3);
    EXPECT_EQ (pairIn->second, 4);
    // Compares the whole list in order: one run of the target chip for each arriving value, told
    // with the pin that received it.
    EXPECT_EQ (targetChip->processed, (std::vector<ChipPin*>{modIn, pairIn}));
}

TEST (TypedPins, AnEnumTakesOnlyAnIndexItsOwnListHas)
{
    struct Case
    {
        const char* name;
        int sourceIndex;
        bool received;
        int targetIndex;
    };

    // The target lists A and B and starts at B.
    const Case cases[] = {
        {"the first item", 0, true, 0},
        {"no selection", -1, true, -1},
        {"an index beyond the list", 2, false, 1},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The source has three items, so index 2 is valid on its side and can be refused only
        // because of the target's shorter list.
        core::Ref<ChipPin> source = makeEnumABC (nullptr);
        auto* sourceEnum = static_cast<EnumPin*> (source.get());
        sourceEnum->storeIndex (c.sourceIndex);

        auto chip = makeProbe();
        auto* target = static_cast<EnumPin*> (makeEnumAB (chip.get()));
        // The text "B" sets the target to index 1, which is the index expected to remain after a
        // refusal.
        chip->addInputPin ("choice", target, "B");

        EXPECT_EQ (target->receive (source.get()), c.received);
        EXPECT_EQ (target->getIndex(), c.targetIndex);
        // The count covers the chip's whole life, so the 0 for a refusal also shows that setting
        // the starting text ran nothing. Receiving "no selection" does run the chip, as it is a
        // value like the others.
        EXPECT_EQ (chip->processed.size(), c.received ? 1u : 0u);
    }
}

TEST (TypedPins, AnArrayReceivingGrowsAndCopiesWithoutTraversing)
{
    struct Case
    {
        const char* name;
        const char* source;
        const char* target;
        const char* after;
    };

    // The source overwrites the front of the target, and elements beyond its length stay. So "[1]"
    // into "[7, 8, 9]" gives "[1, 8, 9]", and an empty source changes nothing. The target grows
    // when needed but does not shrink.
    const Case cases[] = {
        {"a longer source", "[1, 2, 3]", "[9]", "[1, 2, 3]"},
        {"an equal source", "[1, 2]", "[8, 9]", "[1, 2]"},
        {"a shorter source", "[1]", "[7, 8, 9]", "[1, 8, 9]"},
        {"an empty source", "[]", "[7]", "[7]"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto chip = makeProbe();
        IntArrayPin source (nullptr);
        ASSERT_TRUE (source.setValueText (c.source, false));
        auto* target = chip->input<IntArrayPin> ("values", c.target);
        RecordingListener listener;
        target->addListener (&listener);

        EXPECT_TRUE (target->receive (&source));
        EXPECT_EQ (textOf (*target), juce::String (c.after));
        // Unlike an enumeration pin, an array pin stores what it receives without running its chip
        // or telling its listeners.
        EXPECT_TRUE (listener.heard.empty());
        EXPECT_TRUE (chip->processed.empty());
        target->removeListener (&listener);
    }
}

TEST (TypedPins, LongTextsReadWithoutOverflow)
{
    const juce::String digits = juce::String::repeatedString ("9", 100000);

    IntPin integer (nullptr);
    EXPECT_FALSE (integer.setValueText (digits, false));
    EXPECT_FALSE (integer.setValueText ("-" + digits, false));
    // Length alone is no reason for refusal: 100000 zeros followed by 12 still read as 12.
    EXPECT_TRUE (integer.setValueText (juce::String::repeatedString ("0", 100000) + "12", false));
    EXPECT_EQ (integer.value, 12);

    DoublePin decimal (nullptr);
    EXPECT_FALSE (decimal.setValueText (digits, false));
    // The fraction falls short of 1 by far less than a double can hold, so it rounds to exactly
    // 1.0.
    EXPECT_TRUE (decimal.setValueText ("0." + digits, false));
    EXPECT_EQ (decimal.value, 1.0);
    // An exponent of 100000 digits with a minus sign underflows to 0 and is accepted, as "1e-400"
    // is in the table above.
    EXPECT_TRUE (decimal.setValueText ("1e-" + digits, false));
    EXPECT_EQ (decimal.value, 0.0);

    Int2Pin pair (nullptr);
    EXPECT_FALSE (pair.setValueText ("1 " + digits, false));
    // A long run of blanks between the numbers counts as one separator.
    EXPECT_TRUE (pair.setValueText ("1" + juce::String::repeatedString (" ", 100000) + "2", false));
    EXPECT_EQ (pair.second, 2);

    IntArrayPin array (nullptr);
    // Builds "[0, 1, ..., 9999" with the separator left out before the first number; the closing
    // bracket is added in the call. As the numbers count up, the last one shows that none was
    // dropped at the end.
    juce::String many ("[");
    for (int i = 0; i < 10000; ++i)
        many << (i > 0 ? ", " : "") << i;
    EXPECT_TRUE (array.setValueText (many + "]", false));
    EXPECT_EQ (array.values.size(), 10000);
    EXPECT_EQ (array.values.getLast(), 9999);
}
