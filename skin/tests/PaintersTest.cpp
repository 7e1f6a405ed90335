/*
 * Paints small software images with the style painters and reads single pixels back to check
 * colours, placement and geometry. Most tests follow the same path: applyStyle with a few
 * properties, setSize and state setters, then paint through render and a look at chosen pixels.
 * Pictures supplies named images to the painters that load them, and alike absorbs rounding in the
 * blended colours. The marquee test replaces the clock and calls the timer callback by hand, so it
 * does not wait for real time. The last tests work directly on the slice map and the desaturating
 * effect.
 */
#include "skin/tests/support/WidgetSkins.h"

#include "skin/style/BackgroundPainter.h"
#include "skin/style/BorderPainter.h"
#include "skin/style/DesaturateEffect.h"
#include "skin/style/LayoutComponentStyle.h"
#include "skin/style/SliceMap.h"
#include "skin/style/TextPainter.h"

#include "skin/tests/support/StyleProperties.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

using namespace maquillage;

namespace
{
/** Paints into a transparent software image of the size and answers it. */
template <typename Paint>
juce::Image render (int width, int height, Paint&& paint)
{
    // The image starts cleared, so a transparent pixel later means that nothing was painted there.
    // The software type keeps rendering independent of the platform's native graphics.
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    paint (g);
    return image;
}

using skin_testing::styleOf;

// Compares channel by channel, since blending and premultiplied alpha can shift a value by a step
// or two. The channels are bytes that promote to int, so the differences can be negative without
// wrapping.
bool alike (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getAlpha() - b.getAlpha()) <= tolerance && std::abs (a.getRed() - b.getRed()) <= tolerance
           && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

constexpr const char* kSquareSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="20">
    <rect width="10" height="20" fill="#0000ff"/></svg>)";

// Painters receive the address of source, so a test declares its Pictures before its painters. The
// bitmaps and the SVG are all 10 x 20, and other.png holds SVG text despite its ending.
struct Pictures
{
    Pictures()
    {
        source.addImage ("red.png", 10, 20, juce::Colours::red);
        source.addImage ("green.png", 10, 20, juce::Colours::lime);
        source.files["face.svg"] = kSquareSvg;
        source.files["other.png"] = kSquareSvg;
    }

    skin_testing::ColourImageSkinSource source;
};
} // namespace

TEST (BackgroundPainter, FillsByStateWithItsFallbacks)
{
    BackgroundPainter painter;
    painter.setSize (100, 50);
    painter.applyStyle (styleOf ({{"background-color", "ff102030"}, {"background-color-over", "ff00ff00"}}), nullptr);
    EXPECT_TRUE (alike (render (100, 50, [&] (auto& g) { painter.paint (g); }).getPixelAt (99, 49),
                        juce::Colour (0xff102030)));

    painter.setOpacity (0.5f);
    // Half of 255 is 127.5, which rounds to 128.
    EXPECT_EQ (render (100, 50, [&] (auto& g) { painter.paint (g); }).getPixelAt (10, 10).getAlpha(), 128);
    painter.setOpacity (1.0f);

    painter.setActive (true);
    painter.setMouseOver (true);
    EXPECT_TRUE (alike (render (100, 50, [&] (auto& g) { painter.paint (g); }).getPixelAt (5, 5), juce::Colours::lime))
        << "active without an active colour falls back to the over colour";
    // Active but no longer hovered, with no active colour set: the choice falls through to the
    // plain background colour.
    painter.setMouseOver (false);
    EXPECT_TRUE (alike (render (100, 50, [&] (auto& g) { painter.paint (g); }).getPixelAt (5, 5),
                        juce::Colour (0xff102030)));

    BackgroundPainter gradientOnly;
    gradientOnly.setSize (100, 50);
    gradientOnly.applyStyle (styleOf ({{"background-color-gradient", "ffffffff"}}), nullptr);
    // The gradient's second colour paints nothing on its own; a background-color has to be there
    // as well.
    EXPECT_TRUE (render (100, 50, [&] (auto& g) { gradientOnly.paint (g); }).getPixelAt (50, 25).isTransparent());

    BackgroundPainter radial;
    radial.setSize (100, 50);
    radial.applyStyle (styleOf ({{"background-color", "ffff0000"},
                                 {"background-color-gradient", "ff0000ff"},
                                 {"background-color-gradient-is-radial", "true"},
                                 {"background-overlay-color", "80ffffff"}}),
                       nullptr);
    // At opacity 0 the red to blue fill vanishes and the overlay alone remains, white at alpha
    // 0x80.
    radial.setOpacity (0.0f);
    const auto radialImage = render (100, 50, [&] (auto& g) { radial.paint (g); });
    EXPECT_TRUE (alike (radialImage.getPixelAt (50, 25), juce::Colour (0x80ffffff), 4))
        << "a faded fill under the overlay, which is not faded";
    radial.setOpacity (1.0f);
    const auto centre = render (100, 50, [&] (auto& g) { radial.paint (g); }).getPixelAt (50, 25);
    // The half transparent white lifts both channels: pure red beneath it gives red 255 and blue
    // about 128, so the order of the two still shows which colour lies at the centre.
    EXPECT_GT (centre.getRed(), centre.getBlue()) << "the first colour at the centre (50, 25)";
}

