// The splitter: drags move the border between its neighbours, in widths or heights by the bar's shape.

#include "skin/layout/LayoutManager.h"
#include "skin/tests/support/StyledProgramSkin.h"
#include "skin/tests/support/WidgetSkins.h"
#include "skin/tree/LayoutComponent.h"
#include "skin/widgets/StylableSplitterComponent.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace splitter_test
{

using maquillage::LayoutComponent;
using maquillage::LayoutManager;
using maquillage::StylableSplitterComponent;
using Attributes = std::initializer_list<std::pair<const char*, const char*>>;

/** A container of nodes laid out by the program's layout manager, one of them the splitter's. */
struct SplitTree
{
    // The container has no parent that could size it, so its size is written by hand in three
    // places: the described style, the displayed style and the component's own bounds. Percentages
    // in the nodes' styles resolve against it, as when "40%" of 300 gives 120.
    SplitTree (int width, int height)
    {
        container.describedStyle.width = width;
        container.describedStyle.height = height;
        container.displayedStyle.width = width;
        container.displayedStyle.height = height;
        container.setBounds (0, 0, width, height);
    }

    ~SplitTree()
    {
        // The nodes go last made first, and before the manager's instance is deleted, so none of
        // them outlives it. Nothing may use the manager reference after this body.
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
            it->reset();
        LayoutManager::deleteInstance();
    }

    // The properties are set before the node joins the container, and no layout happens here; a
    // test sees sizes only after layOut().
    LayoutComponent* node (Attributes attributes, std::unique_ptr<juce::Component> widget = nullptr)
    {
        auto made = std::make_unique<LayoutComponent> (std::move (widget));
        for (auto& [name, value] : attributes)
            made->describedStyle.setProperty (name, value);
        // The container only refers to its child, while the nodes vector owns it. The order of
        // these calls becomes the order of the children, and that decides which nodes stand on
        // either side of a bar.
        container.addAndMakeVisible (*made);
        nodes.push_back (std::move (made));
        return nodes.back().get();
    }

    StylableSplitterComponent* splitter (Attributes attributes)
    {
        auto widget = std::make_unique<StylableSplitterComponent>();
        // The plain pointer is taken before the widget is moved into its node. The node owns the
        // widget from then on, so the pointer is good for as long as the tree lives.
        auto* made = widget.get();
        node (attributes, std::move (widget));
        return made;
    }

    void layOut() { manager.updateLayoutOf (&container, false, false, true, 0); }

    /** Presses the splitter at its centre, drags it by each distance from there in turn, then releases it. */
    void drag (StylableSplitterComponent& bar, std::initializer_list<juce::Point<int>> distances,
               bool release = true)
    {
        // Each distance counts from the press and not from the step before: {20, 0} followed by
        // {30, 3} ends 30 to the right, not 50. Positions are in the bar's own coordinates.
        const auto down = bar.getLocalBounds().getCentre().toFloat();
        bar.mouseDown (event (bar, down, down));
        for (auto distance : distances)
            bar.mouseDrag (event (bar, down, down + distance.toFloat()));
        // The release repeats the last distance, so the list must hold at least one entry when
        // release is true.
        if (release)
            bar.mouseUp (event (bar, down, down + std::data (distances)[distances.size() - 1].toFloat()));
    }

    // Builds a left button event with the bar as both its target and its origin. It is static so
    // that tests can send single steps, or drive a bar that belongs to no SplitTree.
    static juce::MouseEvent event (juce::Component& bar, juce::Point<float> down, juce::Point<float> at)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f,
                                 0.0f, 0.0f, 0.0f, &bar, &bar, now, down, now, 1, true);
    }

    // Declared first, so that the instance exists before the container and the nodes are made.
    LayoutManager& manager = *LayoutManager::getInstance();
    LayoutComponent container;
    std::vector<std::unique_ptr<LayoutComponent>> nodes;
};

// The number as the style describes it, whatever its unit: a node of "50%" gives 50 here, not its
// pixels.
int width (const LayoutComponent* node)
{
    return node->describedStyle.width.getValue();
}
int height (const LayoutComponent* node)
{
    return node->describedStyle.height.getValue();
}
// The width the layout arrived at, in pixels: "40%" in a container of 300 gives 120.
int shownWidth (const LayoutComponent* node)
{
    return node->displayedStyle.width.getValue();
}
int shownHeight (const LayoutComponent* node)
{
    return node->displayedStyle.height.getValue();
}

