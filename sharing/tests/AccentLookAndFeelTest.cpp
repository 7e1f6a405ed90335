/*
 * Reads colour table entries and painted pixels to pin down how the two accent look-and-feel
 * classes colour and draw buttons, editors and progress bars. Components are painted into images,
 * so a test can compare single pixels with the two colours shared by the tests. States without
 * focus are painted with no window, while focused ones need the component shown in a window and a
 * wait until the focus has arrived. Each look is declared ahead of the component that uses it and
 * is taken off again before the test ends.
 */
#include "sharing/AccentLookAndFeel.h"

#include "librarywindows/tests/support/PackDialogTestSupport.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace sharing_accent_look_and_feel_test
{

using pack_dialog_testing::paintOf;
using pack_dialog_testing::ShownInWindow;
using remote_media::AccentLookAndFeel;
using remote_media::StrongAccentLookAndFeel;
using testing_support::waitUntil;

// Both colours are opaque, so a pixel painted fully in one of them has exactly its ARGB value,
// with no blending against the background.
const juce::Colour kA (0xff4d8df1), kB (0xff555555);

// The colours each constructor puts into the table: the fixed scheme, A and B where they belong, and the
// strong class's buttons and focused outline.
TEST (AccentLookAndFeelTest, TheColourTableOfEachConstructor)
{
    AccentLookAndFeel twoColours (kA, kB), oneColour (kA);
    StrongAccentLookAndFeel strong (kA, kB);
    struct Case
    {
        int id;
        juce::uint32 two, one, strong;
    };
    // With one colour, A also takes the places of B: the highlight is B, A, B across the columns.
    // The button fill does not follow that rule, since it stays 0xff555555 when no B is given. The
    // strong class turns the focused outline from A to B and the button fill to A.
    const Case cases[] = {
        {juce::TextButton::buttonColourId, 0xff555555, 0xff555555, kA.getARGB()},
        {juce::TextButton::textColourOnId, 0xffe6e6e6, 0xffe6e6e6, 0xffffffff},
        {juce::TextButton::textColourOffId, 0xffe6e6e6, 0xffe6e6e6, 0xffffffff},
        {juce::TextEditor::textColourId, 0xff1c1c1c, 0xff1c1c1c, 0xff1c1c1c},
        {juce::TextEditor::highlightColourId, kB.getARGB(), kA.getARGB(), kB.getARGB()},
        {juce::TextEditor::outlineColourId, 0xffeaeaea, 0xffeaeaea, 0xffeaeaea},
        {juce::TextEditor::focusedOutlineColourId, kA.getARGB(), kA.getARGB(), kB.getARGB()},
        {juce::TextEditor::shadowColourId, 0x00000000, 0x00000000, 0x00000000},
        {juce::CaretComponent::caretColourId, 0xff000000, 0xff000000, 0xff000000},
        {juce::ComboBox::arrowColourId, 0xff1c1c1c, 0xff1c1c1c, 0xff1c1c1c},
        {juce::ResizableWindow::backgroundColourId, 0xfff7f7f7, 0xfff7f7f7, 0xfff7f7f7},
        {juce::ProgressBar::foregroundColourId, kB.getARGB(), kA.getARGB(), kB.getARGB()},
        {juce::PopupMenu::highlightedBackgroundColourId, kB.getARGB(), kA.getARGB(), kB.getARGB()},
        {juce::TooltipWindow::textColourId, kB.getARGB(), kA.getARGB(), kB.getARGB()},
        {juce::TooltipWindow::outlineColourId, 0xffeaeaea, 0xffeaeaea, 0xffeaeaea},
    };
    for (const auto& c : cases)
    {
        // Names the row by its colour id in hex, since the three comparisons would otherwise fail
        // without saying which id they were about.
        SCOPED_TRACE (juce::String::toHexString (c.id).toStdString());
        EXPECT_EQ (c.two, twoColours.findColour (c.id).getARGB());
        EXPECT_EQ (c.one, oneColour.findColour (c.id).getARGB());
        EXPECT_EQ (c.strong, strong.findColour (c.id).getARGB());
    }
}

// A disabled button fills at half its alpha and draws no focus outline; a focused one is outlined in the
// focused outline colour; the text indents follow the connected edges.
TEST (AccentLookAndFeelTest, ButtonsFillOutlineAndIndentAsTheirStateSays)
{
    AccentLookAndFeel look (kA, kB);
    juce::TextButton button ("Ok");
    button.setLookAndFeel (&look);
    button.setSize (100, 30);
    button.setWantsKeyboardFocus (true);

    button.setEnabled (false);
    auto disabled = paintOf (button);
    // Half of 255 is 127.5, so the alpha may come out as 0x7f or 0x80, and the tolerance of 1
    // allows for the rounding. Row 1 is where the focused button below shows its outline; here it
    // must equal the fill further in.
    EXPECT_NEAR (0x80, disabled.getPixelAt (50, 4).getAlpha(), 1);
    EXPECT_EQ (disabled.getPixelAt (50, 4), disabled.getPixelAt (50, 1)) << "no outline";

    button.setEnabled (true);
    // A component can take the keyboard focus only while it is showing, and the focus may arrive
    // later than the call, hence the window and the wait. The pixels below mean nothing without
    // focus, so a timeout ends the test.
    ShownInWindow shown (button);
    button.grabKeyboardFocus();
    ASSERT_TRUE (waitUntil ([&] { return button.hasKeyboardFocus (true); }));
    auto focused = paintOf (button);
    EXPECT_EQ (0xff555555, focused.getPixelAt (50, 5).getARGB());
    EXPECT_EQ (kA.getARGB(), focused.getPixelAt (50, 1).getARGB());
    button.setLookAndFeel (nullptr);

    // The indents are left then right: joining the left edge lowers the left one from 9 to 5 and
    // leaves the right one at 9. The function is static, so the button no longer needs the look.
    button.setConnectedEdges (juce::Button::ConnectedOnLeft);
    EXPECT_EQ (std::make_pair (5, 9), AccentLookAndFeel::getTextIndents (button, 14.0f));
    button.setConnectedEdges (0);
    EXPECT_EQ (std::make_pair (9, 9), AccentLookAndFeel::getTextIndents (button, 14.0f));
}

// A known progress draws a bar of the integer part of (width - 2) times it; 1.0 and negative values draw
// the moving stripes instead.
TEST (AccentLookAndFeelTest, ProgressDrawsABarOrStripes)
{
    AccentLookAndFeel look (kA, kB);
    double progress = 0.4;
    juce::ProgressBar bar (progress);
    bar.setLookAndFeel (&look);
    const int width = 202, height = 20;
    // Paints one value into a fresh transparent image and returns the number of pixels on the
    // middle row that are exactly B, with the leftmost pixel of that row. The value goes in as an
    // argument, so the bar's own progress variable plays no part.
    const auto draw = [&] (double value)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        look.drawProgressBar (g, bar, width, height, value, {});
        int filled = 0;
        for (int x = 0; x < width; ++x)
            filled += image.getPixelAt (x, height / 2) == kB ? 1 : 0;
        return std::make_pair (filled, image.getPixelAt (0, height / 2));
    };
    // (202 - 2) * 0.4 = 80 pixels. The 2 taken off are the edge columns, and the next check finds
    // the left one white.
    EXPECT_EQ (80, draw (0.4).first);
    EXPECT_EQ (juce::Colours::white, draw (0.4).second);
    for (const double unknown : {1.0, -0.5})
    {
        const auto [filled, edge] = draw (unknown);
        EXPECT_EQ (0, filled) << "stripes are drawn at 0.85 opacity, never the full colour";
        int tinted = 0;
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        look.drawProgressBar (g, bar, width, height, unknown, {});
        // Looks at the 200 columns between the edges. The wide limits, more than 20 and fewer than
        // 182 tinted, hold wherever the moving stripes happen to stand at the time of painting.
        for (int x = 1; x < width - 1; ++x)
            tinted += image.getPixelAt (x, height / 2) != juce::Colours::white ? 1 : 0;
        EXPECT_GT (tinted, 20);
        EXPECT_LT (tinted, width - 20) << "stripes, not a full bar";
    }
    bar.setLookAndFeel (nullptr);
}