TEST (BackgroundPainter, PicturesFollowTheirNamesStatesAndPlacements)
{
    Pictures pictures;
    BackgroundPainter painter;
    painter.setSize (100, 40);

    // Only the normal and the over picture are named. Hovering keeps the red one, unlike the
    // colours, where an over value works by itself.
    painter.applyStyle (styleOf ({{"background-image", "red.png"}, {"background-image-over", "green.png"}}),
                        &pictures.source);
    painter.setMouseOver (true);
    EXPECT_TRUE (alike (painter.getCurrentImage().getPixelAt (0, 0), juce::Colours::red))
        << "an over picture needs an active one";

    // Restyling the same painter replaces its bitmap by a drawable, and the hover state set above
    // is still on.
    painter.applyStyle (styleOf ({{"background-image", "face.svg"}, {"background-image-active", "other.png"}}),
                        &pictures.source);
    EXPECT_NE (painter.getCurrentDrawable(), nullptr);
    painter.setActive (true);
    painter.setMouseOver (false);
    EXPECT_NE (painter.getCurrentDrawable(), nullptr) << "a second name ending in .png is a drawable too";
    // A state shows either a drawable or a bitmap, so the image is invalid while a drawable is
    // current.
    EXPECT_FALSE (painter.getCurrentImage().isValid());

    BackgroundPainter repeated;
    repeated.setSize (100, 40);
    repeated.applyStyle (styleOf ({{"background-image", "red.png"}, {"background-repeat", "repeat-x"}}),
                         &pictures.source);
    // In JUCE's RectanglePlacement flags 777 is 1 + 8 + 256 + 512: left, top, and neither enlarged
    // nor reduced. The repeat still widens the picture, as the pixels below show.
    EXPECT_EQ ((int) repeated.getPlacement().getFlags(), 777);
    const auto strip = render (100, 40, [&] (auto& g) { repeated.paint (g); });
    EXPECT_TRUE (alike (strip.getPixelAt (95, 10), juce::Colours::red));
    EXPECT_TRUE (strip.getPixelAt (50, 30).isTransparent()) << "stretched to 100 x 20 at the top";
    EXPECT_EQ (strip.getPixelAt (50, 10), render (100, 40, [&] (auto& g) { repeated.paint (g); }).getPixelAt (50, 10))
        << "painting again gives the same pixels";

    // No slice cuts are given, so the 10 x 20 picture lands once at the top left: x = 5 is inside
    // it, x = 50 is not.
    for (auto* sliced : {"sliced-x", "sliced-y"})
    {
        BackgroundPainter placed;
        placed.setSize (100, 40);
        placed.applyStyle (styleOf ({{"background-image", "red.png"}, {"background-repeat", sliced}}),
                           &pictures.source);
        const auto image = render (100, 40, [&] (auto& g) { placed.paint (g); });
        EXPECT_TRUE (alike (image.getPixelAt (5, 5), juce::Colours::red)) << sliced;
        EXPECT_TRUE (image.getPixelAt (50, 5).isTransparent()) << sliced << " draws as no-repeat";
    }

    BackgroundPainter vector;
    vector.applyStyle (styleOf ({{"background-image", "face.svg"}, {"background-repeat", "repeat"}}),
                       &pictures.source);
    // 36 is 4 + 32, centred on both axes. A drawable gets this placement even though the style
    // asks for repeat.
    EXPECT_EQ ((int) vector.getPlacement().getFlags(), 36);

    BackgroundPainter stretched;
    stretched.applyStyle (styleOf ({{"background-image", "red.png"}, {"background-stretch-image", "false"}}),
                          &pictures.source);
    // 64 is stretchToFit, so the 10 x 20 picture fills the whole 100 x 40 box and the pixel read
    // at (50, 20) below is covered.
    EXPECT_EQ ((int) stretched.getPlacement().getFlags(), 64);

    stretched.setSize (100, 40);
    stretched.setEnabled (false);
    EXPECT_NEAR (render (100, 40, [&] (auto& g) { stretched.paint (g); }).getPixelAt (50, 20).getAlpha(), 128, 1)
        << "disabled at half opacity";

    // Images handed over directly take the place of the one loaded by name, hence a width of 2
    // instead of 10. An empty image clears its slot.
    stretched.setStateImages (juce::Image (juce::Image::ARGB, 2, 2, true), {}, juce::Image (juce::Image::ARGB, 2, 2, true), {});
    stretched.setActive (true);
    stretched.setMouseOver (true);
    EXPECT_EQ (stretched.getCurrentImage().getWidth(), 2) << "the cleared active-over slot falls back to over";
    // With no picture there is no height to divide by, and the ratio is 0.
    EXPECT_FLOAT_EQ (BackgroundPainter().getImageAspectRatio(), 0.0f);
}

