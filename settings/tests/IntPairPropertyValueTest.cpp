/*
 * Checks that a pair of integers reads and writes its comma-separated text, and that its clone
 * keeps both the type and the numbers.
 */
#include "settings/IntPairPropertyValue.h"
#include "settings/PropertyValue.h"

#include <gtest/gtest.h>

namespace int_pair_test
{

TEST (IntPairPropertyValue, ReadsAndWritesItsTextForm)
{
    struct Case
    {
        const char* text;
        int first;
        int second;
    };

    // A lone number goes to the second integer, so "12" gives 0 and 12. A part that is no number
    // counts as 0, and a third part is ignored.
    const Case cases[] = {
        {"3,4", 3, 4}, {"12", 0, 12}, {"-5,-7", -5, -7}, {"", 0, 0}, {"x,9", 0, 9}, {"1,2,3", 1, 2},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // Starting from 8 and 8 shows that parsing sets both integers, even for an empty text.
        settings::IntPairPropertyValue pair (8, 8);
        pair.fromString (c.text);
        EXPECT_EQ (pair.first, c.first);
        EXPECT_EQ (pair.second, c.second);
    }

    EXPECT_EQ (settings::IntPairPropertyValue (3, 4).toString(), "3,4");
    EXPECT_EQ (settings::IntPairPropertyValue (-1, 0).toString(), "-1,0");
}

TEST (IntPairPropertyValue, IsItsOwnTypeAndClonesItsIntegers)
{
    const settings::IntPairPropertyValue pair (100, 200);
    std::unique_ptr<settings::CustomPropertyValue> copy (pair.clone());

    EXPECT_TRUE (copy->isSameTypeAs (pair));
    EXPECT_TRUE (copy->isOfType ("IntPair"));
    EXPECT_EQ (copy->toString(), "100,200");
    EXPECT_EQ (pair.getEmptyValue().toString(), "0,0");
}

} // namespace int_pair_test
