/*
 * Lays out small node trees and compares the results with sizes worked out by hand. A node's
 * attributes go into its described style, a layout pass resolves them into the displayed style,
 * and the bounds of the component are then moved to match. The tests check these stages
 * separately, because hidden nodes, nodes left in place and prevented motion each stop at a
 * different one. Results are stamped with a pass number, so code that calls the solver directly
 * has to take a new number after changing an input.
 */
#include "skin/tests/support/LayoutTrees.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using maquillage::LayoutComponent;
using maquillage::LayoutManager;
using skin_testing::LayoutTree;

namespace
{
// Reads the computed values and not the component's bounds, so a test can tell what the solver
// worked out from what it applied. The two differ when motion is prevented, for example.
juce::Rectangle<int> shown (const LayoutComponent* node)
{
    const auto& d = node->displayedStyle;
    return {d.x.getValue(), d.y.getValue(), d.width.getValue(), d.height.getValue()};
}
} // namespace

// The padding leaves 300 - 10 - 10 = 280, so 50% is 140. Margins are taken out of that width and
// not added around it: 140 - 5 - 5 = 130. The box starts at padding plus left margin, 10 + 5 = 15.
TEST (LayoutSolver, PercentagesReferToTheParentsInnerSizeAndMarginsShrinkTheBox)
{
    LayoutTree tree;
    auto* parent = tree.root (300, 100, {{"padding-left", "10"}, {"padding-right", "10"}});
    auto* plain = tree.node (parent, {{"width", "50%"}, {"height", "10"}});
    auto* margined =
        tree.node (parent, {{"width", "50%"}, {"height", "10"}, {"margin-left", "5"}, {"margin-right", "5"}});
    tree.layoutChildren (parent);

    EXPECT_EQ (shown (plain).getWidth(), 140);
    EXPECT_EQ (shown (margined), juce::Rectangle<int> (15, 0, 130, 10));
    EXPECT_EQ (margined->getBounds(), juce::Rectangle<int> (15, 0, 130, 10));
    // Position and size must carry the same pass number, or one of them would be a leftover from
    // an earlier pass.
    EXPECT_EQ (margined->displayedStyle.width.getLayoutPass(), margined->displayedStyle.x.getLayoutPass());
}

// Clamped children take their size first and the others split what is left. With a maximum of 50
// the rest is (300 - 50) / 2 = 125 each; with a minimum of 200 it is (300 - 200) / 2 = 50 each. A
// minimum of 400 exceeds the parent, so the siblings get 0 and sit at 400, past its right edge.
TEST (LayoutSolver, AutoWidthsShareTheFreeSpaceWithinTheirClamps)
{
    struct Case
    {
        const char* name;
        // A null clamp means that the attribute is left unset, which is not the same as setting it
        // to 0.
        const char* minWidth;
        const char* maxWidth;
        int widths[3];
        int xs[3];
    };

    const Case cases[] = {
        {"three equal shares", nullptr, nullptr, {100, 100, 100}, {0, 100, 200}},
        {"a capped child", nullptr, "50", {50, 125, 125}, {0, 50, 175}},
        {"a minimum that fits", "200", nullptr, {200, 50, 50}, {0, 200, 250}},
        {"a minimum that does not fit", "400", nullptr, {400, 0, 0}, {0, 400, 400}},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LayoutTree tree;
        auto* parent = tree.root (300, 50);
        auto* first = tree.node (parent, {{"xPositionning", "left"}, {"width", "auto"}, {"height", "10"}});

        if (c.minWidth != nullptr)
            first->describedStyle.setProperty ("min-width", c.minWidth);

        if (c.maxWidth != nullptr)
            first->describedStyle.setProperty ("max-width", c.maxWidth);

        LayoutComponent* nodes[] = {
            first, tree.node (parent, {{"xPositionning", "left"}, {"width", "auto"}, {"height", "10"}}),
            tree.node (parent, {{"xPositionning", "left"}, {"width", "auto"}, {"height", "10"}})};
        tree.layoutChildren (parent);

        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ (shown (nodes[i]).getWidth(), c.widths[i]) << i;
            EXPECT_EQ (shown (nodes[i]).getX(), c.xs[i]) << i;
        }
    }
}

