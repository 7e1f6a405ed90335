/*
 * Checks how single style values are read from text: colours and nested colour functions,
 * placements, repeat modes and the full set of property names a style accepts. The colour cases
 * compare against results computed with JUCE's own colour operations, the word cases also turn
 * values back into text, and the last case merges one style into another to see which values are
 * carried over. Assignments within a case build on each other, so their order counts.
 */
#include "skin/layout/DeveloperConsole.h"
#include "skin/style/LayoutComponentStyle.h"

#include <gtest/gtest.h>

using maquillage::parseColourExpression;

TEST (LayoutStyleValues, ColourTextsAndExpressions)
{
    struct Case
    {
        const char* text;
        juce::uint32 argb;
    };

    // Six digits get an opaque alpha, so 112233 reads as ff112233, while eight digits bring their
    // own. In #fa0 each digit is doubled, but #12345 is filled up with a zero on the right. A
    // share of 50% is 127.5 of 255 and rounds up to 80 in hex. Text that is no colour gives opaque
    // white.
    const Case cases[] = {{"ff112233", 0xff112233},
                          {"80112233", 0x80112233},
                          {"112233", 0xff112233},
                          {"0x40aabbcc", 0x40aabbcc},
                          {"#fa0", 0xffffaa00},
                          {"#123456", 0xff123456},
                          {"#12345", 0xff123450},
                          {"#", 0xff000000},
                          {"rgb(255, 0, 16)", 0xffff0010},
                          {"rgb(100%, 0%, 50%)", 0xffff0080},
                          {"red", 0xffff0000},
                          {"no such colour", 0xffffffff},
                          {"1234", 0xffffffff}};

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (parseColourExpression (c.text).getARGB(), c.argb);
    }

    EXPECT_EQ (parseColourExpression ("brighter(ff222529, 0.2)"), juce::Colour (0xff222529).brighter (0.2f));
    EXPECT_EQ (parseColourExpression ("darker(brighter(#ff0000, 0.2), 0.5)"),
               juce::Colours::red.brighter (0.2f).darker (0.5f))
        << "the innermost function applies first";

    maquillage::LayoutColor colour;
    EXPECT_FALSE (colour.isSet());
    colour = juce::String ("ff00ff00");
    EXPECT_TRUE (colour.isSet());
    EXPECT_EQ (colour.getColour(), juce::Colours::lime);
}

TEST (LayoutStyleValues, NestedColourExpressionsAreBoundedAndADeeperOrLongerOneIsOpaqueWhite)
{
    // Wraps the colour in the given number of calls; two levels give darker(darker(ff400000, 0.1),
    // 0.1).
    const auto nested = [] (int levels)
    {
        return juce::String::repeatedString ("darker(", levels) + "ff400000" +
               juce::String::repeatedString (", 0.1)", levels);
    };

    auto darkened = juce::Colour (0xff400000);

    // Darkens step by step as the nested text does, because a colour holds whole 8-bit channels
    // and each step rounds. The loop runs to the limit constant while the table says 32 and 33, so
    // a changed limit needs new numbers there.
    for (int i = 0; i < maquillage::kMaxColourNesting; ++i)
        darkened = darkened.darker (0.1f);

    struct Case
    {
        juce::String text;
        juce::Colour colour;
    };

    // The limit itself still works and one level more gives white. The 20000 levels would put a
    // heavy load on the stack if reading recursed without a bound. The last text has a single
    // level but 1040 characters, so its length alone turns it down.
    const Case cases[] = {
        {nested (32), darkened},
        {nested (33), juce::Colours::white},
        {nested (20000), juce::Colours::white},
        {"darker(" + juce::String::repeatedString (" ", 1024) + "red, 0.1)", juce::Colours::white},
    };

    for (auto& c : cases)
    {
        // Cut to 40 characters because the longest text has more than 260000, which would swamp
        // the output of a failure.
        SCOPED_TRACE (c.text.substring (0, 40));
        EXPECT_EQ (parseColourExpression (c.text), c.colour);
    }
}

