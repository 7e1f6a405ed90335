/*
 * Checks how the lube boxes place their children. A test fills a box through addChildren, resizes
 * it and compares the children's whole-pixel bounds with fixed numbers. Bounds are read straight
 * after setSize or setOrientation, so both must lay out before they return; only the real-window
 * test waits. Orientation 0 puts children side by side, 1 puts them one below the other.
 */
#include "foundation/lube/ButterflyBox.h"
#include "foundation/lube/ConstrainingBox.h"
#include "foundation/lube/DualBox.h"
#include "foundation/lube/FlatBox.h"
#include "foundation/lube/PositioningBox.h"
#include "foundation/lube/StackBox.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{

using Rect = juce::Rectangle<int>;

// Children are placed by the order of adding, and a box that already has some gets the new ones
// after them.
std::vector<juce::Component*> addChildren (juce::Component& box, int count)
{
    std::vector<juce::Component*> children;
    for (int i = 0; i < count; ++i)
    {
        children.push_back (new juce::Component());
        box.addAndMakeVisible (children.back());
    }
    return children;
}

TEST (ComponentBoxTest, FlatBoxSharesItsLengthWithMargins)
{
    lube::FlatBox box (0.1f);
    // Both start as the opposite of what is expected, so the checks pass only if the call wrote
    // them.
    bool self = true, toChildren = false;
    box.getInterceptsMouseClicks (self, toChildren);
    EXPECT_FALSE (self);
    EXPECT_TRUE (toChildren);
    const auto children = addChildren (box, 3);
    box.setSize (100, 50);
    // A tenth of the shorter side, 50, is 5. Three children need four margins, which leaves 80 of
    // 100, and 80 / 3 is 26 in whole pixels; the starts are then 31 apart.
    EXPECT_EQ (5, box.getMargin());
    EXPECT_EQ (Rect (5, 5, 26, 40), children[0]->getBounds());
    EXPECT_EQ (Rect (36, 5, 26, 40), children[1]->getBounds());
    EXPECT_EQ (Rect (67, 5, 26, 40), children[2]->getBounds());

    box.setOrientation (1);
    // Turned, the margins come off the height: (50 - 20) / 3 = 10.
    EXPECT_EQ (Rect (5, 5, 90, 10), children[0]->getBounds());
    box.setSize (0, 0);
    EXPECT_EQ (0, box.getMargin());
}

TEST (ComponentBoxTest, DualBoxSplitsByFractionOrFixedLength)
{
    lube::DualBox box (0.25f);
    const auto children = addChildren (box, 2);
    box.setSize (300, 40);
    EXPECT_EQ (Rect (0, 0, 75, 40), children[0]->getBounds());
    EXPECT_EQ (Rect (75, 0, 225, 40), children[1]->getBounds());

    // A negative split is a fixed pixel length for the first child, so only the second grows with
    // the box, from 238 to 438.
    box.setSplit (-62.0f);
    for (const auto width : {300, 500})
    {
        box.setSize (width, 40);
        EXPECT_EQ (Rect (0, 0, 62, 40), children[0]->getBounds());
        EXPECT_EQ (Rect (62, 0, width - 62, 40), children[1]->getBounds());
    }
    box.setSplitFromEnd (0.25f);
    EXPECT_FLOAT_EQ (0.75f, box.getSplit());
}

// The split of 0.25 plays no part here: the children share 300 evenly.
TEST (ComponentBoxTest, DualBoxWithAnotherCountIsFlat)
{
    for (const auto count : {1, 3})
    {
        lube::DualBox box (0.25f);
        const auto children = addChildren (box, count);
        box.setSize (300, 40);
        const auto each = 300 / count;
        for (int i = 0; i < count; ++i)
            EXPECT_EQ (Rect (i * each, 0, each, 40), children[(size_t)i]->getBounds()) << count;
    }
}

TEST (ComponentBoxTest, ButterflyCentresTheMiddleChild)
{
    lube::ButterflyBox box (0.5f);
    const auto children = addChildren (box, 3);
    box.setSize (400, 40);
    // The middle child gets half of 400 and the wings share the other 200.
    EXPECT_EQ (Rect (100, 0, 200, 40), children[1]->getBounds());
    EXPECT_EQ (Rect (0, 0, 100, 40), children[0]->getBounds());
    EXPECT_EQ (Rect (300, 0, 100, 40), children[2]->getBounds());

    box.setOrientation (1);
    box.setSize (40, 400);
    // Upright, the order turns round: the last child is on top.
    EXPECT_EQ (Rect (0, 0, 40, 100), children[2]->getBounds());
    EXPECT_EQ (Rect (0, 300, 40, 100), children[0]->getBounds());

    lube::ButterflyBox partial (0.5f);
    const auto one = addChildren (partial, 1);
    partial.setSize (400, 40);
    // A lone child keeps the first wing's place instead of filling the box.
    EXPECT_EQ (Rect (0, 0, 100, 40), one[0]->getBounds());
}

