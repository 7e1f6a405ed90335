/*
 * Checks the bounds texts of RelativeBounds in both directions: four parts, x, y, width and
 * height, are resolved against a parent rectangle and written back unchanged. It then moves one
 * object to a new rectangle and switches its modes, expecting the resolved rectangle to stay put
 * at each step.
 */
#include "foundation/vice/RelativeBounds.h"

#include <gtest/gtest.h>

TEST (RelativeBounds, TextsResolveAgainstTheParent)
{
    struct Case
    {
        const char* text;
        juce::Rectangle<int> expected;
    };
    const juce::Rectangle<int> parent (0, 0, 300, 200);
    // With the 300 x 200 parent, 10R gives x = 300 - 10 = 290, while 10Rr places the lower edge,
    // so y = 200 - 10 - 20 = 170. 0Cc centres the height: 100 - 170 / 2 = 15. 30M leaves 300 - 30
    // = 270, and 400M stops at 0 instead of -100.
    const Case cases[] = {
        {"0 0 100% 100%", {0, 0, 300, 200}},     {"10R 10Rr 50 20", {290, 170, 50, 20}},
        {"0C 0Cc 30M 30M", {150, 15, 270, 170}}, {"0 0 400M 10", {0, 0, 0, 10}},
        {"50%c 0 540 590", {-120, 0, 540, 590}}, {"", {0, 0, 0, 0}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (vice::RelativeBounds (c.text).getRectangle (parent), c.expected);
    }

    // The half-width offset follows the parent: 600 / 2 - 540 / 2 = 30, where the narrower parent
    // gave 150 - 270 = -120.
    EXPECT_EQ (vice::RelativeBounds ("50%c 0 540 590").getRectangle ({0, 0, 600, 700}),
               juce::Rectangle<int> (30, 0, 540, 590));
}

TEST (RelativeBounds, TheTextFormIsWrittenBack)
{
    for (const auto* text :
         {"0 0 100% 100%", "10R 10Rr 50 20", "0C 0Cc 30M 30M", "50%c 0 540 590", "12.5 33.333% 7 1"})
    {
        SCOPED_TRACE (text);
        EXPECT_EQ (vice::RelativeBounds (text).toString(), text);
    }

    EXPECT_EQ (vice::RelativeBounds().toString(), "0 0 0 0");
    EXPECT_TRUE (vice::RelativeBounds().isAbsolute());
    EXPECT_FALSE (vice::RelativeBounds ("50%c 0 540 590").isAbsolute());
    EXPECT_EQ (vice::RelativeBounds ("1 2 3 4"), vice::RelativeBounds ("1 2 3 4"));
    EXPECT_NE (vice::RelativeBounds ("1 2 3 4"), vice::RelativeBounds ("1 2 3 4%"));
}

TEST (RelativeBounds, UpdatingAndChangingModesKeepTheRectangle)
{
    const juce::Rectangle<int> parent (0, 0, 300, 200);
    vice::RelativeBounds bounds ("10R 10Rr 50 20");
    bounds.updateFrom ({100, 50, 60, 30}, parent);
    EXPECT_EQ (bounds.getRectangle (parent), juce::Rectangle<int> (100, 50, 60, 30));

    bounds.setModes (vice::RelativeBounds::anchorCentre, vice::RelativeBounds::proportional,
                     vice::RelativeBounds::anchorStart, vice::RelativeBounds::fromStart,
                     vice::RelativeBounds::fractionOfParent, vice::RelativeBounds::parentLess, parent);
    EXPECT_EQ (bounds.getRectangle (parent), juce::Rectangle<int> (100, 50, 60, 30));
    bounds.setModes (vice::RelativeBounds::anchorStart, vice::RelativeBounds::fromStart,
                     vice::RelativeBounds::anchorStart, vice::RelativeBounds::fromStart,
                     vice::RelativeBounds::fixedSize, vice::RelativeBounds::fixedSize, parent);
    EXPECT_EQ (bounds.getRectangle (parent), juce::Rectangle<int> (100, 50, 60, 30));
    EXPECT_TRUE (bounds.isAbsolute());

    // Against an empty parent, fractions stay as they were.
    vice::RelativeBounds fraction ("25% 0 50% 10");
    fraction.updateFrom ({5, 0, 7, 10}, {});
    // The stored value is the fraction itself, so 25% reads back as 0.25.
    EXPECT_DOUBLE_EQ (fraction.getX(), 0.25);
    EXPECT_DOUBLE_EQ (fraction.getWidth(), 0.5);
}