TEST (LayoutStyleValues, PlacementsAndRepetitionsReadTheirWords)
{
    maquillage::LayoutPlacement placement;
    EXPECT_EQ (placement.toString(), "left top");
    placement = juce::String ("center");
    EXPECT_EQ (placement.getValue(), 7);
    EXPECT_EQ (placement.toString(), "center center");
    placement = juce::String ("middle");
    EXPECT_EQ (placement.getValue(), 7) << "an unknown text keeps the value";
    EXPECT_TRUE (placement.isSet());
    placement = juce::String ("fill");
    EXPECT_EQ (placement.getValue(), 9);
    // The number 12 belongs to no placement word, so the text becomes none. An unknown text
    // behaves differently: middle above left the 7 from center in place.
    placement = 12;
    EXPECT_EQ (placement.toString(), "none");

    maquillage::LayoutRepeatType repeat;
    // The index of a word is its expected value, for example 4 for sliced-x, so the order of this
    // list must not change.
    const char* words[] = {"no-repeat", "repeat", "repeat-x", "repeat-y", "sliced-x", "sliced-y"};

    for (int i = 0; i < 6; ++i)
    {
        repeat = juce::String (words[i]);
        EXPECT_EQ (repeat.getValue(), i);
        EXPECT_EQ (repeat.toString(), words[i]);
    }

    // The loop left the value at 5, so the 0 shows that an unknown text resets a repeat mode,
    // whereas a placement keeps its former value.
    repeat = juce::String ("Repeat");
    EXPECT_EQ (repeat.getValue(), 0) << "compared case-sensitively";
    repeat = 9;
    EXPECT_EQ (repeat.toString(), "no-repeat");
}

TEST (LayoutStyleValues, EveryPropertyOfTheStyleIsRead)
{
    // These are the exact keys that setProperty compares with, unusual spellings such as
    // persistantState and xPositionning included.
    const char* names[] = {"visible",
                           "persistantState",
                           "isOnDesktop",
                           "desktopFlags",
                           "inherit-from",
                           "effect",
                           "cursor",
                           "debug",
                           "forceOpaque",
                           "x",
                           "y",
                           "width",
                           "height",
                           "min-x",
                           "max-x",
                           "min-y",
                           "max-y",
                           "min-width",
                           "max-width",
                           "min-height",
                           "max-height",
                           "xPositionning",
                           "yPositionning",
                           "font-family",
                           "font-height",
                           "font-style",
                           "color",
                           "color-active",
                           "color-disabled",
                           "text-align",
                           "text-elipsis",
                           "border-color",
                           "border-top",
                           "border-bottom",
                           "border-left",
                           "border-right",
                           "margin-top",
                           "margin-bottom",
                           "margin-left",
                           "margin-right",
                           "padding-top",
                           "padding-bottom",
                           "padding-left",
                           "padding-right",
                           "background-color",
                           "background-color-active",
                           "background-color-gradient",
                           "background-color-gradient-active",
                           "background-image",
                           "background-image-active",
                           "background-image-map",
                           "background-align",
                           "background-repeat",
                           "button-stretch-image",
                           "button-map",
                           "button-slice-count",
                           "button-normal",
                           "button-mask",
                           "button-over",
                           "button-down",
                           "button-down-over"};

    auto* console = maquillage::DeveloperConsole::getInstance();
    console->clear();
    maquillage::LayoutComponentStyle style;

    // The value 1 need not make sense for each property; what counts is that the name is accepted
    // and that the console stays empty.
    for (auto* name : names)
        EXPECT_TRUE (style.setProperty (name, "1")) << name;

    EXPECT_EQ (console->getText(), "");
    // A near miss of the accepted name color, refused because names must match exactly.
    EXPECT_FALSE (style.setProperty ("colour", "red"));
    EXPECT_TRUE (console->getText().contains ("Unsupported style property: colour"));

    maquillage::LayoutComponentStyle painted;
    painted.setProperty ("background-color", "ff102030");
    painted.setProperty ("background-repeat", "repeat-x");
    painted.setProperty ("text-align", "right center");
    painted.setProperty ("button-map", "0, 1, 2");
    maquillage::LayoutComponentStyle merged;
    // Values set on the source arrive in the target. Properties the source left alone stay unset
    // there, such as color, and keep their own default.
    merged.mergeFrom (painted, {});
    EXPECT_EQ (merged.backgroundColor.getColour(), juce::Colour (0xff102030));
    EXPECT_EQ (merged.backgroundRepeat.getValue(), 2);
    EXPECT_EQ (merged.textAlign.getValue(), 4);
    EXPECT_EQ (merged.buttonMap.getValue(), juce::Array<int> ({0, 1, 2}));
    EXPECT_FALSE (merged.color.isSet());
    // This property starts at 7, which reads center center, while a plain LayoutPlacement starts
    // as left top.
    EXPECT_EQ (merged.backgroundAlign.getValue(), 7) << "its own default, unset";
}
