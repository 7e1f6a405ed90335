/*
 * Checks the style value types one at a time: which texts each one reads, what an unreadable text
 * leaves behind, and how the value is printed again. Values are assigned from a juce::String or
 * from a native value and then read through getValue(), toString() or a conversion to a JUCE type.
 * Many objects are assigned several times in a row, because what remains from the earlier
 * assignment is part of the expected result; such steps can't be reordered.
 */
#include "skin/style/LayoutComponentStyle.h"

#include <gtest/gtest.h>

using namespace maquillage;

TEST (StyleValueTexts, PositionsKnowTheirKindAndCompareTheirNumbers)
{
    EXPECT_TRUE (LayoutPosition ("auto").isAuto());
    EXPECT_TRUE (LayoutPosition ("12").isAbsolute());
    EXPECT_FALSE (LayoutPosition ("").isSet());
    EXPECT_TRUE (LayoutPosition ("50%") == LayoutPosition ("50")) << "the number alone is compared";

    // "20H" turns the flag on and "30%" leaves it on. A fresh position given "30%" could not show
    // this.
    LayoutPosition height ("20H");
    height = juce::String ("30%");
    EXPECT_TRUE (height.isRelativeToHeight()) << "only the W and H forms write the flag";
}

// A marked value, written with "!", is kept apart from the plain one and hides it; only another
// marked value can change the result.
TEST (StyleValueTexts, MarkedBooleansSurvivePlainOnesAndKeyDescriptionsAreReadOnce)
{
    LayoutBool visible (true);
    visible = juce::String ("true!");
    LayoutBool plain;
    plain = juce::String ("false");
    visible.mergeFrom (plain);
    EXPECT_TRUE (visible.getValue()) << "a later plain value does not replace a marked one";
    EXPECT_TRUE (visible.isSet());

    visible = false;
    EXPECT_TRUE (visible.getValue()) << "a native value writes the plain value only";

    LayoutBool marked;
    marked = juce::String ("false!");
    visible.mergeFrom (marked);
    EXPECT_FALSE (visible.getValue()) << "a later marked value wins";

    // Only the exact words are read as booleans; other text is taken as a key description and is
    // true while those keys are down. The expectations therefore assume that nobody holds these
    // keys during the test.
    LayoutBool key;
    key = juce::String ("True");
    EXPECT_FALSE (key.getValue()) << "not the word: a key description, not held down";
    EXPECT_TRUE (key.isSet());
    key = juce::String ("!shift + Y");
    EXPECT_TRUE (key.getValue()) << "negated key description";
    // The previous text gave true, so the false here comes from the empty text and is not left
    // over.
    key = juce::String ("");
    EXPECT_FALSE (key.getValue());
}

