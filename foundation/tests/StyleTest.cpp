/*
 * Checks a text style's defaults, comparison, copying, measuring and drawing, then the size range
 * that measuring fills with a minimum, a preferred and a maximum width. Expected widths are
 * computed separately from the font, rounded up to whole pixels. In a range, -1 means that a side
 * has no bound. The default style is state shared by the whole process, so the test that installs
 * one also has to remove it.
 */
#include "foundation/lube/Style.h"

#include "foundation/vice/GraphicsUtilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace style_test
{

// The font is taken by value, so scaling its height here leaves the caller's font as it was.
// Rounding up keeps the last fraction of a pixel from being cut off.
int roundedUpWidth (const juce::String& text, juce::Font font, float scale)
{
    font.setHeight (font.getHeight() * scale);
    return static_cast<int> (std::ceil (font.getStringWidthFloat (text)));
}

TEST (Style, DefaultsToAPlainBlackLeftAlignedFontOfHeightFourteen)
{
    const lube::Style style;
    EXPECT_EQ (style.getFont(), juce::Font());
    EXPECT_EQ (style.getFont().getHeight(), 14.0f);
    EXPECT_EQ (style.getScaleRange().min, 0.666f);
    EXPECT_EQ (style.getScaleRange().max, 1.333f);
    EXPECT_EQ (style.getColour().getARGB(), 0xFF000000u);
    EXPECT_EQ (style.getJustification().getFlags(), juce::Justification::left);
    EXPECT_FALSE (style.getFirstFlag());
    EXPECT_FALSE (style.getSecondFlag());
    EXPECT_EQ (style.getStoredLookAndFeel(), nullptr);
    // Nothing is stored by default, so the getter falls back to the application's default
    // look-and-feel.
    EXPECT_EQ (&style.getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());
}

TEST (Style, DiffersInEveryComparedFieldButNotInTheSecondFlag)
{
    struct Case
    {
        const char* name;
        std::function<void (lube::Style&)> change;
        bool differs;
    };
    juce::LookAndFeel_V4 other;
    // Each case changes one field of a fresh style; the scale cases repeat the other end's default
    // so that a single end differs. The last case shows that the stored pointer is compared: null
    // and the default look-and-feel differ although both lead to the same object.
    const Case cases[] = {
        {"nothing", [] (lube::Style&) {}, false},
        {"font", [] (lube::Style& s) { s.setFont (juce::Font (20.0f)); }, true},
        {"scale min",
         [] (lube::Style& s) {
             s.setScaleRange ({0.5f, 1.333f});
         },
         true},
        {"scale max",
         [] (lube::Style& s) {
             s.setScaleRange ({0.666f, 2.0f});
         },
         true},
        {"colour", [] (lube::Style& s) { s.setColour (juce::Colours::red); }, true},
        {"justification", [] (lube::Style& s) { s.setJustification (juce::Justification::centred); }, true},
        {"first flag", [] (lube::Style& s) { s.setFirstFlag (true); }, true},
        {"second flag", [] (lube::Style& s) { s.setSecondFlag (true); }, false},
        {"look-and-feel", [&other] (lube::Style& s) { s.setLookAndFeel (&other); }, true},
        {"default look-and-feel held explicitly",
         [] (lube::Style& s) { s.setLookAndFeel (&juce::LookAndFeel::getDefaultLookAndFeel()); }, true},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        lube::Style changed;
        c.change (changed);
        EXPECT_EQ (changed != lube::Style(), c.differs);
    }
}

TEST (Style, AStyleHoldingANotANumberScaleIsUnequalToItsCopy)
{
    lube::Style style;
    // NaN is not equal to itself, so comparing the floats directly makes even an exact copy
    // unequal.
    style.setScaleRange ({std::numeric_limits<float>::quiet_NaN(), 1.0f});
    const lube::Style copy (style);
    EXPECT_TRUE (style != copy);
}

TEST (Style, CopyTakesTheSecondFlagButAssignmentKeepsItsOwn)
{
    lube::Style source;
    source.setSecondFlag (true);
    source.setColour (juce::Colours::blue);

    const lube::Style copy (source);
    EXPECT_TRUE (copy.getSecondFlag());

    lube::Style assigned;
    // Assignment carries the colour over but leaves the second flag at the target's own value,
    // unlike the copy constructor above.
    assigned = source;
    EXPECT_FALSE (assigned.getSecondFlag());
    EXPECT_EQ (assigned.getColour(), juce::Colours::blue);
}

TEST (Style, MeasuresTheRoundedUpWidthsAtTheScaledHeights)
{
    const lube::Style style;
    lube::SizeRange range;
    // The three widths belong to the heights 14 * 0.666 = 9.324, 14 and 14 * 1.333 = 18.662. The
    // style's own font must still be 14 high afterwards.
    style.measure ("Measured text", range);

    EXPECT_GT (range.getPreferred(), 0);
    EXPECT_EQ (range.getPreferred(), roundedUpWidth ("Measured text", style.getFont(), 1.0f));
    EXPECT_EQ (range.getMin(), roundedUpWidth ("Measured text", style.getFont(), 0.666f));
    EXPECT_EQ (range.getMax(), roundedUpWidth ("Measured text", style.getFont(), 1.333f));
    EXPECT_LT (range.getMin(), range.getPreferred());
    EXPECT_GT (range.getMax(), range.getPreferred());
    EXPECT_EQ (style.getFont().getHeight(), 14.0f);
}

TEST (Style, MeasuringTheEmptyTextLeavesTheRangeAsItWas)
{
    const lube::Style style;
    lube::SizeRange range;
    // Measuring an empty text does not write to the range, so it keeps its initial values: no
    // bounds and a preferred width of 0.
    style.measure ("", range);
    EXPECT_EQ (range.getMin(), -1);
    EXPECT_EQ (range.getMax(), -1);
    EXPECT_EQ (range.getPreferred(), 0);
}

TEST (Style, HasNoDefaultStyleUntilOneIsInstalledButAlwaysAFallback)
{
    // This holds only while no earlier test in the same process has left a default style
    // installed.
    ASSERT_EQ (lube::Style::getDefaultStyle(), nullptr);
    EXPECT_FALSE (lube::Style::getFallbackStyle() != lube::Style());

    lube::Style installed;
    installed.setColour (juce::Colours::green);
    // The style is held by address and not copied, so it has to stay alive for as long as it is
    // installed.
    lube::Style::setDefaultStyle (&installed);
    EXPECT_EQ (lube::Style::getDefaultStyle(), &installed);
    EXPECT_EQ (&lube::Style::getFallbackStyle(), &installed);

    // Must come before installed goes out of scope, or the shared pointer would refer to a dead
    // object.
    lube::Style::setDefaultStyle (nullptr);
    EXPECT_EQ (lube::Style::getFallbackStyle().getColour(), juce::Colours::black);
}

TEST (Style, DrawTextLeavesTheStyleFontAndColourOnTheContext)
{
    lube::Style style;
    style.setColour (juce::Colours::red);
    style.setFont (juce::Font (18.0f));

    juce::Image image (juce::Image::ARGB, 60, 20, true);
    juce::Graphics g (image);
    style.drawText (g, {0, 0, 60, 20}, "Hi");

    // drawText does not restore the context, so a caller that needs its former font or colour has
    // to save the state itself.
    EXPECT_EQ (g.getCurrentFont(), juce::Font (18.0f));

    // Drawn in red somewhere in the area.
    bool anyRed = false;
    // Both loops stop at the first match. Thresholds are used instead of pure red because smoothed
    // glyph edges may not reach the full colour.
    for (int y = 0; y < 20 && !anyRed; ++y)
        for (int x = 0; x < 60 && !anyRed; ++x)
            anyRed = image.getPixelAt (x, y).getRed() > 100 && image.getPixelAt (x, y).getGreen() < 50;
    EXPECT_TRUE (anyRed);
}

// A look-and-feel that offers the styled-text operations.
struct StyledLookAndFeel : juce::LookAndFeel_V4, lube::StyledTextLookAndFeelMethods
{
    void measureStyledText (lube::SizeRange& range, const juce::String&, const lube::Style&) override
    {
        // A fixed width that ignores the text shows that the measuring went through this class and
        // not through the font.
        range = lube::SizeRange (7);
    }
    void drawStyledText (juce::Graphics&, const juce::Rectangle<int>&, const juce::String& text,
                         const lube::Style&) override
    {
        drawn = text;
    }
    juce::String drawn;
};

TEST (Style, MeasuresAndDrawsThroughALookAndFeelThatOffersStyledText)
{
    StyledLookAndFeel lookAndFeel;
    lube::Style style;
    // The style holds only a pointer, so the look-and-feel is declared first and destroyed last.
    style.setLookAndFeel (&lookAndFeel);

    lube::SizeRange range;
    style.measureWithLookAndFeel ("abc", range);
    EXPECT_EQ (range.getPreferred(), 7);

    juce::Image image (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (image);
    style.drawWithLookAndFeel (g, {0, 0, 10, 10}, "abc");
    EXPECT_EQ (lookAndFeel.drawn, "abc");

    lube::Style plain;
    // A look-and-feel without the styled-text methods falls back to measuring with the font, and
    // the 7 left from before is overwritten.
    plain.measureWithLookAndFeel ("abc", range);
    EXPECT_EQ (range.getPreferred(), roundedUpWidth ("abc", plain.getFont(), 1.0f));
}

TEST (GraphicsUtilities, MeasuresTextAtTwoScalesAndTheFontsOwnHeight)
{
    const juce::Font font (20.0f);
    int32_t low = 0, own = 0, high = 0;
    // The low and high widths use the last two arguments as factors, here heights of 10 and 40,
    // while the middle one uses the font's own height of 20.
    vice::measureTextAtScales ("Width", font, low, own, high, 0.5f, 2.0f);

    EXPECT_EQ (own, roundedUpWidth ("Width", font, 1.0f));
    EXPECT_EQ (low, roundedUpWidth ("Width", font, 0.5f));
    EXPECT_EQ (high, roundedUpWidth ("Width", font, 2.0f));
    EXPECT_EQ (font.getHeight(), 20.0f);
}

TEST (SizeRange, KeepsPreferredInsideItsBounds)
{
    lube::SizeRange range (10, 20);
    // Without a given preferred size the middle is taken: (10 + 20) / 2 = 15.
    EXPECT_EQ (range.getPreferred(), 15);

    // Lowering the maximum below the preferred size pulls that down with it, from 15 to 12.
    range.setMax (12);
    EXPECT_EQ (range.getPreferred(), 12);

    // A minimum above the maximum wins: 30 raises both the maximum and the preferred size from 12.
    range.setMin (30);
    EXPECT_EQ (range.getMin(), 30);
    EXPECT_EQ (range.getMax(), 30);
    EXPECT_EQ (range.getPreferred(), 30);

    lube::SizeRange open;
    EXPECT_FALSE (open.hasMin());
    // A preferred size of 0 counts as hidden. Setting it to 8 makes the range visible without
    // giving it a maximum.
    EXPECT_TRUE (open.isHidden());
    open.setPreferred (8);
    EXPECT_TRUE (open.isVisible());
    EXPECT_FALSE (open.hasMax());
}

TEST (SizeRange, ConstrainsAndContainsWithUnboundedSidesIgnored)
{
    lube::SizeRange onlyMax (-1, 5, 10);
    // With a maximum but no minimum a negative size is raised to 0, yet contains still accepts
    // -100. A range without any bounds returns even -7 unchanged, as checked below.
    EXPECT_EQ (onlyMax.constrain (-5), 0);
    EXPECT_EQ (onlyMax.constrain (20), 10);
    EXPECT_TRUE (onlyMax.contains (-100));

    const lube::SizeRange onlyMin (4, 5, -1);
    EXPECT_EQ (onlyMin.constrain (1), 4);
    EXPECT_TRUE (onlyMin.contains (1000));
    EXPECT_FALSE (onlyMin.contains (3));

    const lube::SizeRange both (4, 5, 8);
    EXPECT_EQ (both.constrain (2), 4);
    EXPECT_EQ (both.constrain (9), 8);
    EXPECT_EQ (lube::SizeRange().constrain (-7), -7);

    lube::SizeRange merged (1, 2, 3);
    // Each of the three parts takes the larger of the two values: max(1, 0) = 1, max(2, 9) = 9 and
    // max(3, 2) = 3.
    merged.merge (lube::SizeRange (0, 9, 2));
    EXPECT_EQ (merged.getMin(), 1);
    EXPECT_EQ (merged.getPreferred(), 9);
    EXPECT_EQ (merged.getMax(), 3);
}

TEST (SizeRange, AddsAColumnOfItsPreferredWidthAtTheEnd)
{
    juce::TableHeaderComponent header;
    lube::SizeRange (20, 50, 100).addColumnTo (header, "a", 1, juce::TableHeaderComponent::defaultFlags);
    // Columns are appended in call order, so id 2 lands at index 1 after the column with id 1.
    lube::SizeRange (30, 40, 10).addColumnTo (header, "b", 2, juce::TableHeaderComponent::defaultFlags);

    ASSERT_EQ (header.getNumColumns (false), 2);
    EXPECT_EQ (header.getColumnName (1), "a");
    EXPECT_EQ (header.getColumnWidth (1), 50);
    EXPECT_EQ (header.getColumnIdOfIndex (1, false), 2);
}

} // namespace style_test
