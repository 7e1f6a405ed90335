/*
 * Renders a widget of arcs and compares single pixels with the expected colours. Each test builds
 * a 100 by 100 widget from a list of parameters, sets values from 0 to 1 and probes points chosen
 * by their angle and distance from the centre. The modes differ in where the arcs go: overlapping
 * ones share a ring and depend on the painting order, stacked ones each take a ring of their own.
 */
#include "skin/widgets/StylableConcentricCirclesComponent.h"

#include "skin/style/LayoutComponentStyle.h"
#include "skin/tests/support/WidgetSkins.h"

#include <gtest/gtest.h>

namespace circles_test
{

using maquillage::StylableConcentricCirclesComponent;
using Params = std::vector<std::pair<juce::String, juce::String>>;

const juce::Colour kBackground (0xff202020), kTrack (0xff808080), kOne (0xffff0000), kTwo (0xff00ff00),
    kThree (0xff0000ff), kMerged (0xffffff00);

/** A 100 by 100 widget with a grey background and the parameters. */
struct Circles
{
    /** With colours, the first three values are red, green and blue and merged ones yellow. */
    explicit Circles (Params params, bool colours = true)
    {
        maquillage::LayoutComponentStyle style;
        style.backgroundColor = kBackground;
        // The default colours go in front, so a test's own parameters keep their order and come
        // after them.
        if (colours)
            params.insert (params.begin(), {{"circleColor1", "ffff0000"},
                                            {"circleColor2", "ff00ff00"},
                                            {"circleColor3", "ff0000ff"},
                                            {"mergedColor", "ffffff00"}});
        widget.initialise (style, {}, &source, nullptr,
                           &*skin_testing::widgetElement ("concentricCircles", params));
        // With this size the centre is at (50, 50) and the radius is 50, which the angles and
        // depths below assume.
        widget.setBounds (0, 0, 100, 100);
    }

    juce::Colour at (int x, int y) { return skin_testing::pixelOfWidget (widget, x, y); }

    skin_testing::ColourImageSkinSource source;
    StylableConcentricCirclesComponent widget;
};

} // namespace circles_test

using namespace circles_test;

TEST (StylableConcentricCirclesComponent, WithoutValuesItShowsItsBackgroundAndTrack)
{
    Circles plain (Params{});
    // x 51 is just right of twelve o'clock, where the arcs start, so even a short arc would reach
    // this point.
    EXPECT_EQ (plain.at (51, 2), kBackground) << "a track without a colour is transparent";
    Circles tracked (Params{{"trackColor", "ff808080"}});
    EXPECT_EQ (tracked.at (51, 2), kTrack);
    EXPECT_EQ (tracked.at (1, 1), kBackground);
}

TEST (StylableConcentricCirclesComponent, OverlappingArcsDrawTheSmallestLastAndCloseValuesMerge)
{
    Circles overlap (Params{{"drawMode", "overlap"}});
    // Angles run clockwise from the top: 0.3 ends at 108 degrees and 0.8 at 288. The three points
    // lie at about 56, 214 and 326 degrees, one in each section.
    overlap.widget.setValues ({0.3, 0.8});
    EXPECT_EQ (overlap.at (80, 30), kOne) << "the 0.3 arc, drawn over the 0.8 one";
    EXPECT_EQ (overlap.at (30, 80), kTwo) << "past 0.3, within 0.8";
    EXPECT_EQ (overlap.at (30, 20), kBackground) << "past both";

    overlap.widget.setValues ({0.5, 0.5});
    EXPECT_EQ (overlap.at (80, 30), kMerged);
    overlap.widget.setValues ({0.5, 0.6});
    EXPECT_EQ (overlap.at (80, 30), kOne) << "apart beyond the threshold";
    // The values are not set again: the new threshold applies to those already there.
    overlap.widget.setMergeThreshold (0.1);
    EXPECT_EQ (overlap.at (80, 30), kMerged);

    // The end angle is the value's own: from three o'clock, 0.5 ends at six.
    Circles turned (Params{{"startAngle", "1.5707963"}});
    // The arc runs from 90 to 180 degrees. The first point lies at 135 and the second at 225,
    // which would be red if the half turn were added to the start angle.
    turned.widget.setValues ({0.5});
    EXPECT_EQ (turned.at (80, 80), kOne);
    EXPECT_EQ (turned.at (20, 80), kBackground);
}

TEST (StylableConcentricCirclesComponent, StackedValuesTakeRingsFromTheOutsideIn)
{
    // The inner circle takes 0.4 of the radius, 20 pixels, and leaves 30 for three rings of 10.
    // The points lie 5, 15 and 25 pixels deep, and the last, at 35, is inside the inner circle.
    Circles stack (Params{{"drawMode", "stack"}, {"innerCircleProportionalSize", "0.4"}});
    stack.widget.setValues ({0.9, 0.8, 0.7});
    EXPECT_EQ (stack.at (51, 5), kOne);
    EXPECT_EQ (stack.at (51, 15), kTwo);
    EXPECT_EQ (stack.at (51, 25), kThree) << "the third ring starts 20 pixels in";
    EXPECT_EQ (stack.at (51, 35), kBackground);

    // -1 takes no ring; a value without a colour drops out and the later ones move up.
    stack.widget.setValues ({0.9, -1.0, 0.8});
    // The third value keeps its own colour in the second ring. The rings stay 10 wide, since depth
    // 25 is already background.
    EXPECT_EQ (stack.at (51, 15), kThree);
    EXPECT_EQ (stack.at (51, 25), kBackground);
    Circles sparse (Params{{"drawMode", "stack"}, {"circleColor1", "ffff0000"}, {"circleColor3", "ff0000ff"}},
                    false);
    // Only the first and third colours are given, so the 0.8 has none.
    sparse.widget.setValues ({0.9, 0.8, 0.7});
    EXPECT_EQ (sparse.at (51, 5), kOne);
    EXPECT_EQ (sparse.at (51, 30), kThree) << "two rings of 50";

    // Another mode keeps the one before.
    Circles unknown (Params{{"drawMode", "stack"}, {"drawMode", "spiral"}});
    unknown.widget.setValues ({0.9, 0.8});
    EXPECT_EQ (unknown.at (51, 30), kTwo);
}
