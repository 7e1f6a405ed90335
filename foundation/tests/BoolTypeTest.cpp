/*
 * Checks how a boolean held in a value is printed, parsed, ordered, measured and painted by its
 * plain and its pretty types. Text goes in through a parsing helper and comes back through
 * toString or prettyPrint. The painted box is drawn into an image whose pixels are then probed.
 */
#include "foundation/lube/BoolType.h"

#include "foundation/lube/PrettyBoolSelectorType.h"
#include "foundation/lube/PrettyBoolType.h"
#include "foundation/lube/SizeRange.h"
#include "foundation/lube/StringTextSource.h"
#include "foundation/lube/Style.h"
#include "foundation/lube/TokenStream.h"
#include "foundation/lube/Value.h"
#include "foundation/lube/ValueScanner.h"

#include "foundation/tests/support/ValueTextParsing.h"

#include <gtest/gtest.h>

namespace bool_type_test
{

TEST (BoolType, PrintsAndParsesOnlyTheLowerCaseWords)
{
    EXPECT_EQ (lube::Value (true).toString(), "true");
    EXPECT_EQ (lube::Value (false).prettyPrint(), "false");

    // Starts as true, so a parse of "false" that reported success without storing anything would
    // be noticed.
    lube::Value value (true);
    EXPECT_TRUE (selkirt_testing::parseValueText (value, "false"));
    EXPECT_FALSE (value.getBool());
    EXPECT_FALSE (selkirt_testing::parseValueText (value, "False"));
    EXPECT_FALSE (selkirt_testing::parseValueText (value, "1"));
    EXPECT_TRUE (selkirt_testing::parseValueText (value, "true"));
    EXPECT_TRUE (value.getBool());
}

TEST (BoolType, EnumeratesTwoChoicesAndSortsFalseFirst)
{
    lube::Value value (false);
    EXPECT_EQ (value.getNumChoices().getValue(), 2);
    EXPECT_EQ (value.getChoiceIndex().getValue(), 0);
    // Index 5 lies beyond the two choices; the value becomes true and reports index 1.
    value.setChoiceIndex (lube::Index (5));
    EXPECT_TRUE (value.getBool());
    EXPECT_EQ (value.getChoiceIndex().getValue(), 1);
    EXPECT_LT (lube::Value (false), lube::Value (true));
    EXPECT_FALSE (lube::BoolType::getInstance().isNumeric (value.getValueData()));
}

TEST (PrettyBoolSelectorType, ReadsYesOrNo)
{
    lube::Value value;
    value.setPrettyBoolSelector (true);
    EXPECT_EQ (value.prettyPrint(), "Yes");
    value.setPrettyBoolSelector (false);
    EXPECT_EQ (value.prettyPrint(), "No");
    // The word for display differs from the stored text: "No" is shown, "false" is written. The
    // selector is a type of its own, so isBool denies it.
    EXPECT_EQ (value.toString(), "false");
    EXPECT_FALSE (value.isBool());
}

TEST (PrettyBoolType, PaintsAnOutlinedBoxFilledOnlyWhenTrue)
{
    const auto& type = lube::PrettyBoolType::getInstance();
    const lube::Style style;

    auto paint = [&] (bool state, int height)
    {
        // The image starts out cleared, so an alpha of 0 means that nothing was painted there.
        juce::Image image (juce::Image::ARGB, 40, height, true);
        juce::Graphics g (image);
        type.paint (lube::ValueData (state), g, {0, 0, 40, height}, style);
        return image;
    };

    // Height 24: a 20-pixel outline at (4, 2), an inner square of 12 at (8, 6) when true.
    const auto on = paint (true, 24);
    // The probes are the corner of the outline, the middle of the inner square, which spans 8 to
    // 19 across and 6 to 17 down, and a point left of the box.
    EXPECT_GT (on.getPixelAt (4, 2).getAlpha(), 0);
    EXPECT_EQ (on.getPixelAt (14, 12).getRed(), 230);
    EXPECT_EQ (on.getPixelAt (2, 12).getAlpha(), 0);

    const auto off = paint (false, 24);
    EXPECT_GT (off.getPixelAt (4, 2).getAlpha(), 0);
    EXPECT_EQ (off.getPixelAt (14, 12).getAlpha(), 0);

    // Height 10: a 6-pixel outline at y 2 and an inner square of side -2, which draws nothing.
    const auto small = paint (true, 10);
    EXPECT_GT (small.getPixelAt (4, 2).getAlpha(), 0);
    // (8, 6) is where the inner square would begin if its side were positive.
    EXPECT_EQ (small.getPixelAt (8, 6).getAlpha(), 0);
}

TEST (PrettyBoolType, MeasuresItsWordInTheStyle)
{
    const lube::Style style;
    lube::SizeRange measured, expected;
    lube::PrettyBoolType::getInstance().measure (lube::ValueData (false), measured, style);
    // The expected size comes from the style itself, so the test does not depend on the font's
    // actual widths.
    style.measure ("false", expected);
    EXPECT_EQ (measured.getPreferred(), expected.getPreferred());
    EXPECT_TRUE (lube::PrettyBoolType::getInstance().isPresentable ({}));
}

} // namespace bool_type_test