TEST (ComponentBoxTest, PositioningBoxPlacesChildrenThatHaveAPosition)
{
    lube::PositioningBox box;
    box.addPosition (vice::RelativeBounds ("10 10 20M 20M"));
    box.addPosition (vice::RelativeBounds ("0 0 5 5"));
    EXPECT_EQ (2, box.getCapacity());
    const auto children = addChildren (box, 1);
    box.setSize (500, 300);
    // 20M stands for the parent's length less 20, so 500 gives 480 and 300 gives 280. The second
    // position has no child and goes unused.
    EXPECT_EQ (Rect (10, 10, 480, 280), children[0]->getBounds());

    box.clearPositions();
    box.addPosition (vice::RelativeBounds ("garbage text"));
    // This is the box's second child and at most one position exists now, so it has none and keeps
    // the bounds set by hand.
    const auto more = addChildren (box, 1);
    more[0]->setBounds (1, 2, 3, 4);
    box.setSize (400, 300);
    EXPECT_EQ (Rect (1, 2, 3, 4), more[0]->getBounds());
}

TEST (ComponentBoxTest, ConstrainingBoxLimitsAndCentres)
{
    lube::ConstrainingBox box;
    const auto children = addChildren (box, 1);
    box.setConstraints (50, 50, 100, 100, true, true);
    box.setSize (300, 200);
    // Held at the upper limit of 100 and centred: (300 - 100) / 2 = 100 across, (200 - 100) / 2 =
    // 50 down.
    EXPECT_EQ (Rect (100, 50, 100, 100), children[0]->getBounds());
    box.setConstraints (50, 50, 100, 100, false, false);
    box.setSize (30, 20);
    // The lower limit wins over the box's size, so the child sticks out of it.
    EXPECT_EQ (Rect (0, 0, 50, 50), children[0]->getBounds());
}

TEST (ComponentBoxTest, StackGivesEveryChildTheWholeArea)
{
    lube::StackBox box;
    const auto children = addChildren (box, 2);
    box.setSize (30, 20);
    EXPECT_EQ (Rect (0, 0, 30, 20), children[1]->getBounds());
}

TEST (ComponentBoxTest, RockingFollowsShapeAndTravelsDown)
{
    lube::FlatBox root;
    auto* middle = new lube::FlatBox();
    auto* leaf = new lube::FlatBox();
    root.addAndMakeVisible (middle);
    middle->addAndMakeVisible (leaf);
    const auto leaves = addChildren (*leaf, 2);

    root.setSize (100, 200);
    EXPECT_EQ (1, root.computeOrientation());
    root.setSize (300, 100);
    EXPECT_EQ (0, root.computeOrientation());
    root.setRockingEnabled (true);
    EXPECT_EQ (0, root.getOrientation());

    root.setSize (100, 300);
    EXPECT_EQ (1, root.getOrientation());
    EXPECT_EQ (1, middle->getOrientation());
    EXPECT_EQ (1, leaf->getOrientation());
    EXPECT_EQ (Rect (0, 150, 100, 150), leaves[1]->getBounds());

    root.flip();
    // The same 100 by 300 shape gave 1 before the flip.
    EXPECT_EQ (0, root.computeOrientation());
    root.setRockingEnabled (false);
    root.setSize (300, 100);
    EXPECT_EQ (1, root.getOrientation());
}

TEST (ComponentBoxTest, RockingFollowsARealWindow)
{
    lube::FlatBox window;
    const auto children = addChildren (window, 2);
    window.setBounds (0, 0, 200, 100);
    window.addToDesktop (0);
    window.setVisible (true);
    window.setRockingEnabled (true);
    window.setSize (100, 200);
    // With a native window the new orientation may arrive later, through messages, so it is waited
    // for.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return window.getOrientation() == 1; }));
    EXPECT_EQ (Rect (0, 100, 100, 100), children[1]->getBounds());
    window.removeFromDesktop();
}

} // namespace
