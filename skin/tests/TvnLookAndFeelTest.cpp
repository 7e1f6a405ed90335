/*
 * Draws buttons, tick boxes and alert boxes into in-memory images and reads pixels back, so that
 * the geometry and colours a look-and-feel paints can be checked without a window on screen.
 * Helpers build an image for one state of a control, and the tests sample or count its pixels
 * against computed values. Other tests ask for colours, a combo box's label width or a catalogue
 * entry. The default look-and-feel and the catalogue are shared by the whole process, so the test
 * that changes them puts them back before its own objects go.
 */
#include "skin/style/LookAndFeelCatalog.h"
#include "skin/style/PreferencesLookAndFeel.h"
#include "skin/style/TvnLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>

namespace tvn_look_and_feel_test
{

using torvane_program::TvnLookAndFeel;

// Both the drawing and the sampling use this size: the edge is read at (0, 10) and the centre at
// (20, 10), each away from the corners.
constexpr int kWidth = 40;
constexpr int kHeight = 20;
// Opaque on purpose: the alpha read back from a pixel then depends only on how much of that pixel
// the button covers.
const juce::Colour kBackground (0xff204080);

/** A button drawn by the look-and-feel on a black image of its size. */
juce::Image drawnButton (bool enabled, bool over, bool down, int connectedEdges)
{
    // Called directly and never installed on the button, so there is nothing to detach before the
    // two locals are destroyed.
    TvnLookAndFeel lookAndFeel;
    juce::TextButton button;
    button.setSize (kWidth, kHeight);
    button.setEnabled (enabled);
    button.setConnectedEdges (connectedEdges);

    // The last argument clears the image to transparent, so a pixel the button doesn't reach reads
    // as alpha 0.
    juce::Image image (juce::Image::ARGB, kWidth, kHeight, true);
    juce::Graphics g (image);
    lookAndFeel.drawButtonBackground (g, button, kBackground, over, down);
    return image;
}

/** How much of the first column, at mid height, is covered: the image is clear outside the button. */
float leftEdgeCoverage (const juce::Image& image)
{
    // A partly covered pixel gets a proportional alpha: a fill that starts 0.2 into the column
    // covers 0.8 of it and reads as about 0.8.
    return image.getPixelAt (0, kHeight / 2).getFloatAlpha();
}

TEST (TvnLookAndFeel, ButtonsAreInsetByHalfTheOutlineOrByATenthWhereConnected)
{
    const struct
    {
        const char* name;
        bool enabled, over, down;
        // A mask of juce::Button's connected-edge flags: left 1, right 2, top 4 and bottom 8, so
        // 15 is all four.
        int edges;
        float coverage; // of the first column: 1 - the left indent, or 1 where an outline covers it
    } cases[] = {
        {"disabled: 0.4 thick, so inset 0.2", false, false, false, 0, 0.8f},
        {"disabled and hovered: still inset 0.2", false, true, false, 0, 0.8f},
        {"enabled at rest: no outline, no inset", true, false, false, 0, 1.0f},
        {"connected on every side: inset 0.1", false, false, false, 15, 0.9f},
        {"connected on the left at rest: inset 0.1", true, false, false, juce::Button::ConnectedOnLeft, 0.9f},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The tolerance absorbs 8-bit alpha, whose steps are about 0.004, yet stays well under the
        // 0.1 between the nearest expected values, 0.8 and 0.9.
        EXPECT_NEAR (leftEdgeCoverage (drawnButton (c.enabled, c.over, c.down, c.edges)), c.coverage, 0.02f);
    }
}

TEST (TvnLookAndFeel, OnlyAnEnabledHoveredOrPressedButtonIsOutlinedBrighter)
{
    const auto centre = [] (const juce::Image& image) { return image.getPixelAt (kWidth / 2, kHeight / 2); };
    const auto edge = [] (const juce::Image& image) { return image.getPixelAt (0, kHeight / 2); };
    const auto brighter = kBackground.brighter (0.4f);

    // Hover and press are both passed, to show that a disabled button ignores them. An outline
    // would cover the first column and bring its alpha to 1.
    const auto disabled = drawnButton (false, true, true, 0);
    EXPECT_NEAR (edge (disabled).getFloatAlpha(), 0.8f, 0.02f) << "filled, not outlined";

    // Each pass sets exactly one of the two flags, as over is passed as !down: first hovered only,
    // then pressed only.
    for (bool down : {false, true})
    {
        SCOPED_TRACE (down ? "down" : "over");
        const auto image = drawnButton (true, !down, down, 0);
        // The outline, 1.2 thick around a rectangle inset 0.6, covers the first column in its colour.
        EXPECT_NEAR (edge (image).getFloatAlpha(), 1.0f, 0.02f);
        // The brightest channel of the background is 128, a brightness of 0.50. brighter (0.4)
        // lifts it to about 0.64, so a tolerance of 0.03 still tells the outline from the fill.
        EXPECT_NEAR (edge (image).getBrightness(), brighter.getBrightness(), 0.03f);
        // Only a press changes the fill: darker (0.4) divides each channel by 1.4, taking 128 to
        // about 91 and the brightness from 0.50 to 0.36. Hovering leaves the fill alone.
        const auto fill = down ? kBackground.darker (0.4f) : kBackground;
        EXPECT_NEAR (centre (image).getBrightness(), fill.getBrightness(), 0.01f);
        // Darkening scales the three channels alike, so the hue has to stay put even when the
        // brightness drops.
        EXPECT_NEAR (centre (image).getHue(), fill.getHue(), 0.01f);
    }

    // At rest the centre is plain opaque fill with no smoothing, so it can be compared exactly.
    EXPECT_EQ (centre (drawnButton (true, false, false, 0)), kBackground);
}

/** The pixels of a tick box drawn ticked into a white image, on a toggle button with a green tick colour. */
juce::Image drawnTick (bool enabled)
{
    TvnLookAndFeel lookAndFeel;
    juce::ToggleButton toggle;
    // Pure lime occurs neither in the white ground nor in the black box edge, so a lime pixel can
    // only come from the tick.
    toggle.setColour (juce::ToggleButton::textColourId, juce::Colours::lime);

    // Without an alpha channel, pixels read back opaque and can be compared directly with opaque
    // colours.
    juce::Image image (juce::Image::RGB, 32, 32, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::white);
    // The enabled state comes from the argument alone; the toggle itself stays enabled. An area of
    // 32 by 32 gives 4 pixels to each unit of an 8 by 8 design.
    lookAndFeel.drawTickBox (g, toggle, 0.0f, 0.0f, 32.0f, 32.0f, true, enabled, false, false);
    return image;
}

int countPixels (const juce::Image& image, juce::Colour colour)
{
    int count = 0;
    // The comparison is exact, so smoothed pixels on the rim of a shape, which mix two colours,
    // are left out and only solid ones count.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y) == colour ? 1 : 0;
    return count;
}

TEST (TvnLookAndFeel, TheTickTakesTheToggleColourAndGreyWhenDisabled)
{
    const auto enabled = drawnTick (true);
    const auto disabled = drawnTick (false);
    const juce::Colour grey (0xff808080);

    EXPECT_GT (countPixels (enabled, juce::Colours::lime), 20);
    EXPECT_EQ (countPixels (disabled, juce::Colours::lime), 0);
    // The box's smoothed black edge on white passes through the grey here and there; the tick is solid.
    EXPECT_GT (countPixels (disabled, grey), countPixels (enabled, grey) + 20);

    // The box sits at (0, 2) of the 8 by 8 design space: the top quarter stays white.
    for (int x = 0; x < 32; ++x)
        EXPECT_EQ (enabled.getPixelAt (x, 3), juce::Colours::white) << x;
}

TEST (TvnLookAndFeel, ADeletedLookAndFeelLeavesTheCatalogueWithoutTouchingTheDefault)
{
    auto& catalogue = maquillage::LookAndFeelCatalog::getInstance();
    // Lives on the stack, so it has to be withdrawn both as default and from the catalogue before
    // the test ends.
    TvnLookAndFeel defaultOne;
    juce::LookAndFeel::setDefaultLookAndFeel (&defaultOne);
    catalogue.apply (&defaultOne, "lookAndFeel", false);

    auto other = std::make_unique<TvnLookAndFeel>();
    // Kept for comparison only: the object is gone by the time the address is looked up, and the
    // test never dereferences it.
    const juce::LookAndFeel* otherAddress = other.get();
    catalogue.apply (other.get(), "otherLookAndFeel", false);
    // The test makes no unregister call for this one, so its destruction alone has to remove the
    // entry.
    other.reset();

    EXPECT_FALSE (catalogue.isRegistered (otherAddress)) << "no registration left dangling";
    EXPECT_TRUE (catalogue.isRegistered (&defaultOne)) << "the default keeps its registration";

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    catalogue.unregister (&defaultOne);
}

TEST (TvnLookAndFeel, TheAlertSoundIsSilentAndLearnWindowsGetAPlainLookAndFeelOfTheirOwn)
{
    TvnLookAndFeel lookAndFeel;
    // There is no result to compare; the call only has to return.
    lookAndFeel.playAlertSound();

    auto first = lookAndFeel.createLearnWindowLookAndFeel();
    auto second = lookAndFeel.createLearnWindowLookAndFeel();
    ASSERT_NE (first, nullptr);
    // Both objects are alive here, so different addresses prove that each call made its own.
    EXPECT_NE (first.get(), second.get());
    EXPECT_NE (dynamic_cast<juce::LookAndFeel_V4*> (first.get()), nullptr);
}

// All colours but the icon's are made transparent, so any pixel with alpha belongs to the icon. A
// margin around the box then catches whatever falls outside it.
TEST (TvnLookAndFeel, AnAlertsIconStaysInsideItsBoxWhateverTheBoxsSize)
{
    struct Case
    {
        juce::MessageBoxIconType type;
        int width, height;
    };
    const Case cases[] = {
        {juce::MessageBoxIconType::QuestionIcon, 400, 140}, // "Import ….zip ?" with OK and Cancel
        {juce::MessageBoxIconType::InfoIcon, 300, 100},     {juce::MessageBoxIconType::WarningIcon, 420, 90},
        {juce::MessageBoxIconType::InfoIcon, 60, 30},       {juce::MessageBoxIconType::QuestionIcon, 20, 20},
    };
    constexpr int around = 40; // room drawn around the box, where nothing may land

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        // Declared before the alert so that it outlives it, even when a failed ASSERT leaves the
        // loop body before the look-and-feel is detached.
        TvnLookAndFeel lookAndFeel;
        juce::AlertWindow alert ("Import Second Clicks.zip ?", "Import it?", c.type);
        alert.setLookAndFeel (&lookAndFeel);
        alert.setSize (c.width, c.height);
        alert.setColour (juce::AlertWindow::backgroundColourId, juce::Colours::transparentBlack);
        alert.setColour (juce::AlertWindow::outlineColourId, juce::Colours::transparentBlack);
        alert.setColour (juce::AlertWindow::textColourId, juce::Colours::transparentBlack);

        juce::AttributedString text;
        text.append ("Import it?", juce::Colours::transparentBlack); // only the icon is looked at
        juce::TextLayout layout;
        layout.createLayout (text, (float)c.width);

        juce::Image image (juce::Image::ARGB, c.width + 2 * around, c.height + 2 * around, true);
        {
            // The inner scope ends the Graphics before the pixels are read, so all drawing is
            // finished by then.
            juce::Graphics g (image);
            // Puts the box's corner at (40, 40) of the image: a 400 by 140 box sits in a 480 by
            // 220 image, and stray drawing lands in the margin instead of being cut off.
            g.setOrigin ({around, around});
            lookAndFeel.drawAlertBox (g, alert, alert.getLocalBounds(), layout);
        }

        const auto box = juce::Rectangle<int> (around, around, c.width, c.height);
        int inside = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                {
                    ASSERT_TRUE (box.contains (x, y))
                        << "the icon is drawn at " << x - around << ", " << y - around;
                    ++inside;
                }
        const auto icon = TvnLookAndFeel::getAlertIconBounds (alert.getLocalBounds());
        EXPECT_TRUE (alert.getLocalBounds().contains (icon));
        // Tested both ways: non-empty bounds must leave pixels, and empty bounds, which mean no
        // room, must leave none.
        EXPECT_EQ (inside > 0, !icon.isEmpty()) << "an icon is drawn where there is room for one";
        alert.setLookAndFeel (nullptr);
    }
}