TEST (LayoutSolver, HugeClampsAreSummedWithoutOverflow)
{
    // Two minima of 2e9 sum past int's range: they do not fit, so the third child gets nothing.
    LayoutTree tree;
    // The minima add up to 4000000000, while an int ends at 2147483647. A wrapped sum would be
    // negative and look like free space, so the total has to be kept in a wider type or saturated.
    // The third child's x is then held at the largest int.
    auto* parent = tree.root (300, 50);
    LayoutComponent* nodes[3];

    for (int i = 0; i < 3; ++i)
    {
        nodes[i] = tree.node (parent, {{"xPositionning", "left"}, {"width", "auto"}, {"height", "10"}});

        if (i < 2)
            nodes[i]->describedStyle.setProperty ("min-width", "2000000000");
    }

    tree.layoutChildren (parent);
    EXPECT_EQ (shown (nodes[2]).getWidth(), 0);
    EXPECT_EQ (shown (nodes[2]).getX(), std::numeric_limits<int>::max())
        << "placed at the far end, not wrapped";
}

// An auto width is a share of a flow, so a node that is positioned absolutely or has no
// positioning gets 0 and not the parent's 300. The third node has a minimum of 100 above its
// maximum of 50: the maximum is the stronger one, whatever the described width of 10 says.
TEST (LayoutSolver, AutoWithoutFlowingSiblingsAndConflictingClamps)
{
    LayoutTree tree;
    auto* parent = tree.root (300, 50);
    auto* absolute = tree.node (parent, {{"xPositionning", "absolute"}, {"width", "auto"}, {"height", "10"}});
    auto* unset = tree.node (parent, {{"width", "auto"}, {"height", "10"}});
    auto* clamped =
        tree.node (parent, {{"width", "10"}, {"height", "10"}, {"min-width", "100"}, {"max-width", "50"}});
    tree.layoutChildren (parent);

    EXPECT_EQ (shown (absolute).getWidth(), 0);
    EXPECT_EQ (shown (unset).getWidth(), 0);
    EXPECT_EQ (shown (clamped).getWidth(), 50) << "the maximum wins";
}

// Here "50W" as a width means 50% of the node's own height, so a height of 100 gives 50. If the
// parent has only 40, the width is cut to 40 and the height is recomputed to keep the ratio: 40 /
// 0.5 = 80. Without that step the node would lose its proportions.
TEST (LayoutSolver, OwnOtherAxisUnitsFollowTheOtherSizeAndInvertWhenClamped)
{
    struct Case
    {
        const char* name;
        int parentWidth;
        const char* width;
        int expectedWidth;
        int expectedHeight;
    };

    const Case cases[] = {
        {"half of the height", 300, "50W", 50, 100},
        {"clamped to the space, height from the inverse", 40, "50W", 40, 80},
        {"an inverse of 333", 20, "30W", 20, 66},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LayoutTree tree;
        auto* parent = tree.root (c.parentWidth, 500);
        auto* node = tree.node (parent, {{"width", c.width}, {"height", "100"}});
        tree.layoutChildren (parent);
        EXPECT_EQ (shown (node).getWidth(), c.expectedWidth);
        EXPECT_EQ (shown (node).getHeight(), c.expectedHeight);
    }

    // The same truncation on its own: 50 * 3.33 = 166.5 becomes 166.
    EXPECT_EQ (LayoutManager::resolvePosition (maquillage::LayoutPosition ("333W"), 50), 166);
}

// Empty text measures 0 in both directions, even with a font height set. A group sized by its
// children adds them up on both axes, margins included: 30 + 4 + 6 + 20 = 60 wide and 10 + 5 = 15
// high.
TEST (LayoutSolver, TextAndChildrenSizesAreMeasured)
{
    LayoutTree tree;
    auto* parent = tree.root (500, 200);
    auto* empty = tree.node (parent, {{"width", "text"}, {"height", "text"}, {"font-height", "14"}});
    auto* label = tree.node (
        parent, {{"width", "text"}, {"height", "text"}, {"font-height", "14"}, {"font-style", "1"}},
        "Play the pad");
    auto* group = tree.node (parent, {{"width", "children"}, {"height", "children"}});
    tree.node (group, {{"width", "30"}, {"height", "10"}, {"margin-left", "4"}, {"margin-right", "6"}});
    tree.node (group, {{"width", "20"}, {"height", "5"}});
    tree.layoutChildren (parent);

    // The expected width is measured with a font built from the same height and style as the
    // label, because glyph widths depend on the fonts installed. The label is one pixel wider than
    // the measured string.
    juce::Font font;
    font.setHeight (14.0f);
    font.setStyleFlags (1);

    EXPECT_EQ (shown (empty).getWidth(), 0);
    EXPECT_EQ (shown (empty).getHeight(), 0);
    EXPECT_EQ (shown (label).getWidth(), font.getStringWidth ("Play the pad") + 1);
    EXPECT_EQ (shown (label).getHeight(), 14);
    EXPECT_EQ (shown (group).getWidth(), 30 + 4 + 6 + 20);
    EXPECT_EQ (shown (group).getHeight(), 15);
}

