// The call-out box: its placement beside its target, its bubble, and how its modal state ends.

#include "skin/style/LayoutComponentStyle.h"
#include "skin/widgets/StylableCalloutBox.h"

#include "skin/tests/support/StyleProperties.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace callout_box_test
{

using maquillage::LayoutComponentStyle;
using maquillage::StylableCalloutBox;

using skin_testing::styleOf;

/** A box of the style, placed for the target area in a large available area. */
std::unique_ptr<StylableCalloutBox> placedBox (const LayoutComponentStyle& style, juce::Rectangle<int> target)
{
    auto box = std::make_unique<StylableCalloutBox> (nullptr, style);
    box->applyStyle (style, nullptr, false);
    box->updatePosition (target, {0, 0, 800, 600}, false);
    return box;
}

juce::Rectangle<int> primaryDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
}

} // namespace callout_box_test

using namespace callout_box_test;

TEST (StylableCalloutBox, ItIsPlacedByItsStyleOrOnTheNearestSide)
{
    ASSERT_GE (primaryDisplay().getWidth(), 800);
    struct Case
    {
        const char* name;
        LayoutComponentStyle style;
        juce::Rectangle<int> target, bounds;
        juce::Point<float> tip;
        juce::BorderSize<int> arrows; // top, left, bottom, right
    };
    const juce::Rectangle<int> target (200, 200, 40, 20);
    const auto sized = [] (std::initializer_list<std::pair<const char*, const char*>> placement)
    {
        auto style = styleOf (placement);
        style.setProperty ("width", "100");
        style.setProperty ("height", "50");
        return style;
    };
    const std::vector<Case> cases{
        {"automatic with no size: the target's, on the right",
         {},
         target,
         {240, 200, 40, 20},
         {240, 210},
         {0, 12, 0, 0}},
        {"above", sized ({{"yPositionning", "top"}}), target, {170, 150, 100, 50}, {220, 200}, {0, 0, 12, 0}},
        {"below",
         sized ({{"yPositionning", "bottom"}}),
         target,
         {170, 220, 100, 50},
         {220, 220},
         {12, 0, 0, 0}},
        {"left first",
         sized ({{"xPositionning", "left"}, {"yPositionning", "top"}}),
         target,
         {100, 185, 100, 50},
         {200, 210},
         {0, 0, 0, 12}},
        {"right with its own arrow",
         sized ({{"xPositionning", "right"}, {"padding-left", "5"}}),
         target,
         {240, 185, 100, 50},
         {240, 210},
         {0, 5, 0, 0}},
        // Below and right lie as near the middle of the corner area: the earlier side takes it.
        {"a tie", {}, {300, 200, 40, 40}, {300, 240, 40, 40}, {320, 240}, {12, 0, 0, 0}},
        // Off the displays the placement is automatic: below is nearest, but both its ends lie outside the
        // corner area, which doubles its distance, so the right side wins.
        {"off the display",
         sized ({{"xPositionning", "left"}}),
         {10, 200, 40, 20},
         {50, 190, 100, 50},
         {50, 210},
         {0, 12, 0, 0}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto box = placedBox (c.style, c.target);
        EXPECT_EQ (box->getBounds(), c.bounds);
        EXPECT_EQ (box->getArrowTip(), c.tip);
        EXPECT_EQ (box->getUsedArrows(), c.arrows);
        EXPECT_FALSE (box->getOutline().isEmpty());
        EXPECT_TRUE (box->hitTest (c.bounds.getWidth() / 2, c.bounds.getHeight() / 2));
    }

    // A horizontal placement other than left or right gives an empty box, whatever the vertical one says.
    auto centred = placedBox (
        styleOf ({{"xPositionning", "center"}, {"yPositionning", "top"}, {"width", "100"}, {"height", "50"}}),
        target);
    EXPECT_TRUE (centred->getBounds().isEmpty());
}

TEST (StylableCalloutBox, ABoxTooTallForItsDisplayIsCutAndATipOffItsEdgesGivesNoBubble)
{
    const auto display = primaryDisplay();
    auto box = placedBox (styleOf ({{"yPositionning", "bottom"},
                                    {"width", "100"},
                                    {"height", juce::String (display.getHeight()).toRawUTF8()}}),
                          {display.getX() + 200, display.getY() + 100, 40, 20});
    EXPECT_EQ (box->getHeight(), display.getHeight() - 60);
    EXPECT_EQ (box->getY(), display.getY() + 30);

    // The tip no longer touches an edge: no outline, no arrow, no clicks.
    EXPECT_TRUE (box->getOutline().isEmpty());
    EXPECT_EQ (box->getUsedArrows(), juce::BorderSize<int>());
    EXPECT_FALSE (box->hitTest (50, 50));
}

TEST (StylableCalloutBox, InAParentItTakesTheTargetsSizeAndItsContentSitsInTheBubble)
{
    juce::Component parent, target;
    parent.setBounds (0, 0, 600, 400);
    parent.addAndMakeVisible (target);
    target.setBounds (200, 150, 40, 20);

    StylableCalloutBox empty (nullptr, {});
    empty.launch (&target, &parent, false);
    EXPECT_EQ (empty.getParentComponent(), &parent);
    EXPECT_EQ (empty.getBounds().getWidth(), 40);
    EXPECT_EQ (empty.getBounds().getHeight(), 20);
    EXPECT_TRUE (empty.isVisible());
    EXPECT_EQ (empty.getTargetArea(), target.getBounds());

    // Content makes the preferred size its own plus the arrows, and sits past the used arrow.
    juce::Component content;
    content.setSize (60, 30);
    StylableCalloutBox box (&content, {});
    box.launch (&target, &parent, false);
    EXPECT_EQ (box.getPreferredWidth(), 12 + 60 + 12);
    EXPECT_EQ (box.getPreferredHeight(), 12 + 30 + 12);
    EXPECT_EQ (box.getWidth(), 84);
    EXPECT_EQ (box.getHeight(), 54);
    const auto arrows = box.getUsedArrows();
    EXPECT_EQ (content.getX(), arrows.getLeft() + (box.getWidth() - arrows.getLeft() - 60) / 2);
    EXPECT_EQ (content.getY(), arrows.getTop() + (box.getHeight() - arrows.getTop() - 30) / 2);
}

TEST (StylableCalloutBox, AModalBoxEndsOnAClickOutsideOrALateClickOnItsTarget)
{
    juce::Component target;
    target.setBounds (primaryDisplay().getX() + 300, primaryDisplay().getY() + 300, 60, 30);
    target.addToDesktop (0);
    target.setVisible (true);

    // The box counts from its launch; a wait from now on passes at least as long.
    const auto waitFor = [] (int ms)
    {
        const auto start = juce::Time::getCurrentTime();
        return testing_support::waitUntil (
            [&] { return (juce::Time::getCurrentTime() - start).inMilliseconds() >= ms; });
    };

    // A click on the target soon after the launch leaves the box open; a later one closes it afterwards.
    juce::Component content;
    content.setSize (80, 40);
    StylableCalloutBox box (&content, {});
    box.launch (&target, nullptr, true);
    ASSERT_TRUE (box.isCurrentlyModal());
    ASSERT_TRUE (box.isOnDesktop());
    juce::Desktop::setMousePosition (target.getScreenBounds().getCentre());
    ASSERT_TRUE (testing_support::waitUntil (
        [&] { return target.getScreenBounds().contains (juce::Desktop::getMousePosition()); }));

    box.inputAttemptWhenModal();
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_TRUE (box.isCurrentlyModal()) << "too early";

    ASSERT_TRUE (waitFor (250));
    box.inputAttemptWhenModal();
    EXPECT_TRUE (box.isCurrentlyModal()) << "the dismissal is posted";
    ASSERT_TRUE (testing_support::waitUntil ([&] { return !box.isVisible(); }));
    EXPECT_FALSE (box.isCurrentlyModal());
    EXPECT_FALSE (box.isOnDesktop());

    // Relaunched: inside the bubble nothing happens, outside both it ends; Escape acts as the click.
    box.launch (&target, nullptr, true);
    ASSERT_TRUE (waitFor (210));
    juce::Desktop::setMousePosition (box.getScreenBounds().getCentre());
    ASSERT_TRUE (testing_support::waitUntil (
        [&] { return box.getScreenBounds().contains (juce::Desktop::getMousePosition()); }));
    box.inputAttemptWhenModal();
    EXPECT_FALSE (box.keyPressed (juce::KeyPress ('a')));
    EXPECT_TRUE (box.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_TRUE (box.isCurrentlyModal()) << "inside the bubble";

    const auto outside = box.getScreenBounds().getBottomRight() + juce::Point<int> (40, 40);
    juce::Desktop::setMousePosition (outside);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return juce::Desktop::getMousePosition() == outside; }));
    EXPECT_TRUE (box.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    ASSERT_TRUE (testing_support::waitUntil ([&] { return !box.isVisible(); }));
    EXPECT_FALSE (box.isCurrentlyModal());
}

TEST (StylableCalloutBox, OnTheDesktopOfThePlugInItStaysOnTop)
{
    juce::Component target;
    target.setBounds (primaryDisplay().getX() + 300, primaryDisplay().getY() + 300, 60, 30);
    target.addToDesktop (0);
    target.setVisible (true);

    for (const bool plugIn : {false, true})
    {
        SCOPED_TRACE (plugIn ? "plug-in" : "application");
        ProductFeatures features;
        features.audioPluginSpec = plugIn;
        StylableCalloutBox box (nullptr, {});
        box.setProductFeatures (features);
        box.launch (&target, nullptr, true);
        EXPECT_TRUE (box.isOnDesktop());
        EXPECT_EQ (box.isAlwaysOnTop(), plugIn);
        box.exitModalState (0);
        EXPECT_TRUE (testing_support::waitUntil ([&] { return !box.isOnDesktop(); }));
    }
}