TEST (PreferencesLookAndFeel, TakesTheWindowsColours)
{
    torvane_program::PreferencesLookAndFeel lookAndFeel;
    lookAndFeel.setPreferencesColours();

    // 81 is 0x51, close to but not the same as the 0xff555555 of the highlighted menu row, so the
    // two can't be swapped.
    const juce::Colour midGrey (81, 81, 81);
    const struct
    {
        int colourId;
        juce::Colour colour;
    } cases[] = {
        {juce::PopupMenu::backgroundColourId, juce::Colour (0xffd3d3d3)},
        {juce::PopupMenu::textColourId, juce::Colours::black},
        {juce::PopupMenu::highlightedTextColourId, juce::Colours::white},
        {juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff555555)},
        {juce::PopupMenu::headerTextColourId, juce::Colours::black},
        {juce::ComboBox::buttonColourId, juce::Colour (57, 57, 57)},
        {juce::ComboBox::outlineColourId, midGrey},
        {juce::ComboBox::backgroundColourId, juce::Colours::white},
        {juce::ComboBox::textColourId, juce::Colours::black},
        {juce::ComboBox::arrowColourId, midGrey},
        {juce::Slider::backgroundColourId, juce::Colours::transparentBlack},
        {juce::Slider::thumbColourId, midGrey},
        {juce::Slider::textBoxOutlineColourId, juce::Colours::black},
        {juce::Slider::textBoxTextColourId, juce::Colours::black},
        {juce::Slider::trackColourId, juce::Colours::black},
        {juce::Slider::rotarySliderFillColourId, midGrey},
        {juce::TextButton::buttonColourId, juce::Colours::transparentBlack},
        {juce::TextButton::buttonOnColourId, midGrey},
        {juce::TextButton::textColourOnId, juce::Colours::white},
        {juce::TextButton::textColourOffId, juce::Colours::black},
        {juce::ToggleButton::textColourId, midGrey},
        {juce::AlertWindow::backgroundColourId, juce::Colour (237, 237, 237)},
        {juce::AlertWindow::textColourId, juce::Colour (0xffd3d3d3)},
        {juce::AlertWindow::outlineColourId, juce::Colours::black},
        {juce::TextEditor::backgroundColourId, juce::Colours::white},
        {juce::TextEditor::textColourId, juce::Colours::black},
        {juce::TextEditor::highlightColourId, midGrey},
        {juce::TextEditor::highlightedTextColourId, juce::Colours::white},
        {juce::TextEditor::outlineColourId, juce::Colours::black},
        {juce::TextEditor::focusedOutlineColourId, juce::Colour (0xffd3d3d3).withAlpha (0.3f)},
        {juce::ListBox::backgroundColourId, juce::Colour (237, 237, 237)},
        {juce::ListBox::textColourId, juce::Colours::black},
        {juce::Label::textColourId, juce::Colours::black},
        {juce::Toolbar::backgroundColourId, juce::Colour (43, 43, 43)},
        {juce::Toolbar::separatorColourId, midGrey},
    };
    // Adding or dropping a row stops the build until this number is changed too.
    static_assert (std::size (cases) == 35);

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String::toHexString (c.colourId).toStdString());
        EXPECT_EQ (lookAndFeel.findColour (c.colourId), c.colour);
    }
}

