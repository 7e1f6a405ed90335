/*
 * Checks the starting values of a control description and its exchange of command flags with an
 * integer word. Flags are read into the fields with setCommandFlags and written back with
 * getCommandFlags, which must leave bits it does not own alone.
 */
#include "control/ControlInfo.h"

#include <gtest/gtest.h>

using control::ControlInfo;

TEST (ControlInfo, ANewDescriptionIsAnEnabledInputWithoutKind)
{
    ControlInfo info;
    EXPECT_TRUE (info.enabled);
    EXPECT_TRUE (info.alertSound);
    EXPECT_FALSE (info.hidden || info.ticked || info.singleDeviceOutput);
    EXPECT_TRUE (info.isInput());
    EXPECT_FALSE (info.isOutput());
    EXPECT_EQ (info.kind, -1);
    EXPECT_FALSE (info.address.isValid());
}

TEST (ControlInfo, CommandFlagsTravelBothWaysAndOtherBitsAreKept)
{
    struct Case
    {
        int flags;
        bool enabled, ticked, hidden, alertSound;
    };
    // Bits 1 and 64 work inverted: setting them turns enabled and alertSound off, while 2 and 8
    // turn ticked and hidden on.
    const Case cases[] = {
        {0, true, false, false, true},   {1, false, false, false, true},
        {2, true, true, false, true},    {8, true, false, true, true},
        {64, true, false, false, false}, {1 | 2 | 8 | 64, false, true, true, false},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.flags);
        ControlInfo info;
        info.setCommandFlags (c.flags | 4 | 16);
        EXPECT_EQ (info.enabled, c.enabled);
        EXPECT_EQ (info.ticked, c.ticked);
        EXPECT_EQ (info.hidden, c.hidden);
        EXPECT_EQ (info.alertSound, c.alertSound);

        // The word starts with the four owned bits opposite to the result, so both setting and
        // clearing are tested. For flags 1 it starts as 94 and must end as 21.
        int word = 4 | 16 | (~c.flags & (1 | 2 | 8 | 64));
        info.getCommandFlags (word);
        EXPECT_EQ (word, c.flags | 4 | 16);
    }

    ControlInfo directions;
    directions.direction = ControlInfo::Direction::inOut;
    EXPECT_TRUE (directions.isInput() && directions.isOutput());
    directions.direction = ControlInfo::Direction::out;
    EXPECT_TRUE (!directions.isInput() && directions.isOutput());
}