TEST (ButtonPainter, AVectorFaceIgnoresTheAlignmentAndABitmapFollowsIt)
{
    Pictures pictures;
    ButtonPainter vector, bitmap;
    vector.applyStyle (styleOf ({{"button-normal", "face.svg"}, {"button-align", "left top"}}), &pictures.source);
    bitmap.applyStyle (styleOf ({{"button-normal", "red.png"}, {"button-align", "left top"}}), &pictures.source);
    // The same left top alignment gives centred (36) for the SVG and left, top, unscaled (777) for
    // the bitmap.
    EXPECT_EQ ((int) vector.getPlacement().getFlags(), 36);
    EXPECT_EQ ((int) bitmap.getPlacement().getFlags(), 777);
}

TEST (BackgroundPainter, TheColourKeyTurnsItsChromaTransparent)
{
    // Blue's chroma against a grey of the same luma: the distance is set by the chroma alone.
    const auto key = juce::Colour (0xff0000ff);
    // Two pixels are enough: the first is the key colour itself at distance 0, the second a grey
    // part of the way up the threshold range.
    juce::Image image (juce::Image::ARGB, 2, 1, true);
    image.setPixelAt (0, 0, key);
    image.setPixelAt (1, 0, juce::Colour (0xff808080));

    BackgroundPainter painter;
    painter.setKeyEnabled (true);
    painter.setStateImages (image, {}, {}, {});
    painter.setKeyThreshold (0, 0.0f);
    painter.setKeyThreshold (1, 1.0f);
    // The answer tells whether the colour changed, so setting the same one again gives false.
    EXPECT_TRUE (painter.setKeyColour (key));
    EXPECT_FALSE (painter.setKeyColour (key));
    const auto keyed = painter.getCurrentImage();
    EXPECT_EQ (keyed.getPixelAt (0, 0).getAlpha(), 0);

    // Mid grey lies at chroma distance sqrt (127^2 + 21^2) / 255 = 0.505 from blue: alpha 0.505 between the
    // thresholds 0 and 1.
    EXPECT_NEAR (keyed.getPixelAt (1, 0).getAlpha(), 129, 1);
    // Forcing the alpha to 255 leaves only the colour to compare. The tolerance is needed because
    // a half transparent pixel is stored premultiplied and loses a little precision.
    EXPECT_TRUE (alike (keyed.getPixelAt (1, 0).withAlpha ((juce::uint8) 255), juce::Colour (0xff808080)))
        << "the colour channels stay";

    // A key of transparent black changes nothing.
    painter.setKeyColour (juce::Colours::transparentBlack);
    // The blue pixel was keyed to alpha 0 a moment ago and is back in full, so keying has to work
    // from an untouched source and not from its own last result.
    EXPECT_EQ (painter.getCurrentImage().getPixelAt (0, 0), key);
}