/** Side by side: the bar is as tall as the container. */
struct Columns : SplitTree
{
    // By default the row is 100, 10 and 100 wide in a container of 300, so the last node starts at
    // x = 110 and 90 pixels stay free on the right. The optional minimum is set before the one
    // layout pass, so it already holds there.
    explicit Columns (const char* beforeWidth = "100", const char* afterMinWidth = nullptr)
        : SplitTree (300, 100)
    {
        before = node ({{"xPositionning", "left"}, {"width", beforeWidth}, {"height", "100%"}});
        bar = splitter ({{"xPositionning", "left"}, {"width", "10"}, {"height", "100%"}});
        after = node ({{"xPositionning", "left"}, {"width", "100"}, {"height", "100%"}});
        if (afterMinWidth != nullptr)
            after->describedStyle.setProperty ("min-width", afterMinWidth);
        layOut();
    }
    LayoutComponent *before = nullptr, *after = nullptr;
    StylableSplitterComponent* bar = nullptr;
};

/** Stacked: the bar is as wide as the container. */
struct Rows : SplitTree
{
    // The callers give the heights and any limits. They are added after the fixed properties but
    // before the layout, so the first pass already sees them.
    Rows (Attributes beforeStyle, Attributes afterStyle) : SplitTree (100, 300)
    {
        before = node ({{"yPositionning", "top"}, {"width", "100%"}});
        for (auto& [name, value] : beforeStyle)
            before->describedStyle.setProperty (name, value);
        bar = splitter ({{"yPositionning", "top"}, {"width", "100%"}, {"height", "10"}});
        after = node ({{"yPositionning", "top"}, {"width", "100%"}});
        for (auto& [name, value] : afterStyle)
            after->describedStyle.setProperty (name, value);
        layOut();
    }
    LayoutComponent *before = nullptr, *after = nullptr;
    StylableSplitterComponent* bar = nullptr;
};

} // namespace splitter_test

using namespace splitter_test;

TEST (StylableSplitterComponent, IsAnImageButtonOfItsOwnTypeTakingClicksPerEditable)
{
    // A bar that was never initialised takes clicks; only the element's editable="false" turns
    // them off.
    StylableSplitterComponent bar;
    EXPECT_EQ (bar.getTypeName(), "splitter");
    EXPECT_TRUE (bar.interceptsMouseClicks());
    const auto element = skin_testing::widgetElement ("splitter", {{"editable", "false"}});
    StylableSplitterComponent fixed;
    fixed.initialise ({}, {}, nullptr, nullptr, element.get());
    EXPECT_FALSE (fixed.interceptsMouseClicks());
}

TEST (StylableSplitterComponent, AHorizontalDragMovesTheBorderStepByStep)
{
    Columns tree;
    ASSERT_EQ (tree.bar->getHeight(), tree.container.getHeight());
    // Not released, so the checks below see what the drag steps did by themselves. The border ends
    // 30 to the right: 100 + 30 = 130 and 100 - 30 = 70, with the last node at 130 + 10 = 140. The
    // 3 pixels downwards count for nothing.
    tree.drag (*tree.bar, {{20, 0}, {30, 3}}, false);
    EXPECT_EQ (width (tree.before), 130);
    EXPECT_EQ (width (tree.after), 70);
    EXPECT_EQ (shownWidth (tree.after), 70);
    EXPECT_EQ (tree.after->getX(), 140) << "laid out at each step";

    // A new press counts from zero again, even though the drag before it was not released: 130 -
    // 40 = 90 and 70 + 40 = 110.
    tree.drag (*tree.bar, {{-40, 0}});
    EXPECT_EQ (width (tree.before), 90);
    EXPECT_EQ (width (tree.after), 110);
}

TEST (StylableSplitterComponent, APercentageWidthBecomesItsPixelWidthAtTheFirstDrag)
{
    Columns tree ("40%");
    ASSERT_EQ (shownWidth (tree.before), 120);
    // This moves only downwards, so the border stays put, yet the described width changes from 40%
    // to 120 pixels. The next drag then adds its 10 to that pixel width.
    tree.drag (*tree.bar, {{0, 5}}, false);
    EXPECT_TRUE (tree.before->describedStyle.width.isAbsolute());
    EXPECT_EQ (width (tree.before), 120);
    tree.drag (*tree.bar, {{10, 0}});
    EXPECT_EQ (width (tree.before), 130);
}