TEST (StyleValueTexts, NumbersListsAndWords)
{
    // Items are separated by single spaces, and each is read up to its first non-digit. "1,  2"
    // splits into "1,", an empty item and "2", giving 1, 0, 2, while "0,1,2" has no space and is
    // the single number 0.
    LayoutIntArray spaced;
    spaced = juce::String ("1,  2");
    EXPECT_EQ (spaced.getValue(), juce::Array<int> ({1, 0, 2}));
    LayoutIntArray packed;
    packed = juce::String ("0,1,2");
    EXPECT_EQ (packed.getValue(), juce::Array<int> ({0}));
    // An index outside the list gives 0, so callers need no range check.
    EXPECT_EQ (packed.get (-1), 0);
    EXPECT_EQ (packed.get (5), 0);
    LayoutIntArray printed;
    printed = spaced.toString();
    EXPECT_TRUE (printed == spaced) << "the printed form reads back the same numbers";

    LayoutFloat angle;
    // 3 * 3.14159 / 2 is 4.712389. The next text mentions pi in a form that isn't known, so this
    // result has to survive it.
    angle = juce::String ("3*pi/2");
    EXPECT_FLOAT_EQ (angle.getValue(), 4.712389f);
    angle = juce::String ("tau*pi");
    EXPECT_FLOAT_EQ (angle.getValue(), 4.712389f) << "an unknown pi form keeps the value";
    angle = juce::String ("0.5");
    EXPECT_FLOAT_EQ (angle.getValue(), 0.5f);

    LayoutInt big;
    // Leading spaces are skipped and reading stops at the first character that isn't a digit.
    big = juce::String ("  -12abc");
    EXPECT_EQ (big.getValue(), -12);
    big = juce::String ("123456789012345678901234567890");
    EXPECT_EQ (big.getValue(), 2147483647) << "beyond 32 bits it is clamped";

    LayoutStringArray effects;
    // Splitting at commas neither trims nor drops anything, so " b" keeps its space, the empty
    // item counts, and toString() can give back the same text.
    effects = juce::String ("a, b,,c");
    EXPECT_EQ (effects.getValue(), juce::StringArray ({"a", " b", "", "c"}));
    EXPECT_EQ (effects.toString(), "a, b,,c");
    effects = juce::String ("");
    EXPECT_EQ (effects.size(), 0);

    // An unknown word keeps the number 5 but still marks the placement as set. "center" alone
    // means centred both ways, which is why two words are printed.
    LayoutPlacement placement (5);
    placement = juce::String ("middle");
    EXPECT_EQ (placement.getValue(), 5);
    EXPECT_TRUE (placement.isSet());
    placement = juce::String ("center");
    EXPECT_EQ (placement.getValue(), 7);
    EXPECT_EQ (placement.toString(), "center center");
    EXPECT_EQ (placement.toJustification(), juce::Justification::centred);
    EXPECT_EQ (placement.toRectanglePlacement(), juce::RectanglePlacement::centred
                                                     | juce::RectanglePlacement::doNotResize);
    placement = 9;
    EXPECT_EQ (placement.toRectanglePlacement(), juce::RectanglePlacement::fillDestination);

    // Unlike a placement, an unknown word here does not keep the earlier 3 but falls back to
    // "absolute".
    LayoutRelativeTo relation;
    relation = 3;
    relation = juce::String ("middle");
    EXPECT_EQ (relation.toString(), "absolute");
}

TEST (StyleValueTexts, CursorsKeepFromParentAndNameImages)
{
    LayoutCursor cursor;
    // "FromParent" sets a flag that the later cursor name does not clear, so both answers hold
    // together. The 1 is juce::MouseCursor::NoCursor.
    cursor = juce::String ("FromParent");
    cursor = juce::String ("NoCursor");
    EXPECT_EQ (cursor.getValue(), 1);
    EXPECT_TRUE (cursor.isFromParent());

    cursor = juce::String ("hand.png");
    EXPECT_EQ (cursor.getValue(), 1) << "an image name keeps the type";
    EXPECT_EQ (cursor.toString(), "hand.png");
    // Without anything to load the image from, the cursor falls back to the type that was kept.
    EXPECT_EQ (cursor.getMouseCursor (nullptr), juce::MouseCursor (juce::MouseCursor::NoCursor));

    LayoutCursor normal;
    EXPECT_EQ (normal.toString(), "NormalCursor");
    normal = 0;
    EXPECT_EQ (normal.toString(), "NormalCursor") << "the parent cursor has no text form";
}

TEST (StyleValueTexts, ColoursOfEveryForm)
{
    struct Case
    {
        const char* text;
        juce::uint32 argb;
    };

    // Six digits get full alpha, and "#fa0" doubles each digit to ffaa00. Channels keep their low
    // byte: 300 is 0x12c, which leaves 2c. Colour names are trimmed and ignore case, but a space
    // before "#" makes the text unreadable, and unreadable text gives opaque white.
    const Case cases[] = {{"ff0000ff", 0xff0000ff},      {"0000ff", 0xff0000ff},
                          {"0xff0000ff", 0xff0000ff},    {"#00f", 0xff0000ff},
                          {"#0000ff", 0xff0000ff},       {"rgb(0, 0, 255)", 0xff0000ff},
                          {"rgb(0%, 0%, 100%)", 0xff0000ff}, {"blue", 0xff0000ff},
                          {" Blue ", 0xff0000ff},        {"#fa0", 0xffffaa00},
                          {"12345", 0xffffffff},         {" #0000ff", 0xffffffff},
                          {"#", 0xff000000},             {"darker(#ffffff)", 0xffffffff},
                          {"rgba(255,0,0,0.5)", 0xffff0000}, {"rgb(300,0,0)", 0xff2c0000},
                          {"", 0xffffffff}};

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (parseColourExpression (c.text).getARGB(), c.argb);
    }

    LayoutColor colour;
    colour = juce::String ("#fa0");
    // Printed as eight upper-case digits with alpha first and no "#".
    EXPECT_EQ (colour.toString(), "FFFFAA00");
}