TEST (BorderPainter, StrokesItsTypeAlongTheSidesThatHaveWidths)
{
    BorderPainter untyped;
    EXPECT_TRUE (untyped.applyStyle (styleOf ({{"border", "2"}, {"border-color", "ffff0000"}})));
    untyped.setSize (100, 30);
    EXPECT_TRUE (render (100, 30, [&] (auto& g) { untyped.paint (g); }).getPixelAt (0, 15).isTransparent())
        << "without a type nothing is stroked";

    BorderPainter open;
    // Type 0 strokes a solid line. Only the top and the right side have widths, yet their path
    // runs from (0, 0) over (100, 0) to (100, 30), so its bounds are the whole box.
    open.applyStyle (styleOf ({{"border-type", "0"}, {"border-top", "1"}, {"border-right", "3"}, {"border-color", "ffff0000"}}));
    open.setSize (100, 30);
    const auto path = open.getOutlinePath (false);
    EXPECT_EQ (path.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 30.0f));
    const auto openImage = render (100, 30, [&] (auto& g) { open.paint (g); });
    // The stroke covers x from 98.5 to 101.5: column 99 is filled completely and column 98 only by
    // half, an alpha near 128.
    EXPECT_GT (openImage.getPixelAt (99, 15).getAlpha(), 200) << "3 wide, centred on the right edge";
    EXPECT_LT (openImage.getPixelAt (98, 15).getAlpha(), 200) << "half of the stroke lies outside";
    EXPECT_TRUE (openImage.getPixelAt (0, 15).isTransparent()) << "no left side";
    EXPECT_TRUE (openImage.getPixelAt (50, 29).isTransparent()) << "no bottom side";

    BorderPainter rounded;
    // A radius alone, with no type and no width, is enough to shape the clip.
    EXPECT_TRUE (rounded.applyStyle (styleOf ({{"border-radius", "8"}})));
    rounded.setSize (100, 30);
    // The corner circle has its centre at (8, 8). The point (0.5, 0.5) is about 10.6 away, more
    // than the radius of 8, and so falls outside.
    EXPECT_FALSE (rounded.getOutlinePath (true).contains (0.5f, 0.5f)) << "a rounded clip";
    EXPECT_TRUE (rounded.getOutlinePath (true).contains (50.0f, 15.0f));

    BorderPainter narrow;
    // A radius of 50 does not fit a width of 20 and becomes 10. The point (1, 2) is then about 12
    // from the corner centre (10, 10) and lies outside, while (10, 12) lies inside.
    narrow.applyStyle (styleOf ({{"border-radius", "50"}}));
    narrow.setSize (20, 200);
    EXPECT_TRUE (narrow.getOutlinePath (true).contains (10.0f, 12.0f)) << "radii cut to half the width";
    EXPECT_FALSE (narrow.getOutlinePath (true).contains (1.0f, 2.0f));

    BorderPainter dashed;
    dashed.applyStyle (styleOf ({{"border-type", "1"}, {"border-bottom", "1"}, {"border-color", "ff00ff00"}}));
    dashed.setSize (100, 20);
    const auto dashes = render (100, 20, [&] (auto& g) { dashed.paint (g); });
    // The line is centred on y = 20, so row 19 gets only half of its single pixel of width; the
    // check asks for some ink, not for full alpha. Dashes cover x 0 to 20 and 30 to 50.
    EXPECT_GT (dashes.getPixelAt (10, 19).getAlpha(), 0);
    EXPECT_TRUE (dashes.getPixelAt (25, 19).isTransparent()) << "a gap of 10 after a dash of 20";
    EXPECT_GT (dashes.getPixelAt (35, 19).getAlpha(), 0);

    // This style sets a width only. Properties missing from a later style do not reset the colour.
    dashed.applyStyle (styleOf ({{"border-bottom", "2"}}));
    EXPECT_EQ (dashed.getCurrentColour(), juce::Colour (0xff00ff00)) << "an unset colour keeps the old one";
}

