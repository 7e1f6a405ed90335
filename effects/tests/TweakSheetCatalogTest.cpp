/*
 * Registers built-in entry arrays under effect ids and checks how the catalog lists, finds and
 * flags them. The catalog works on the caller's arrays rather than on copies, so a change of
 * availability shows in the arrays themselves. Lookups that find nothing all answer the same
 * shared invalid entry.
 */
#include "effects/TweakSheetCatalog.h"

#include <gtest/gtest.h>

namespace tweak_sheet_catalog_test
{

TEST (TweakSheetCatalog, BuiltInEntriesAreListedByIdAndAnUnknownIdAnswersTheInvalidEntry)
{
    // The arrays are declared before the catalog and so outlive it, which matters because it
    // refers to them.
    static const uint8_t bytes[4] = {1, 2, 3, 4};
    fx::TweakSheetEntry first[2] = {fx::TweakSheetEntry::make (bytes, 4, "Echo", 0, 1, 1),
                                    fx::TweakSheetEntry::make (bytes, 2, "Twin", 1, 0, 2)};
    fx::TweakSheetEntry second[1] = {fx::TweakSheetEntry::make (bytes, 3, "Twin", 1, 0, 2)};
    fx::TweakSheetEntry other[1] = {fx::TweakSheetEntry::make (bytes, 1, "Other", 0, 1, 1)};

    fx::TweakSheetCatalog catalog;
    catalog.addBuiltIn (7, second, 1);
    catalog.addBuiltIn (2, first, 2);
    catalog.addBuiltIn (7, other, 1); // the id is taken: kept as it was

    // The 99 already in the vector must survive: ids are appended in ascending order, not in the
    // order 7, 2 of registration.
    std::vector<int> ids{99};
    catalog.listEffectIds (ids);
    EXPECT_EQ (ids, (std::vector<int>{99, 2, 7}));
    EXPECT_EQ (catalog.countBuiltIn (7), 1);
    EXPECT_EQ (catalog.builtInEntry (7, 0).getName(), "Twin");
    EXPECT_EQ (catalog.countBuiltIn (3), 0);
    EXPECT_EQ (catalog.countOwned (2), 0);

    const auto& invalid = catalog.builtInEntry (3, 0);
    EXPECT_EQ (invalid.getName(), "invalid");
    EXPECT_EQ (invalid.size, 0);
    EXPECT_EQ (invalid.data, nullptr);
    EXPECT_EQ (invalid.variant, 0);
    // Comparing addresses shows that an owned lookup, an unknown id and an index past the end
    // share one object.
    EXPECT_EQ (&catalog.ownedEntry (2, 0), &invalid);
    EXPECT_EQ (&catalog.builtInEntry (2, 5), &invalid);

    catalog.setAvailable ("Twin"); // the first in id order only
    EXPECT_EQ (first[1].available, 1);
    EXPECT_EQ (second[0].available, 0);
    catalog.setUnavailable ("Echo");
    EXPECT_EQ (first[0].available, 0);
    catalog.clearOwned();
}

TEST (TweakSheetEntry, ANameIsCutTo24CharactersAndStillEnds)
{
    // Of the 26 letters, Y and Z are dropped. The next name has exactly 24 and must lose none,
    // with the zero at index 24 in addition.
    const auto entry = fx::TweakSheetEntry::make (nullptr, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1, 1, 2);
    EXPECT_EQ (entry.getName(), "ABCDEFGHIJKLMNOPQRSTUVWX");
    EXPECT_EQ (entry.name[24], '\0');
    const auto exact = fx::TweakSheetEntry::make (nullptr, 0, "ABCDEFGHIJKLMNOPQRSTUVWX", 1, 1, 2);
    EXPECT_EQ (exact.getName().length(), 24);
    EXPECT_EQ (exact.attributeA, 1);
    EXPECT_EQ (exact.attributeB, 0);
    EXPECT_EQ (exact.variant, 2);
}

} // namespace tweak_sheet_catalog_test