TEST (StylableSplitterComponent, AWidthTheSolverDoesNotTakeIsSetBackAndTheOtherNeighbourKeepsItsOwn)
{
    // Moving by 20 would leave the last node at 80, under its minimum of 90. Both widths must stay
    // at 100: if only one were set back, the pair would no longer add up to 200.
    Columns tree ("100", "90");
    tree.drag (*tree.bar, {{20, 0}});
    EXPECT_EQ (width (tree.after), 100);
    EXPECT_EQ (width (tree.before), 100);
}

TEST (StylableSplitterComponent, WidthsNeverGoBelowZeroWhenDraggedBeyondTheContainer)
{
    Columns tree;
    // Taken literally, this would make the first width 100 - 500 = -400. The last node's exact
    // width is left open; it just may not be negative.
    tree.drag (*tree.bar, {{-500, 0}});
    EXPECT_EQ (width (tree.before), 0);
    EXPECT_GE (width (tree.after), 0);
    EXPECT_GE (shownWidth (tree.before), 0);
}

TEST (StylableSplitterComponent, ABarOfNeitherTheContainersHeightNorWidthOrAtAnEndChangesNothing)
{
    struct Case
    {
        const char* name;
        int barIndex; // where the bar stands among the three children
        const char* barHeight;
    };
    // In a container 300 wide and 100 high, a bar 10 wide and 50 high matches neither side, so it
    // has no direction to drag in. At either end of the row a bar has a neighbour on one side
    // only.
    const Case cases[] = {{"shorter than the container", 1, "50%"},
                          {"the first child", 0, "100%"},
                          {"the last child", 2, "100%"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SplitTree tree (300, 100);
        std::vector<LayoutComponent*> plain;
        StylableSplitterComponent* bar = nullptr;
        for (int i = 0; i < 3; ++i)
        {
            // The nodes are made in child order, so the bar lands at barIndex. The others have
            // widths in percent because a drag turns these into pixels: isRelative() below would
            // show even a drag that moved nothing.
            if (i == c.barIndex)
                bar = tree.splitter ({{"xPositionning", "left"}, {"width", "10"}, {"height", c.barHeight}});
            else
                plain.push_back (
                    tree.node ({{"xPositionning", "left"}, {"width", "50%"}, {"height", "100%"}}));
        }
        tree.layOut();
        // One step goes sideways and one downwards, so a wrong change of widths or of heights
        // would both show.
        tree.drag (*bar, {{20, 0}, {0, 20}});
        for (auto* node : plain)
        {
            EXPECT_TRUE (node->describedStyle.width.isRelative());
            EXPECT_EQ (width (node), 50);
            EXPECT_EQ (height (node), 100);
        }
    }

    // A bar whose node sits in a plain component is no skin tree's.
    juce::Component notANode;
    LayoutComponent node (std::make_unique<StylableSplitterComponent>());
    notANode.addAndMakeVisible (node);
    notANode.setSize (10, 100);
    node.setSize (10, 100);
    auto* bar = dynamic_cast<StylableSplitterComponent*> (node.getComponent());
    ASSERT_NE (bar, nullptr);
    SplitTree::event (*bar, {}, {});
    // Nothing is left to measure here: the check is that a drag returns normally when the node's
    // parent is no LayoutComponent.
    bar->mouseDrag (SplitTree::event (*bar, {5, 50}, {25, 50}));
}

TEST (StylableSplitterComponent, AVerticalDragMovesTheBorderAndNeverChangesAnAutoHeight)
{
    {
        Rows tree ({{"height", "100"}}, {{"height", "100"}});
        ASSERT_EQ (tree.bar->getWidth(), tree.container.getWidth());
        tree.drag (*tree.bar, {{0, 20}});
        EXPECT_EQ (height (tree.before), 120);
        EXPECT_EQ (height (tree.after), 80);
        // Starts from the heights the first drag left: 120 - 50 = 70 and 80 + 50 = 130. The 3
        // pixels sideways are ignored.
        tree.drag (*tree.bar, {{3, -50}});
        EXPECT_EQ (height (tree.before), 70);
        EXPECT_EQ (height (tree.after), 130);
    }
    for (bool autoBefore : {true, false})
    {
        SCOPED_TRACE (autoBefore ? "auto above" : "auto below");
        Rows tree ({{"height", autoBefore ? "auto" : "100"}}, {{"height", autoBefore ? "100" : "auto"}});
        auto* automatic = autoBefore ? tree.before : tree.after;
        // Goes both ways past the starting point, so the auto height has to survive growing as
        // well as shrinking. The fixed neighbour's height is not checked.
        tree.drag (*tree.bar, {{0, 20}, {0, -30}, {0, 15}});
        EXPECT_TRUE (automatic->describedStyle.height.isAuto());
    }
}

TEST (StylableSplitterComponent, AVerticalMoveOutsideTheLimitsWaitsUntilItFits)
{
    // The lower node starts at 100 with a minimum of 85, so the border can go down by 15 at most.
    // The upper node has no limits of its own.
    Rows tree ({{"height", "100"}}, {{"height", "100"}, {"min-height", "85"}, {"max-height", "150"}});
    const auto down = tree.bar->getLocalBounds().getCentre().toFloat();
    tree.bar->mouseDown (SplitTree::event (*tree.bar, down, down));

    // 20 down would leave the lower one at 80, under its minimum: nothing changes.
    tree.bar->mouseDrag (SplitTree::event (*tree.bar, down, down + juce::Point<float> (0, 20)));
    EXPECT_EQ (height (tree.after), 100);
    EXPECT_EQ (height (tree.before), 100);

    // Back to 10 down: the distance was not taken, so the whole 10 applies now.
    tree.bar->mouseDrag (SplitTree::event (*tree.bar, down, down + juce::Point<float> (0, 10)));
    EXPECT_EQ (height (tree.after), 90);
    EXPECT_EQ (height (tree.before), 110);
    EXPECT_EQ (shownHeight (tree.after), 90);
    tree.bar->mouseUp (SplitTree::event (*tree.bar, down, down));
}

TEST (StylableSplitterComponent, ADragStartsOnlyInsideTheBarWithoutAPress)
{
    Columns tree;
    const auto outside = juce::Point<float> (0.0f, 5.0f); // on the edge: not strictly inside
    tree.bar->mouseDrag (SplitTree::event (*tree.bar, outside, outside + juce::Point<float> (20, 0)));
    EXPECT_EQ (width (tree.before), 100);

    const auto inside = juce::Point<float> (5.0f, 50.0f);
    // With no press before it, this event of zero distance begins the drag, as its down position
    // lies within the bar of 10 by 100. The next event then moves the border by its full 20.
    tree.bar->mouseDrag (SplitTree::event (*tree.bar, inside, inside));
    tree.bar->mouseDrag (SplitTree::event (*tree.bar, inside, inside + juce::Point<float> (20, 0)));
    EXPECT_EQ (width (tree.before), 120);
}

TEST (StylableSplitterComponent, TheReleaseLaysOutTheWholeBodyAtOnce)
{
    skin_testing::StyledProgramSkin skin (
        "<side xPositionning='left' width='100' height='100%'/><bar xPositionning='left' width='10' "
        "height='100%'/><row width='300' height='100'/><other width='50' height='20'/>",
        R"(<block id="row" class="row"><block id="left" class="side"/><splitter id="bar" class="bar"/>)"
        R"(<block id="right" class="side"/></block><block id="other" class="other"/>)");
    ASSERT_EQ (skin.loaded, 0);
    auto* bar =
        dynamic_cast<StylableSplitterComponent*> (skin.manager.getComponent ("bar", false)->getComponent());
    auto* other = skin.manager.getComponent ("other", false);
    ASSERT_NE (bar, nullptr);
    ASSERT_NE (other, nullptr);
    // The bar has to be as tall as its row, or the drag below would change no widths.
    ASSERT_EQ (bar->getHeight(), 100);

    // Only the described width changes here, so the shown width tells whether a pass has reached
    // this node: it stays 50 until one does and is 70 afterwards.
    other->describedStyle.width = 70; // waits for the next layout pass
    const auto down = bar->getLocalBounds().getCentre().toFloat();
    bar->mouseDown (SplitTree::event (*bar, down, down));
    bar->mouseDrag (SplitTree::event (*bar, down, down + juce::Point<float> (20, 0)));
    EXPECT_EQ (shownWidth (skin.manager.getComponent ("left", false)), 120);
    EXPECT_EQ (other->getWidth(), 50) << "a drag lays out the splitter's container only";
    bar->mouseUp (SplitTree::event (*bar, down, down + juce::Point<float> (20, 0)));
    EXPECT_EQ (other->getWidth(), 70);
    // The new width is in place as soon as mouseUp returns, with no animation still running
    // towards it.
    EXPECT_FALSE (juce::Desktop::getInstance().getAnimator().isAnimating (other));
}
