/*
 * Checks the one-line text form of a controller mapping, its tolerance for older or partial texts,
 * and its behaviour as a custom property value. Texts are parsed into a mapping and compared field
 * by field through expectFields, and some are printed again to show the current form. The parser
 * changes an existing object, so what it leaves alone matters as much as what it sets.
 */
#include "settings/ControllerMappingPropertyValue.h"
#include "settings/PropertyValue.h"

#include <gtest/gtest.h>

namespace controller_mapping_test
{
using settings::ControllerMappingPropertyValue;

// The members stand in the order of the mapping's constructor arguments, so an initialiser list
// here reads like a constructor call.
struct Fields
{
    const char* input;
    const char* output;
    int id;
    bool useIn;
    bool useOut;
    bool forced;
};

void expectFields (const ControllerMappingPropertyValue& mapping, const Fields& expected)
{
    EXPECT_EQ (mapping.getInputName(), juce::String (expected.input));
    EXPECT_EQ (mapping.getOutputName(), juce::String (expected.output));
    EXPECT_EQ (mapping.getControllerId(), expected.id);
    EXPECT_EQ (mapping.isInputUsed(), expected.useIn);
    EXPECT_EQ (mapping.isOutputUsed(), expected.useOut);
    EXPECT_EQ (mapping.isForced(), expected.forced);
}

TEST (ControllerMappingPropertyValue, PrintsAndParsesTheOneLineTextForm)
{
    ControllerMappingPropertyValue mapping;
    mapping.fromString ("in:A out:B useIn:1 useOut:0 forced:1 controllerId:7");

    expectFields (mapping, {"A", "B", 7, true, false, true});
    // The text puts the id last, while the constructor takes it before the three flags.
    EXPECT_EQ (mapping.toString(), "in:A out:B useIn:1 useOut:0 forced:1 controllerId:7");
    EXPECT_EQ (ControllerMappingPropertyValue ("X", "Y", -3, false, true, false).toString(),
               "in:X out:Y useIn:0 useOut:1 forced:0 controllerId:-3");
}

TEST (ControllerMappingPropertyValue, ParsesOlderAndPartialTextsReachingOnlyTheFieldsTheyHold)
{
    // Each case starts from a mapping whose fields all differ from what the text would give.
    const ControllerMappingPropertyValue start ("old in", "old out", 99, true, true, true);

    struct Case
    {
        const char* name;
        const char* text;
        Fields expected;
        // Null means that the printed form is not checked for this case.
        const char* printed;
    };

    // A field whose part of the text is missing keeps its start value, so "in:A" alone leaves "old
    // out" and 99. The forced flag is an exception: when the other flags are given without it, it
    // becomes false. Without the input key nothing is read, not even a controllerId that is
    // present. A flag is true for 1, so "2" and "true" both give false. The output name runs from
    // the first "out:" up to " useIn:", which gives "C out:B". An id without digits keeps 99.
    const Case cases[] = {
        {"the older 14-bit form",
         "in:A out:B useIn:1 useOut:1 14bits:1 controllerId:3",
         {"A", "B", 3, true, true, false},
         "in:A out:B useIn:1 useOut:1 forced:0 controllerId:3"},
        {"no forced key",
         "in:A out:B useIn:1 useOut:1 controllerId:3",
         {"A", "B", 3, true, true, false},
         nullptr},
        {"keys in another case", "IN:A OUT:B", {"A", "B", 99, true, true, true}, nullptr},
        {"only the input", "in:A", {"A", "old out", 99, true, true, true}, nullptr},
        {"no input key", "out:B controllerId:4", {"old in", "old out", 99, true, true, true}, nullptr},
        {"flags other than 1",
         "in:A out:B useIn:2 useOut:true forced:1 controllerId:4",
         {"A", "B", 4, false, false, true},
         nullptr},
        {"a name holding a key",
         "in:A out:C out:B useIn:1 useOut:1 forced:0 controllerId:5",
         {"A", "C out:B", 5, true, true, false},
         nullptr},
        {"an empty id",
         "in:A out:B useIn:0 useOut:0 forced:0 controllerId:",
         {"A", "B", 99, false, false, false},
         nullptr},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case parses into a fresh clone, so fields left alone show the start values and not
        // those of the case before. The caller owns the clone.
        std::unique_ptr<settings::CustomPropertyValue> parsed (start.clone());
        parsed->fromString (c.text);
        // The cast to a reference throws if the clone is of another type, which fails the test
        // instead of reading wrong memory.
        expectFields (dynamic_cast<const ControllerMappingPropertyValue&> (*parsed), c.expected);

        if (c.printed != nullptr)
        {
            EXPECT_EQ (parsed->toString(), c.printed);
        }
    }
}

TEST (ControllerMappingPropertyValue, HasOneEmptyInstanceAndComparesByText)
{
    const ControllerMappingPropertyValue mapping ("A", "B", 7, true, false, true);
    const auto& empty = mapping.getEmptyValue();

    // The second mapping is a temporary, so equal addresses show that the empty value is shared
    // and not part of each object.
    EXPECT_EQ (&empty, &ControllerMappingPropertyValue().getEmptyValue());
    EXPECT_EQ (empty.toString(), "in: out: useIn:0 useOut:0 forced:0 controllerId:0");
    EXPECT_EQ (mapping.getTypeName(), "ControllerMapping");
    EXPECT_TRUE (mapping.isOfType ("ControllerMapping"));
    EXPECT_TRUE (mapping.isSameTypeAs (empty));

    // The two values hold separately built mappings with equal contents, so comparing addresses
    // would wrongly call them different. The third differs in its id alone, 8 instead of 7.
    const settings::PropertyValue a (mapping),
        b (ControllerMappingPropertyValue ("A", "B", 7, true, false, true));
    const settings::PropertyValue c (ControllerMappingPropertyValue ("A", "B", 8, true, false, true));
    EXPECT_FALSE (a.differsFrom (b));
    EXPECT_TRUE (a.differsFrom (c));
}

} // namespace controller_mapping_test