TEST (TextPainter, CaseTemplatesHeightsAndColours)
{
    EXPECT_EQ (TextPainter::capitalise ("hello big world"), "Hello Big World");
    // Only a space starts a new word; the letter after a hyphen stays as it is.
    EXPECT_EQ (TextPainter::capitalise ("hello-world"), "Hello-world");

    TextPainter painter;
    painter.applyStyle (styleOf ({{"font-height", "12"}, {"text-align", "center center"}, {"color", "ffffffff"}}));
    painter.setSize (100, 20);
    painter.setText ("Level {{level}}", false);
    EXPECT_TRUE (render (100, 20, [&] (auto& g) { painter.paint (g, true); }).getBounds().isEmpty() == false);
    // An open placeholder suppresses the whole text, the literal word Level included, so every
    // pixel has to be scanned for ink.
    const auto unfilled = render (100, 20, [&] (auto& g) { painter.paint (g, true); });
    bool anyInk = false;

    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 20; ++y)
            anyInk = anyInk || !unfilled.getPixelAt (x, y).isTransparent();

    EXPECT_FALSE (anyInk) << "an unfilled text is not drawn";

    juce::StringPairArray arguments;
    arguments.set ("level", "3");
    EXPECT_TRUE (painter.setTemplateArguments (arguments));
    EXPECT_EQ (painter.getText(), "Level 3");
    // Equal arguments report no change, which lets a caller skip a repaint.
    EXPECT_FALSE (painter.setTemplateArguments (arguments));

    struct Case
    {
        const char* height;
        float pixels;
    };

    // The box is 200 x 30. The suffix H takes a percentage of the height (15), W of the width
    // (100), a bare number is pixels, and % gives the same as H here.
    for (auto c : {Case{"50H", 15.0f}, Case{"50W", 100.0f}, Case{"12", 12.0f}, Case{"50%", 15.0f}})
    {
        TextPainter sized;
        sized.applyStyle (styleOf ({{"font-height", c.height}}));
        // The size comes after the style, so relative heights have to be worked out from the
        // current box and not once in applyStyle.
        sized.setSize (200, 30);
        EXPECT_FLOAT_EQ (sized.getComputedFontHeight(), c.pixels) << c.height;
    }

    TextPainter coloured;
    // The three colours differ only in their last digit, which identifies the property that was
    // chosen.
    coloured.applyStyle (styleOf ({{"color", "ff000001"}, {"color-disabled", "ff000002"}, {"color-active-disabled", "ff000003"}}));
    coloured.setActive (true);
    coloured.setDisabled (true);
    EXPECT_EQ (coloured.getCurrentColour(), juce::Colour (0xff000003));
    // Without an active-disabled colour the disabled one is used. The ff000003 of the earlier
    // style is not kept, in contrast to the border colour above.
    coloured.applyStyle (styleOf ({{"color", "ff000001"}, {"color-disabled", "ff000002"}}));
    EXPECT_EQ (coloured.getCurrentColour(), juce::Colour (0xff000002));
}

TEST (TextPainter, AMarqueeRestsThenMovesLeftAtFortyPixelsASecond)
{
    double now = 1000.0;
    TextPainter painter;
    // The clock reads now by reference; now is declared before the painter and so outlives it.
    painter.setClock ([&now] { return now; });
    painter.applyStyle (styleOf ({{"font-height", "12"}, {"text-elipsis", "2"}, {"text-align", "left center"}}));
    painter.setSize (50, 20);
    painter.setText ("a text far too long for its box", false);
    // Painting is what measures the text against the 50 pixel box and starts the timer, so a
    // render has to come before the first timerCallback.
    render (50, 20, [&] (auto& g) { painter.paint (g, true); });
    EXPECT_TRUE (painter.isTimerRunning());

    now += 1400.0;
    painter.timerCallback();
    EXPECT_EQ (painter.getScrollOffset(), 0) << "it rests 1500 ms";

    now += 600.0; // 500 ms of scrolling
    painter.timerCallback();
    // 2000 ms have passed in all. Less the rest of 1500 ms that leaves 500 ms, and at 40 pixels a
    // second the offset is 20.
    EXPECT_EQ (painter.getScrollOffset(), 20);

    // A changed state begins a new rest from the current offset. After 1000 ms it still holds at
    // 20; after 2000 ms another 500 ms of scrolling have added 20, which makes 40.
    painter.setState (true, false);
    render (50, 20, [&] (auto& g) { painter.paint (g, true); });
    now += 1000.0;
    painter.timerCallback();
    EXPECT_EQ (painter.getScrollOffset(), 20) << "a state change holds it where it is";
    now += 1000.0;
    painter.timerCallback();
    EXPECT_EQ (painter.getScrollOffset(), 40);

    // A text far wider than every display is cut at the cap, and the marquee scrolls over the cap alone.
    painter.setText (juce::String::repeatedString ("wide ", 200000), false);
    render (50, 20, [&] (auto& g) { painter.paint (g, true); });
    const auto cap = TextPainter::getMaximumMarqueeWidth();

    for (int step = 0; step < 8; ++step)
    {
        // cap / 40 seconds scroll the full cap, and each step is a third of that. Eight steps give
        // time for about 2.7 caps, so the offset has to wrap round to stay under the bound.
        now += 1000.0 * cap / 40.0 / 3.0;
        painter.timerCallback();
        EXPECT_LE (painter.getScrollOffset(), cap + 20) << step;
    }
}

