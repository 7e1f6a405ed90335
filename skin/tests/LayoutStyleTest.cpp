/*
 * Checks how layout positions are read from text and how a component style takes properties by
 * name. A table pairs position texts with the unit, value and height flag they must give; the
 * style case sets, copies and resets properties and reads the warning for an unknown name from the
 * shared console.
 */
#include "skin/style/LayoutComponentStyle.h"

#include "skin/layout/DeveloperConsole.h"

#include <gtest/gtest.h>

using maquillage::LayoutPosition;

TEST (LayoutPosition, TextsReadTheirUnitsInOrder)
{
    struct Case
    {
        const char* text;
        int unit;
        int value;
        bool heightRelative;
    };

    // Longer endings win over the shorter ones inside them: 20H gives unit 4, but 30%VH gives 6.
    // Numbers too large for an int stop at its limits, so 99999999999 becomes 2147483647.
    const Case cases[] = {
        {"50%", 1, 50, false},   {"auto", 1, -1, false}, {"children", 2, -3, false}, {"30VW", 5, 30, false},
        {"30%VH", 6, 30, false}, {"20W", 4, 20, false},  {"20H", 4, 20, true},       {"text", 3, -2, false},
        {"12px", 0, 12, false},  {" 12 ", 0, 12, false}, {"-4", 0, -4, false},       {"Auto", 0, 0, false},
        {"abc", 0, 0, false},    {"100%H", 4, 100, true}, {"100%W", 4, 100, false},   {"50VW", 5, 50, false},
        {"50%VW", 5, 50, false}, {"12xp", 0, 12, false},  {"99999999999", 0, 2147483647, false},
        {"-99999999999%", 1, -2147483647 - 1, false},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        LayoutPosition position (c.text);
        EXPECT_TRUE (position.isSet());
        EXPECT_EQ (position.getUnit(), c.unit);
        EXPECT_EQ (position.getValue(), c.value);
        EXPECT_EQ (position.isRelativeToHeight(), c.heightRelative);
        EXPECT_EQ (position.getLayoutPass(), -1);
    }

    // Blank text leaves the position unset, unlike abc in the table, which counts as set with the
    // value 0.
    LayoutPosition empty ("  ");
    EXPECT_FALSE (empty.isSet());
    LayoutPosition kept ("50%");
    kept = 20;
    EXPECT_EQ (kept.getUnit(), 1) << "a number keeps the unit";
}

TEST (LayoutComponentStyle, PropertiesAreSetByNameAndUnknownOnesWarned)
{
    maquillage::LayoutComponentStyle style;
    EXPECT_TRUE (style.visible.getValue());
    EXPECT_FALSE (style.visible.isSet());

    EXPECT_TRUE (style.setProperty ("xPositionning", "right"));
    EXPECT_TRUE (style.setProperty ("margin-left", "7"));
    // The trailing exclamation mark is no part of the value: the text reads as false and marks the
    // property as overriding.
    EXPECT_TRUE (style.setProperty ("visible", "false!"));
    EXPECT_EQ (style.xPositionning.getValue(), 4);
    EXPECT_EQ (style.marginLeft.getValue(), 7);
    EXPECT_FALSE (style.visible.getValue());
    EXPECT_TRUE (style.visible.isOverriding());

    auto copy = style;
    EXPECT_TRUE (copy.marginLeft.isSet());
    copy.reset (false);
    EXPECT_FALSE (copy.marginLeft.isSet());
    EXPECT_TRUE (style.marginLeft.isSet());

    auto* console = maquillage::DeveloperConsole::getInstance();
    console->clear();
    EXPECT_FALSE (style.setProperty ("colour-of-nothing", "1"));
    EXPECT_EQ (console->getText(), "Unsupported style property: colour-of-nothing\n");
    EXPECT_EQ (console->getLineColour (0), juce::Colour (0xffffa500));
}