// The centred node is centred in the full 300 and then shifted by the padding: (300 - 100) / 2 +
// 10 = 110, and (100 - 20) / 2 = 40 vertically. The position clamps hold the final x at 20, with
// no padding added on top.
TEST (LayoutSolver, RightFlowCentreAndPositionClamps)
{
    LayoutTree tree;
    auto* parent = tree.root (300, 100, {{"padding-left", "10"}});
    auto* right = tree.node (
        parent, {{"xPositionning", "right"}, {"width", "55"}, {"height", "10"}, {"margin-right", "5"}});
    auto* clampedPixels =
        tree.node (parent, {{"x", "5"}, {"width", "10"}, {"height", "10"}, {"min-x", "20"}});
    // The percent sign has no effect in a position clamp: "20%" gives 20, where a fifth of the
    // parent's 300 would be 60.
    auto* clampedPercent =
        tree.node (parent, {{"x", "5"}, {"width", "10"}, {"height", "10"}, {"min-x", "20%"}});
    auto* centred = tree.node (
        parent,
        {{"xPositionning", "center"}, {"yPositionning", "center"}, {"width", "100"}, {"height", "20"}});
    tree.layoutChildren (parent);

    EXPECT_EQ (shown (right).getX(), 300 - 0 - 50 + 10 - 5);
    EXPECT_EQ (shown (clampedPixels).getX(), 20);
    EXPECT_EQ (shown (clampedPercent).getX(), 20) << "the raw number of min-x is used";
    EXPECT_EQ (shown (centred).getPosition(), juce::Point<int> (110, 40));
}

// Hiding a node records the hidden state and hides the component, but does not touch its bounds,
// so the odd rectangle set beforehand survives. The child's width stays unset, which shows that
// the pass did not go down into it.
TEST (LayoutSolver, HiddenNodesKeepTheirBoundsAndSkipTheirChildren)
{
    LayoutTree tree;
    auto* parent = tree.root (300, 100);
    auto* hidden = tree.node (parent, {{"visible", "false"}, {"width", "50"}, {"height", "50"}});
    auto* inner = tree.node (hidden, {{"width", "10"}, {"height", "10"}});
    hidden->setBounds (1, 2, 3, 4);
    tree.layoutChildren (parent);

    EXPECT_EQ (hidden->getBounds(), juce::Rectangle<int> (1, 2, 3, 4));
    EXPECT_FALSE (hidden->displayedStyle.visible.getValue());
    EXPECT_FALSE (hidden->isVisible());
    EXPECT_FALSE (inner->displayedStyle.width.isSet());
}

// With isOnDesktop at "0" the solver neither computes nor moves the node itself, but it must still
// go down to the children and tell the widget. Stopping at the node would leave everything inside
// it without a layout.
TEST (LayoutSolver, ANodeLeftWhereItIsStillLaysOutItsChildren)
{
    LayoutTree tree;
    auto* parent = tree.root (300, 100);
    auto* kept = tree.node (parent, {{"isOnDesktop", "0"}, {"width", "50"}, {"height", "50"}});
    auto* inner = tree.node (kept, {{"width", "10"}, {"height", "10"}});
    auto widget = std::make_unique<skin_testing::RecordingWidget>();
    // The node takes ownership of the widget, so the raw pointer is fetched before the move and is
    // valid only while the node keeps that widget.
    auto* recorder = widget.get();
    kept->setComponent (std::move (widget));
    kept->setBounds (7, 7, 7, 7);
    tree.layoutChildren (parent);

    EXPECT_EQ (kept->getBounds(), juce::Rectangle<int> (7, 7, 7, 7));
    EXPECT_FALSE (kept->displayedStyle.width.isSet());
    EXPECT_EQ (shown (inner).getWidth(), 10);
    EXPECT_EQ (recorder->laidOut, 1) << "the widget hears that its node was handled";
}

// The computed style is complete, 20, 0, 50, 50, while the component keeps its empty bounds. The
// flag also holds back the hiding of a node and the animation, so a caller can ask for sizes
// without any visible change.
TEST (LayoutSolver, PreventedMotionRecomputesButMovesNothing)
{
    LayoutTree tree;
    auto* parent = tree.root (300, 100);
    auto* node = tree.node (parent, {{"x", "20"}, {"width", "50"}, {"height", "50"}});
    auto* hidden = tree.node (parent, {{"visible", "false"}, {"width", "50"}, {"height", "50"}});
    tree.manager.componentMotionPrevented = true;
    tree.layoutChildren (parent, true);

    EXPECT_EQ (shown (node), juce::Rectangle<int> (20, 0, 50, 50));
    EXPECT_EQ (node->getBounds(), juce::Rectangle<int>());
    EXPECT_TRUE (hidden->isVisible()) << "visibility is not changed";
    EXPECT_FALSE (juce::Desktop::getInstance().getAnimator().isAnimating (node));
}