TEST (TextPainter, TheIconSitsBesideTheTextAndGreysOnlyForExactlyDesaturateIcon)
{
    juce::Image icon (juce::Image::ARGB, 60, 60, true);
    icon.clear (icon.getBounds(), juce::Colours::red);

    // The effect is compared as a whole string: with a second effect in the list the icon keeps
    // its colour.
    for (auto [effect, grey] : {std::pair ("desaturate-icon", true), std::pair ("desaturate-icon,opacity", false)})
    {
        TextPainter painter;
        painter.applyStyle (styleOf ({{"text-align", "center center"}, {"effect", effect}}));
        painter.setSize (100, 24);
        painter.setIcon (icon);
        painter.setText ("x", false);
        const auto image = render (100, 24, [&] (auto& g) { painter.paint (g, true, true); });
        const auto inside = image.getPixelAt (16, 12);
        EXPECT_FALSE (inside.isTransparent()) << effect;
        // The icon is pure red, so red equals green only after it has been turned grey.
        EXPECT_EQ (inside.getRed() == inside.getGreen(), grey) << effect;
        // The icon area spans x 2 to 32, and the probes at 1 and 33 lie just outside. A 60 x 60
        // icon has to be shrunk to leave both of them empty.
        EXPECT_TRUE (image.getPixelAt (1, 12).isTransparent() && image.getPixelAt (33, 12).isTransparent())
            << "within (2, 1, 30, 22)";
    }

    TextPainter topLeft;
    topLeft.setSize (100, 24);
    topLeft.setIcon (icon);
    topLeft.setText ("x", false);
    EXPECT_TRUE (render (100, 24, [&] (auto& g) { topLeft.paint (g, false, true); }).getPixelAt (50, 12).isTransparent())
        << "no icon for left top";
}

