/*
 * Checks the helpers for displays, keyboard focus, connecting curves, component snapshots and
 * walking child components. The curve tests break a path into points and compare those with
 * centres worked out by hand. The display tests compare with what the desktop reports, so they
 * hold on any screen layout. The focus test needs a real window in front and waits for the focus
 * to arrive.
 */
#include "foundation/vice/WindowUtilities.h"

#include "foundation/tests/support/TestSupport.h"
#include "foundation/vice/ChildComponentIterator.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using testing_support::waitUntil;

// Lists the first point of each path element, plus two more for a cubic. A path of one start and
// one cubic gives four points: start, first control, second control, end.
std::vector<juce::Point<float>> windowUtilityPathPoints (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;

    for (juce::Path::Iterator it (path); it.next();)
    {
        points.push_back ({it.x1, it.y1});

        if (it.elementType == juce::Path::Iterator::cubicTo)
        {
            points.push_back ({it.x2, it.y2});
            points.push_back ({it.x3, it.y3});
        }
    }

    return points;
}

struct FocusableComponent final : juce::Component
{
    explicit FocusableComponent (bool wants) { setWantsKeyboardFocus (wants); }
};

} // namespace

TEST (WindowUtilities, LargestDisplaySizeCoversEveryDisplay)
{
    int32_t width = -1;
    int32_t height = -1;
    vice::getLargestDisplaySize (width, height);

    const auto& displays = juce::Desktop::getInstance().getDisplays().displays;
    ASSERT_FALSE (displays.isEmpty());

    // The largest width and the largest height may come from different displays, so each is
    // compared on its own.
    for (const auto& display : displays)
    {
        EXPECT_GE (width, display.totalArea.getWidth());
        EXPECT_GE (height, display.totalArea.getHeight());
    }

    juce::DocumentWindow window ("Limits", juce::Colours::black, 7, false);
    vice::setResizeLimitsToDisplays (window, 320, 200);
    ASSERT_NE (window.getConstrainer(), nullptr);
    EXPECT_EQ (window.getConstrainer()->getMinimumWidth(), 320);
    EXPECT_EQ (window.getConstrainer()->getMaximumWidth(), width);
    EXPECT_EQ (window.getConstrainer()->getMaximumHeight(), height);
}

TEST (WindowUtilities, FocusGoesToTheNearestAncestorThatWantsIt)
{
    juce::DocumentWindow window ("Focus", juce::Colours::black, 7, true);
    // Only the outer and inner components want the focus. Starting at the innermost one, the
    // search has to skip the component it was given and the middle one.
    FocusableComponent outer (true);
    FocusableComponent middle (false);
    FocusableComponent inner (true);
    outer.setSize (200, 200);
    outer.addAndMakeVisible (middle);
    middle.addAndMakeVisible (inner);
    window.setContentNonOwned (&outer, true);
    window.setVisible (true);
    window.toFront (true);

    // Null is accepted and does nothing.
    vice::focusFirstFocusableParent (nullptr);
    vice::focusFirstFocusableParent (&outer); // no ancestor inside the window wants the focus
    EXPECT_FALSE (inner.hasKeyboardFocus (false));

    vice::focusFirstFocusableParent (&inner);
    EXPECT_TRUE (waitUntil ([&] { return outer.hasKeyboardFocus (false); }));
    EXPECT_FALSE (middle.hasKeyboardFocus (false));
    // The window doesn't own the content, which is declared later and so destroyed first; it is
    // taken out beforehand.
    window.clearContentComponent();
}