TEST (LayoutSolver, DesktopNodesGetWindowsOnceAndModeTwoFollowsItsWindow)
{
    LayoutTree tree;
    auto* parent = tree.root (300, 100);
    auto* placed = tree.node (
        parent, {{"isOnDesktop", "1"}, {"x", "40"}, {"y", "50"}, {"width", "120"}, {"height", "80"}});
    auto* followed =
        tree.node (parent, {{"isOnDesktop", "2"}, {"desktopFlags", "0"}, {"width", "100"}, {"height", "60"}});
    // A node on the desktop leaves its parent's children: it is laid out by itself from then on.
    auto layoutBoth = [&tree, parent, placed, followed]
    {
        // Both nodes share one number within a call, and the next call takes a new one, so values
        // from the first round are not reused in the second.
        const auto pass = LayoutManager::nextLayoutPass();
        LayoutManager::layoutComponent (tree.manager, pass, placed, false, parent, 1);
        LayoutManager::layoutComponent (tree.manager, pass, followed, false, parent, 1);
    };
    layoutBoth();
    // The second round finds both nodes already on the desktop. It must not add them to the
    // manager's arrays again or request the mode a second time.
    layoutBoth();

    ASSERT_TRUE (placed->isOnDesktop());
    EXPECT_EQ (placed->getPeer()->getStyleFlags() & 0xffff, 137);
    EXPECT_EQ (placed->getBounds(), juce::Rectangle<int> (40, 50, 120, 80));
    EXPECT_EQ (followed->getPeer()->getStyleFlags() & 0xffff, 0);
    EXPECT_EQ (tree.manager.desktopComponents, juce::Array<LayoutComponent*> ({placed, followed}));
    // This array runs parallel to desktopComponents: the same index gives a node and the parent it
    // was taken from, so entries have to be added to and removed from both together.
    EXPECT_EQ (tree.manager.desktopComponentParents, juce::Array<LayoutComponent*> ({parent, parent}));
    EXPECT_EQ (placed->getDesktopRequests(), juce::Array<int> ({1})) << "the mode is applied once";
    EXPECT_FALSE (placed->displayedStyle.width.isSet());

    // In mode 2 the data flows backwards: the window is moved first, and the next layout writes
    // its bounds into the described style in place of the described 100 by 60.
    followed->setBounds (200, 210, 90, 70);
    layoutBoth();
    const auto& style = followed->describedStyle;
    EXPECT_EQ (juce::Rectangle<int> (style.x.getValue(), style.y.getValue(), style.width.getValue(),
                                     style.height.getValue()),
               juce::Rectangle<int> (200, 210, 90, 70));

    // The nodes leave the desktop while the tree that holds them still exists, so no window
    // outlives its node.
    placed->removeFromDesktop();
    followed->removeFromDesktop();
}

// Both the displayed style and the component are set to hidden first, since the fade belongs to
// the change from hidden to visible. Bounds are set at once and only the alpha is animated, so the
// children can be placed before the node is fully seen.
TEST (LayoutSolver, AReappearingNodeFadesInAfterItsChildrenArePlaced)
{
    LayoutTree tree;
    auto* parent = tree.root (300, 100);
    auto* node = tree.node (parent, {{"x", "10"}, {"width", "50"}, {"height", "50"}});
    auto* inner = tree.node (node, {{"width", "10"}, {"height", "10"}});
    node->displayedStyle.visible = false;
    node->setVisible (false);

    tree.layoutChildren (parent, true);

    EXPECT_EQ (node->getBounds(), juce::Rectangle<int> (10, 0, 50, 50)) << "bounds at once";
    EXPECT_EQ (shown (inner).getWidth(), 10);
    EXPECT_TRUE (juce::Desktop::getInstance().getAnimator().isAnimating (node));
    EXPECT_LT (node->getAlpha(), 1.0f);
    // The animator works over time, so the final alpha can be checked only after it has finished
    // with this node.
    ASSERT_TRUE (testing_support::waitUntil (
        [node] { return !juce::Desktop::getInstance().getAnimator().isAnimating (node); }));
    EXPECT_TRUE (node->isVisible());
    EXPECT_FLOAT_EQ (node->getAlpha(), 1.0f);
}