TEST (SliceMap, FixedCellsKeepTheirSizeAndTheStretchCellsShareTheRest)
{
    LayoutIntArray cuts;
    // The first four numbers cut the width and the last four the height, giving five columns of
    // 10, 20, 20, 20 and 30 and five rows of 10.
    cuts = juce::String ("10 30 50 70 10 20 30 40");
    SliceMap map;
    map.setMap (cuts, 100, 50);

    // Columns 0, 2 and 4 keep 10, 20 and 30. The middle one is centred in 200, at 90 to 110, so
    // column 1 stretches from 10 to 90 and column 3 from 110 to 170: 80 and 60, not equal shares.
    // Rows in 80 work the same way, with the middle at 35 to 45.
    const int widths[] = {10, 80, 20, 60, 30}, heights[] = {10, 25, 10, 25, 10};

    for (int c = 0; c < 5; ++c)
        EXPECT_EQ (map.getDestinationCell (0, c, 200, 80).getWidth(), widths[c]) << c;

    for (int r = 0; r < 5; ++r)
        EXPECT_EQ (map.getDestinationCell (r, 0, 200, 80).getHeight(), heights[r]) << r;

    EXPECT_EQ (map.getDestinationCell (0, 2, 200, 80).getX(), 90) << "the middle column is centred";

    // Only the x cuts: the bitmap shows its row 4 (the whole height) against the bottom edge.
    juce::Image striped (juce::Image::ARGB, 100, 50, true);
    striped.clear ({0, 0, 100, 50}, juce::Colours::red);
    LayoutIntArray xOnly;
    xOnly = juce::String ("10 30 50 70");
    SliceMap columns;
    columns.setMap (xOnly, 100, 50);
    // Row 4 keeps its height of 50 and sits at the bottom of the 80, so it covers y 30 to 80: row
    // 20 stays empty and row 60 is red.
    const auto drawn = render (200, 80, [&] (auto& g) { columns.drawImage (g, striped, 200, 80); });
    EXPECT_TRUE (drawn.getPixelAt (5, 20).isTransparent());
    EXPECT_TRUE (alike (drawn.getPixelAt (5, 60), juce::Colours::red));

    // Narrower than the fixed columns: bitmap cells keep their size, a drawable's shrink to end at the edge.
    const auto narrow = render (40, 80, [&] (auto& g) { map.drawImage (g, striped, 40, 80); });
    // The fixed columns need 10 + 20 + 30 = 60 pixels but have 40. The last one still takes its
    // 30, from x 10 to 40.
    EXPECT_TRUE (alike (narrow.getPixelAt (39, 5), juce::Colours::red));

    const auto svg = juce::Drawable::createFromSVG (*juce::parseXML (kSquareSvg));
    LayoutIntArray vectorCuts;
    vectorCuts = juce::String ("2 4 6 8 4 8 12 16");
    SliceMap vectorMap;
    vectorMap.setMap (vectorCuts, 10, 20);
    // At width 6 the three fixed columns of 2 fill the box exactly and the stretch columns shrink
    // to nothing.
    const auto shrunk = render (6, 20, [&] (auto& g) { vectorMap.drawDrawable (g, *svg, 6, 20); });
    EXPECT_FALSE (shrunk.getPixelAt (5, 10).isTransparent()) << "the last column ends at the right edge";

    // Empty and negative sizes only have to be survived; nothing is asserted. The init captures
    // copy w and h because structured bindings cannot be captured directly before C++20.
    for (auto [w, h] : {std::pair (0, 20), std::pair (-5, 20), std::pair (6, 0), std::pair (0, 0)})
        render (8, 8, [&, w = w, h = h] (auto& g) { vectorMap.drawDrawable (g, *svg, w, h); });

    // Cuts at the ends of the integers are clamped to the picture: every cell lies within it.
    LayoutIntArray hostile;
    hostile = juce::Array<int> ({std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
                                 std::numeric_limits<int>::max(), 7, std::numeric_limits<int>::min(),
                                 std::numeric_limits<int>::max(), 9, std::numeric_limits<int>::min()});
    SliceMap clamped;
    // Clamped to 100 x 50, the x cuts become 100, 0, 100, 7 and the y cuts 0, 50, 9, 0.
    clamped.setMap (hostile, 100, 50);

    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
        {
            const auto cell = clamped.getCell (r, c);
            // isWithin (x, 50, 50) accepts 0 to 100. The width is taken as an absolute value
            // because cuts out of order give negative cells.
            EXPECT_TRUE (juce::isWithin (cell.getX(), 50, 50) && std::abs (cell.getWidth()) <= 100) << r << c;
            EXPECT_TRUE (juce::isWithin (cell.getY(), 25, 25) && std::abs (cell.getHeight()) <= 50) << r << c;
        }

    EXPECT_EQ (clamped.getCell (0, 1).getX(), 100);
    // Column 3 runs from the cut at 100 to the cut at 7, so its width is 7 - 100 = -93.
    EXPECT_EQ (clamped.getCell (0, 3).getWidth(), -93) << "unsorted cuts stay unsorted";
    render (200, 80, [&] (auto& g) { clamped.drawImage (g, striped, 200, 80); });
}

TEST (DesaturateEffect, DrawsGreyAtTheAlphaAndLeavesTheImageGrey)
{
    juce::Image image (juce::Image::ARGB, 4, 4, true);
    image.clear (image.getBounds(), juce::Colours::red);
    DesaturateEffect effect;
    // The last two arguments are the scale factor and the alpha; 0.5 of an opaque image gives 128.
    const auto drawn = render (4, 4, [&] (auto& g) { effect.applyEffect (image, g, 1.0f, 0.5f); });
    const auto pixel = drawn.getPixelAt (1, 1);
    EXPECT_NEAR (pixel.getAlpha(), 128, 1);
    EXPECT_EQ (pixel.getRed(), pixel.getGreen());
    // The effect greys the image it is given in place, so a caller that still needs the colours
    // has to pass a copy.
    EXPECT_EQ (image.getPixelAt (1, 1).getRed(), image.getPixelAt (1, 1).getBlue());
}
