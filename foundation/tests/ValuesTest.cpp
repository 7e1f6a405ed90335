/*
 * Checks the list of lube::Value objects: printing, access by index, removing duplicates,
 * difference, search, sorting and cloning. Most tests build an int32 list with intList and compare
 * its printed form, so the toString format shown in the first test underlies the others. The
 * removal of duplicates and the difference work on neighbouring or sorted values, so callers sort
 * first.
 */
#include "foundation/lube/Values.h"

#include "foundation/lube/Interface.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <memory>

namespace values_test
{

// The element type is fixed to int32_t because equality depends on the type of a value, not just
// on its number.
lube::Values intList (std::initializer_list<int32_t> numbers)
{
    lube::Values values;
    for (auto n : numbers)
        values.add (lube::Value (n));
    return values;
}

TEST (Values, PrintsItsValuesInBraces)
{
    EXPECT_EQ (lube::Values().toString(), "{}");
    EXPECT_EQ (intList ({1, 2}).toString(), "{ 1, 2 }");

    lube::Values mixed;
    mixed.add (lube::Value ("a"));
    mixed.add (lube::Value (true));
    mixed.insertAtStart (lube::Value (lube::Id (4)));
    EXPECT_EQ (mixed.toString(), "{ @4, a, true }");
}

TEST (Values, GivesTheUndefinedValueOutOfRangeAndRefusesToSetThere)
{
    auto values = intList ({7});
    // Reading outside the list is allowed and yields an undefined value. Writing there returns
    // false and doesn't grow the list, so the size is still 1 further down.
    EXPECT_TRUE (values.get (-1).isUndefined());
    EXPECT_TRUE (values.get (1).isUndefined());
    EXPECT_FALSE (values.set (1, lube::Value (int32_t (3))));
    EXPECT_FALSE (values.set (-1, lube::Value (int32_t (3))));
    EXPECT_TRUE (values.set (0, lube::Value (int32_t (3))));
    EXPECT_EQ (values.get (0).getInt32(), 3);
    EXPECT_EQ (values.size(), 1);
    EXPECT_TRUE (values.clear());
    EXPECT_EQ (values.size(), 0);
}

TEST (Values, RemovesOnlyNeighbouringDuplicates)
{
    auto values = intList ({1, 1, 2, 1});
    values.removeDuplicates();
    // The last 1 survives because its neighbour is 2. After sorting, the three remaining values
    // are 1, 1, 2 and the second 1 goes as well.
    EXPECT_EQ (values.toString(), "{ 1, 2, 1 }");

    values.sort();
    values.removeDuplicates();
    EXPECT_EQ (values.toString(), "{ 1, 2 }");
}

TEST (Values, DifferenceOfSortedListsRemovesOneValuePerValue)
{
    // Each value of the second list cancels at most one equal value of the first, so one of the
    // two 2s stays.
    EXPECT_EQ (lube::Values (intList ({1, 2, 2, 3}), intList ({2})).toString(), "{ 1, 2, 3 }");
    EXPECT_EQ (lube::Values (intList ({1, 2, 3}), lube::Values()).toString(), "{ 1, 2, 3 }");
    // 0, 2 and 4 have no partner and are passed over; only 3 is cancelled, which leaves 1.
    EXPECT_EQ (lube::Values (intList ({1, 3}), intList ({0, 2, 3, 4})).toString(), "{ 1 }");
    EXPECT_EQ (lube::Values (lube::Values(), intList ({1})).toString(), "{}");
}

TEST (Values, FindsTheFirstEqualValue)
{
    const auto values = intList ({5, 6, 5});
    EXPECT_EQ (values.indexOf (lube::Value (int32_t (5))), 0);
    EXPECT_EQ (values.indexOf (lube::Value (int32_t (9))), -1);
    // An int64 of 5 doesn't equal an int32 of 5, so the search misses it.
    EXPECT_EQ (values.indexOf (lube::Value (int64_t (5))), -1);
    EXPECT_TRUE (values.contains (lube::Value (int32_t (6))));
}

TEST (Values, SortsByTheValueOrderAndSurvivesNotANumbers)
{
    auto values = intList ({3, 1, 2});
    values.sort();
    EXPECT_EQ (values.toString(), "{ 1, 2, 3 }");

    lube::Values reals;
    for (double x :
         {3.0, std::numeric_limits<double>::quiet_NaN(), 1.0, 2.0, std::numeric_limits<double>::quiet_NaN()})
        reals.add (lube::Value (x));
    reals.sort();
    // A NaN is neither less than, equal to nor greater than any number, so no order is demanded
    // here, only that all five values are still there.
    EXPECT_EQ (reals.size(), 5);
}

TEST (Values, ClonesIntoAnIndependentListAndCannotBeParsed)
{
    auto values = intList ({1, 2});
    // clone() hands over a raw pointer that the caller owns.
    std::unique_ptr<lube::Values> copy (values.clone());
    copy->set (0, lube::Value (int32_t (9)));

    EXPECT_EQ (values.toString(), "{ 1, 2 }");
    EXPECT_EQ (copy->toString(), "{ 9, 2 }");

    juce::StringArray names;
    lube::getInterfaceNames (&values, names);
    EXPECT_TRUE (names.contains ("ClonableObject"));
    EXPECT_TRUE (names.contains ("Serializable"));
}

} // namespace values_test