TEST (TvnLookAndFeel, AComboBoxsTextHasRoomForItsItemsBesideTheArrowInANarrowBox)
{
    TvnLookAndFeel lookAndFeel;
    struct Case
    {
        // labelWidth is the expected result, in pixels.
        int width, height, labelWidth;
    };
    // The new-pack dialog's grid-size boxes (51 by 40): the framework's square arrow zone left 14 pixels,
    // 4 inside the label's border, and the chosen number showed as an ellipsis. A wider box keeps the
    // framework's placement.
    for (const auto& c : {Case{51, 40, 33}, Case{30, 40, 17}, Case{200, 24, 179}, Case{80, 40, 43}})
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        juce::ComboBox box;
        box.setLookAndFeel (&lookAndFeel);
        for (int i = 1; i <= 10; ++i)
            box.addItem (juce::String (i), i);
        // Ids start at 1 because JUCE keeps 0 for "nothing selected"; id 10 shows "10", the widest
        // text in the list.
        box.setSelectedId (10, juce::dontSendNotification);
        // Setting the bounds makes the box lay out its label, so the look-and-feel must already be
        // installed.
        box.setBounds (0, 0, c.width, c.height);
        auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getWidth(), c.labelWidth);
        // From twice the height upwards the framework's formula holds: 200 + 3 - 24 = 179, and at
        // the boundary 80 + 3 - 40 = 43. For 51 by 40 it would give 14, where 33 is expected.
        if (c.width >= 2 * c.height)
        {
            EXPECT_EQ (label->getWidth(), c.width + 3 - c.height) << "the framework's own placement";
        }
        if (c.width == 51)
        {
            // Text only gets what the border leaves: with 10 pixels of border, a width of 33
            // leaves 23.
            const auto room = label->getBorderSize().subtractedFrom (label->getLocalBounds());
            EXPECT_GE (room.getWidth(), juce::roundToInt (label->getFont().getStringWidthFloat ("10")))
                << "the widest item fits";
        }
        box.setLookAndFeel (nullptr);
    }
}

} // namespace tvn_look_and_feel_test