// An auto size depends on its siblings' sizes, which may have to be measured first. The label's
// text is 20 high, leaving 200 - 20 = 180 for the filler; the group's child is 40 wide, leaving
// 300 - 40 = 260 for the spacer.
TEST (LayoutSolver, SizesMeasuredElsewhereNeverRecurseWithoutEnd)
{
    LayoutTree tree;
    auto* parent = tree.root (300, 200);
    auto* label = tree.node (
        parent, {{"yPositionning", "top"}, {"height", "text"}, {"width", "100"}, {"font-height", "20"}},
        "Title");
    auto* filler = tree.node (parent, {{"yPositionning", "top"}, {"height", "auto"}, {"width", "100"}});

    auto* row = tree.root (300, 50);
    auto* group = tree.node (row, {{"xPositionning", "left"}, {"width", "children"}, {"height", "10"}});
    tree.node (group, {{"width", "40"}, {"height", "10"}});
    auto* spacer = tree.node (row, {{"xPositionning", "left"}, {"width", "auto"}, {"height", "10"}});

    // Width and height each refer to the other, so neither can be resolved first. The solver has
    // to notice that it has come back to a size it is still computing, or the calls would never
    // end.
    auto* cyclic = tree.node (parent, {{"width", "50H"}, {"height", "50W"}});

    tree.layoutChildren (parent);
    tree.layoutChildren (row);

    EXPECT_EQ (shown (label).getHeight(), 20);
    EXPECT_EQ (shown (filler).getHeight(), 180);
    EXPECT_EQ (shown (filler).getY(), 20);
    EXPECT_EQ (shown (group).getWidth(), 40);
    EXPECT_EQ (shown (spacer).getWidth(), 260);
    EXPECT_EQ (LayoutManager::computeWidth (LayoutManager::nextLayoutPass(), cyclic), 0)
        << "a cycle is cut at 0";
}

// Pass numbers tell a current value from an old one, so they have to grow strictly: a repeated
// number would make a stale size look fresh.
TEST (LayoutSolver, EveryPassHasItsOwnNumber)
{
    auto previous = LayoutManager::nextLayoutPass();

    for (int i = 0; i < 1000; ++i)
    {
        const auto next = LayoutManager::nextLayoutPass();
        ASSERT_GT (next, previous);
        previous = next;
    }

    LayoutTree tree;
    auto* parent = tree.root (300, 100);
    auto* node = tree.node (parent, {{"width", "50W"}, {"height", "auto"}, {"yPositionning", "top"}});
    LayoutManager::layoutComponent (tree.manager, 0, node, false, parent, 1);
    const auto first = node->displayedStyle.width.getLayoutPass();
    LayoutManager::layoutComponent (tree.manager, 0, node, false, parent, 1);
    EXPECT_GT (node->displayedStyle.width.getLayoutPass(), first) << "a pass of 0 takes a new number";

    // A height change must reach the other-axis size in the next pass.
    const auto pass = LayoutManager::nextLayoutPass();
    EXPECT_EQ (LayoutManager::computeWidth (pass, node), 50);
    // The auto height follows the parent, so the node's height drops from 100 to 40 and its 50%
    // width from 50 to 20. The new number passed below is what makes both be computed again.
    parent->displayedStyle.height = 40;
    EXPECT_EQ (LayoutManager::computeWidth (LayoutManager::nextLayoutPass(), node), 20);
}

TEST (LayoutSolver, AbsurdInputGivesBoundedSizes)
{
    // The product is 40000000000000000, far beyond an int, and is held at the largest int instead
    // of wrapping.
    EXPECT_EQ (LayoutManager::resolvePosition (maquillage::LayoutPosition ("2000000000%"), 2000000000),
               std::numeric_limits<int>::max());
    EXPECT_EQ (LayoutManager::computeWidth (1, nullptr), 0);
    EXPECT_EQ (LayoutManager::getAutoWidth (1, nullptr), 0);
    LayoutManager manager;
    // Null for both node and parent must simply return. There is no value to compare, so getting
    // past this call is the check.
    LayoutManager::layoutComponent (manager, 1, nullptr, true, nullptr, 1);

    LayoutTree tree;
    // The left padding of 30 is larger than the width of 10, which leaves -20. Half of that would
    // be -10, and a width is never allowed below 0.
    auto* parent = tree.root (10, 10, {{"padding-left", "30"}});
    auto* node = tree.node (parent, {{"width", "50%"}, {"height", "auto"}, {"xPositionning", "left"}});
    tree.layoutChildren (parent);
    EXPECT_EQ (shown (node).getWidth(), 0) << "negative space gives 0";
}