// The strong class fills a button in A with white text and outlines a focused editor in B.
TEST (AccentLookAndFeelTest, TheStrongClassFillsInTheAccentAndOutlinesInTheBase)
{
    StrongAccentLookAndFeel strong (kA, kB);
    juce::TextButton button ("WWWW");
    button.setLookAndFeel (&strong);
    button.setSize (100, 30);
    const auto painted = paintOf (button);
    EXPECT_EQ (kA.getARGB(), painted.getPixelAt (6, 15).getARGB());
    int white = 0;
    // Counts pure white pixels across the label on the middle row. Smoothed glyph edges are mixed
    // with the fill and do not count, so the wide letters are there to give some full strokes.
    for (int x = 10; x < 90; ++x)
        white += painted.getPixelAt (x, 15) == juce::Colours::white ? 1 : 0;
    EXPECT_GT (white, 0);
    button.setLookAndFeel (nullptr);

    juce::TextEditor editor;
    editor.setLookAndFeel (&strong);
    editor.setSize (100, 30);
    ShownInWindow shown (editor);
    editor.grabKeyboardFocus();
    ASSERT_TRUE (waitUntil ([&] { return editor.hasKeyboardFocus (true); }));
    // Column 0 at mid height lies on the outline. The base class would give A here, as its row in
    // the colour table says.
    EXPECT_EQ (kB.getARGB(), paintOf (editor).getPixelAt (0, 15).getARGB());
    editor.setLookAndFeel (nullptr);
}

} // namespace sharing_accent_look_and_feel_test
