/*
 * Checks how a ControllerList numbers, orders, finds and announces its controllers. Each test
 * fills a fresh list with fixture controllers, then reads the result back through indices and ids.
 * Two tests run tables of cases; the third follows one list through adds, removes and a clear, so
 * its later expectations depend on the earlier calls.
 */
#include "mapping/controllers/ControllerList.h"
#include "mapping/tests/support/ControllerFixtures.h"

#include "foundation/tests/support/LogLines.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using controller_testing::plain;

std::vector<uint32_t> visibleIds (const control::ControllerList& list)
{
    std::vector<uint32_t> ids;

    for (int i = 0; i < list.getNumControllers (false); ++i)
        ids.push_back (list.getController (i)->getId());

    return ids;
}

TEST (ControllerList, ARepeatedIdIsReplacedByAFreeOneAboveZero)
{
    struct Case
    {
        const char* name;
        std::vector<uint32_t> listed;
        uint32_t added;
        uint32_t expected;
    };

    // 4294967295 is the largest uint32_t, so one more would wrap to 0. With 5, 4294967295 and 9
    // listed, a second 9 therefore becomes 6, and 7 once 6 is held too.
    const Case cases[] = {
        {"free id kept", {5, 9}, 7, 7},
        {"largest plus one", {5, 9}, 9, 10},
        {"walk between neighbours", {5, 4294967295u, 9}, 9, 6},
        {"walk never answers 0", {4294967295u, 5}, 5, 1},
        {"lone top id never gives 0", {4294967295u}, 4294967295u, 1},
        {"walk skips a held id", {5, 4294967295u, 9, 6}, 9, 7},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        control::ControllerList list;

        for (const auto id : c.listed)
            list.add (plain (id), false, false, false);

        // Created after the set-up adds, so that the log concerns the add under test.
        testing_support::LogLines log;
        list.add (plain (c.added), false, false, false);
        EXPECT_EQ (visibleIds (list).back(), c.expected);
        // The line must be there when the id changed and absent when it was kept, as in the 7 that
        // stays 7.
        EXPECT_EQ (log.anyNames ("the id " + juce::String (c.added) +
                                 " is another controller's; it now has the id " + juce::String (c.expected)),
                   c.added != c.expected)
            << "the renumbering logged";
    }
}

TEST (ControllerList, GroupsANewControllerWithItsModelOrItsMaker)
{
    struct Case
    {
        const char* name;
        const char* model;
        const char* maker;
        int expectedIndex;
    };

    // The list starts as Launchpad 0, APC 40 1, APC 40 2. Index 1 puts the newcomer before its
    // group, index 3 at the end.
    const Case cases[] = {
        {"same model, blanks trimmed", " APC 40 ", "Other", 1},
        {"same maker, new model", "APC 80", " Akai", 1},
        {"no maker, new model", "Pads", "", 3},
        {"new maker", "Pads", "Nobody", 3},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        control::ControllerList list;
        list.add (plain (1, "Launchpad", "Novation"), false, false, false);
        list.add (plain (2, "APC 40", "Akai"), false, false, false);
        list.add (plain (3, "APC 40", "Akai"), false, false, false);
        const auto added = plain (4, c.model, c.maker);
        list.add (added, false, false, true);
        EXPECT_EQ (list.indexOf (added), c.expectedIndex);
    }
}

TEST (ControllerList, HiddenControllersAreCountedAndFoundButHoldNoId)
{
    control::ControllerList list;
    controller_testing::ChangeCounter changes;
    list.addListener (&changes);

    const auto shown = plain (5), hidden = plain (8), twin = plain (8);
    list.add (shown, false, false, false);
    list.add (hidden, true, false, false);
    EXPECT_EQ (list.getNumControllers (false), 1);
    EXPECT_EQ (list.getNumControllers (true), 2);
    EXPECT_EQ (list.indexOf (hidden), 1);
    EXPECT_EQ (list.findById (8), hidden);
    // The hidden controller has the id 8, yet 8 still counts as free.
    EXPECT_EQ (list.uniqueId (8), 8u);

    list.add (twin, false, false, false);
    EXPECT_EQ (twin->getId(), 8u);
    // Two controllers now share the id 8, and the visible one is found first.
    EXPECT_EQ (list.findById (8), twin);
    EXPECT_EQ (list.getController (0), shown);
    EXPECT_EQ (list.getController (2), hidden);
    EXPECT_EQ (list.getController (3), nullptr);
    EXPECT_EQ (list.getController (-1), nullptr);

    list.remove (plain (99));
    EXPECT_EQ (list.getNumControllers (true), 3);
    list.remove (hidden);
    EXPECT_EQ (list.indexOf (hidden), -1);
    list.clear();
    EXPECT_EQ (list.getNumControllers (true), 0);
    // A total over three adds, two removes and the clear; it does not tell the calls apart.
    EXPECT_EQ (changes.count, 6);
    // The counter is declared after the list and destroyed before it, so it must be unregistered
    // here.
    list.removeListener (&changes);
}

} // namespace