TEST (WindowUtilities, ConnectionsRunBetweenCentresWithTheirControlPoints)
{
    juce::Component parent;
    juce::Component a;
    juce::Component b;
    parent.setBounds (0, 0, 500, 500);
    parent.addAndMakeVisible (a);
    parent.addAndMakeVisible (b);
    a.setBounds (0, 0, 20, 20);    // centre (10, 10)
    b.setBounds (200, 40, 20, 20); // centre (210, 50): mostly horizontal

    juce::Path path;
    path.addRectangle (0.0f, 0.0f, 5.0f, 5.0f);
    vice::makeCurvedConnection (a, b, path);
    auto points = windowUtilityPathPoints (path);
    ASSERT_EQ (points.size(), 4u) << "the old path is cleared";
    // The centres are 200 apart across and 40 down, so the curve counts as horizontal. The first
    // control point takes x from b and y from a, the second x from a and y from b.
    EXPECT_EQ (points[1], juce::Point<float> (210.0f, 10.0f));
    EXPECT_EQ (points[2], juce::Point<float> (10.0f, 50.0f));
    EXPECT_EQ (points[3], juce::Point<float> (210.0f, 50.0f));

    b.setBounds (0, 300, 20, 20); // straight below: not mostly horizontal
    vice::makeCurvedConnection (a, b, path);
    points = windowUtilityPathPoints (path);
    // In the vertical case the rule is swapped: the first control point takes x from a and y from
    // b, which is (10, 310).
    EXPECT_EQ (points[1], juce::Point<float> (10.0f, 310.0f));
    EXPECT_EQ (points[2], juce::Point<float> (10.0f, 10.0f));

    b.setBounds (300, 0, 20, 20); // same height
    vice::makeCurvedConnection (a, b, path);
    points = windowUtilityPathPoints (path);
    // Equal heights follow the rule of the vertical case although the distance is purely
    // horizontal. The control points then fall on the two ends, and the curve is a straight line.
    EXPECT_EQ (points[1], juce::Point<float> (10.0f, 10.0f));
    EXPECT_EQ (points[2], juce::Point<float> (310.0f, 10.0f));

    b.setBounds (200, 100, 20, 20); // centre (210, 110)
    vice::makeSCurveConnection (a, b, path);
    points = windowUtilityPathPoints (path);
    ASSERT_EQ (points.size(), 4u);
    // Both control points lie at the middle height, (10 + 110) / 2 = 60, each below or above its
    // own end.
    EXPECT_EQ (points[1], juce::Point<float> (10.0f, 60.0f));
    EXPECT_EQ (points[2], juce::Point<float> (210.0f, 60.0f));

    juce::Component target;
    parent.addAndMakeVisible (target);
    target.setBounds (5, 5, 100, 100);
    vice::makeSCurveConnectionIn (a, b, target, path);
    points = windowUtilityPathPoints (path);
    // The points are relative to the target, whose corner is at (5, 5): (10, 10) becomes (5, 5)
    // and (210, 110) becomes (205, 105).
    EXPECT_EQ (points[0], juce::Point<float> (5.0f, 5.0f));
    EXPECT_EQ (points[3], juce::Point<float> (205.0f, 105.0f));
}

TEST (WindowUtilities, SnapshotDrawsTheWholeComponentIntoTheDestination)
{
    struct Filled final : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colours::red);
            g.setColour (juce::Colours::blue);
            g.fillRect (getLocalBounds().removeFromRight (getWidth() / 2));
        }
    };

    juce::Component parent;
    Filled filled;
    parent.setSize (100, 100);
    parent.addAndMakeVisible (filled);
    // Placed away from the parent's origin, so a snapshot that kept this offset would show up in
    // the pixels.
    filled.setBounds (30, 30, 20, 10);

    juce::Image image (juce::Image::ARGB, 80, 40, true);
    {
        juce::Graphics g (image);
        vice::drawComponentSnapshot (filled, g, {0.0f, 0.0f, 80.0f, 40.0f},
                                     juce::RectanglePlacement::stretchToFit);
    }

    // Stretching 20 by 10 to 80 by 40 is a factor of 4, so the colours meet at x = 40. The probes
    // lie well to either side, clear of blended pixels.
    EXPECT_EQ (image.getPixelAt (10, 20), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (70, 20), juce::Colours::blue);
}

TEST (WindowUtilities, ChildIteratorWalksForwardsAndBackwards)
{
    juce::Component parent;
    juce::Component children[4];

    for (auto& child : children)
        parent.addChildComponent (child);

    struct Case
    {
        const char* name;
        int start;
        int end;
        std::vector<int> expected;
    };

    // An end of -1 means up to the last child. Forwards, the start is included and the end is not;
    // backwards it is the reverse, so 4 to 0 begins at child 3 and includes child 0.
    const Case cases[] = {
        {"all forwards", 0, -1, {0, 1, 2, 3}},
        {"a middle range", 1, 3, {1, 2}},
        {"backwards from the end", 4, 0, {3, 2, 1, 0}},
        {"empty", 2, 2, {}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        vice::ChildComponentIterator it (parent, c.start, c.end);
        std::vector<int> walked;

        while (!it.isFinished())
            walked.push_back (parent.getIndexOfChildComponent (it.next()));

        EXPECT_EQ (walked, c.expected);
        // Asking again after the end gives null and is allowed, also for an empty range.
        EXPECT_EQ (it.next(), nullptr);
    }
}

TEST (WindowUtilities, FillingTheDisplayLeavesRoomForAMenuBar)
{
    juce::Component component;
    component.setBounds (10, 10, 50, 50);
    vice::fillDisplayBelowMenuBar (component);

    // (35, 35) is the centre of the original bounds. The component has moved by now, so its
    // present centre isn't used to find the display.
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint ({35, 35});
    ASSERT_NE (display, nullptr);
    EXPECT_EQ (component.getBounds(), display->totalArea.withTrimmedTop (22));
}
