#include "foundation/vice/LayoutManager.h"

#include "foundation/vice/HorizontalLayoutManager.h"
#include "foundation/vice/HorizontallyCentredLayoutManager.h"
#include "foundation/vice/VerticalLayoutManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using Rect = juce::Rectangle<int>;

struct DeletionFlagComponent final : juce::Component
{
    explicit DeletionFlagComponent (bool& flagToSet) : flag (flagToSet) {}
    ~DeletionFlagComponent() override { flag = true; }
    bool& flag;
};

template <typename Base> struct DeletionFlagLayout final : Base
{
    explicit DeletionFlagLayout (bool& flagToSet) : flag (flagToSet) {}
    ~DeletionFlagLayout() override { flag = true; }
    bool& flag;
};

Rect transposed (Rect r)
{
    return {r.getY(), r.getX(), r.getHeight(), r.getWidth()};
}

} // namespace

TEST (LayoutManager, ThreeFlexibleItemsShareTheWidthWithTheFirstOnesTakingTheRemainder)
{
    juce::Component a, b, c;
    vice::HorizontalLayoutManager layout;
    layout.addFlexibleComponent (&a);
    layout.addFlexibleComponent (&b);
    layout.addFlexibleComponent (&c);
    layout.layoutComponents ({0, 0, 100, 10});

    EXPECT_EQ (a.getBounds(), Rect (0, 0, 34, 10));
    EXPECT_EQ (b.getBounds(), Rect (34, 0, 33, 10));
    EXPECT_EQ (c.getBounds(), Rect (67, 0, 33, 10));
}

TEST (LayoutManager, BordersGapsAndFixedItemsOnBothAxes)
{
    for (bool horizontal : {true, false})
    {
        SCOPED_TRACE (horizontal ? "horizontal" : "vertical");
        juce::Component a, b, c;
        std::unique_ptr<vice::LayoutManager> layout;
        if (horizontal)
            layout = std::make_unique<vice::HorizontalLayoutManager>();
        else
            layout = std::make_unique<vice::VerticalLayoutManager>();

        const auto along = [&] (Rect r) { return horizontal ? r : transposed (r); };
        layout->setBorders (horizontal ? 5 : 4, horizontal ? 4 : 5);
        layout->setGaps (horizontal ? 3 : 0, horizontal ? 0 : 3);
        layout->addComponent (&a, 40);
        layout->addComponent (&b);
        layout->addFlexibleComponent (&c);

        EXPECT_EQ (layout->getFixedLength (horizontal), 56);
        EXPECT_EQ (layout->getNumFlexibleItems(), 2);
        layout->layoutComponents (along ({10, 20, 200, 50}));

        EXPECT_EQ (a.getBounds(), along ({15, 24, 40, 42}));
        EXPECT_EQ (b.getBounds(), along ({58, 24, 72, 42}));
        EXPECT_EQ (c.getBounds(), along ({133, 24, 72, 42}));
        EXPECT_EQ (layout->getItemBounds (1), along ({58, 24, 72, 42}));
        EXPECT_EQ (layout->getComponentBounds (&c), along ({133, 24, 72, 42}));
    }
}

TEST (LayoutManager, OverfullAreaGivesANegativeShareAndMovesLaterItemsLeft)
{
    juce::Component a, b, c;
    vice::HorizontalLayoutManager layout;
    layout.addComponent (&a, 80);
    layout.addFlexibleComponent (&b);
    layout.addComponent (&c, 10);
    layout.layoutComponents ({0, 0, 75, 10});

    EXPECT_EQ (layout.getComponentBounds (&b), Rect (80, 0, -15, 10)) << "no extra unit, width kept";
    EXPECT_EQ (b.getWidth(), 0) << "the component itself cannot be narrower than nothing";
    EXPECT_EQ (c.getBounds(), Rect (65, 0, 10, 10));
}

TEST (LayoutManager, CentredRowStartsHalfTheSpareWidthInAndLeftOfTheAreaWhenWider)
{
    juce::Component a, b;
    vice::HorizontallyCentredLayoutManager layout;
    layout.setGaps (10, 0);
    layout.addComponent (&a, 120);
    layout.addComponent (&b, 80);
    layout.layoutComponents ({0, 0, 400, 30});
    EXPECT_EQ (a.getBounds(), Rect (95, 0, 120, 30));
    EXPECT_EQ (b.getBounds(), Rect (225, 0, 80, 30));

    layout.layoutComponents ({0, 0, 199, 30});
    EXPECT_EQ (a.getX(), -6) << "the odd spare width rounds toward negative infinity";

    juce::Component flexible;
    layout.insertComponent (&flexible, 1);
    EXPECT_EQ (layout.getFixedLength (true), 220) << "a flexible item counts only its gap";
    layout.layoutComponents ({0, 0, 400, 30});
    EXPECT_EQ (layout.getComponentBounds (&flexible), Rect (90 + 120 + 10, 0, 0, 30));
    EXPECT_EQ (b.getX(), 90 + 120 + 20);
}

TEST (LayoutManager, NestedManagersPlaceTheirItemsInsideTheRectangleTheyAreGivenAtAnyDepth)
{
    juce::Component left, top, deepest;
    vice::HorizontalLayoutManager outer;
    auto* column = new vice::VerticalLayoutManager();
    auto* row = new vice::HorizontalLayoutManager();
    row->setBorders (2, 1);
    row->addFlexibleComponent (&deepest);
    column->addComponent (&top, 20);
    column->addLayout (row);
    outer.addComponent (&left, 50);
    outer.addLayout (column);

    outer.layoutComponents ({0, 0, 150, 100});
    EXPECT_EQ (outer.getLayoutBounds (column), Rect (50, 0, 100, 100));
    EXPECT_EQ (column->getLayoutBounds (row), Rect (50, 20, 100, 80));
    EXPECT_EQ (top.getBounds(), Rect (50, 0, 100, 20));
    EXPECT_EQ (deepest.getBounds(), Rect (52, 21, 96, 78));
}

TEST (LayoutManager, FixedLengthCountsBordersAndGapsBetweenItemsOnly)
{
    vice::HorizontalLayoutManager layout;
    layout.setBorders (7, 3);
    layout.setGaps (5, 2);
    EXPECT_EQ (layout.getFixedLength (true), 14);
    layout.layoutComponents ({0, 0, 100, 100}); // places nothing, must not fail

    layout.addSpacer (1, 10);
    EXPECT_EQ (layout.getFixedLength (true), 24) << "one item: no gap";
    layout.addSpacer (2, 10);
    layout.addSpacer (3);
    EXPECT_EQ (layout.getFixedLength (true), 14 + 20 + 10);
    EXPECT_EQ (layout.getFixedLength (false), 6 + 20 + 4);

    int32_t width = 0, height = 0;
    layout.getMinimumSize (width, height);
    EXPECT_EQ (width, 44);
    EXPECT_EQ (height, 30);
}

TEST (LayoutManager, SpacerLookUpPrefersOwnItemsThenEarlierNestedManagers)
{
    vice::HorizontalLayoutManager outer;
    auto* first = new vice::VerticalLayoutManager();
    auto* second = new vice::VerticalLayoutManager();
    auto* deeper = new vice::VerticalLayoutManager();
    first->addLayout (deeper, 10);
    deeper->addSpacer (7, 3);
    second->addSpacer (7, 4);
    outer.addLayout (first, 30);
    outer.addLayout (second, 30);
    outer.addSpacer (9, 5);
    outer.layoutComponents ({0, 0, 100, 50});

    EXPECT_EQ (outer.getSpacerItem (7, false), vice::LayoutManager::notFound);
    EXPECT_EQ (outer.getSpacerBounds (7, false), Rect());
    EXPECT_EQ (outer.getSpacerBounds (7, true), Rect (0, 0, 30, 3)) << "the earlier nested manager, at depth";
    EXPECT_EQ (outer.getSpacerItem (7, true).size, 3);

    outer.insertSpacer (7, 0, 1);
    outer.layoutComponents ({0, 0, 100, 50});
    EXPECT_EQ (outer.getSpacerBounds (7, true), Rect (0, 0, 1, 50)) << "the manager's own spacer wins";

    const auto& missing = outer.getSpacerItem (42, true);
    EXPECT_EQ (missing.kind, vice::LayoutManager::Item::Kind::none);
    EXPECT_EQ (missing.bounds, Rect());
    EXPECT_EQ (outer.getComponentItem (nullptr).kind, vice::LayoutManager::Item::Kind::none);
}

TEST (LayoutManager, RemovingClearingAndDeletingAllOwnWhatTheyShould)
{
    bool componentDeleted = false, nestedDeleted = false, deepComponentDeleted = false;
    auto* component = new DeletionFlagComponent (componentDeleted);
    auto* nested = new DeletionFlagLayout<vice::VerticalLayoutManager> (nestedDeleted);

    vice::HorizontalLayoutManager layout;
    layout.addComponent (component);
    layout.addLayout (nested);
    layout.removeLayout (nested);
    EXPECT_FALSE (nestedDeleted);
    EXPECT_EQ (layout.getNumItems(), 1);

    layout.addLayout (nested);
    layout.clear();
    EXPECT_TRUE (nestedDeleted);
    EXPECT_FALSE (componentDeleted);
    EXPECT_EQ (layout.getNumItems(), 0);

    nestedDeleted = false;
    nested = new DeletionFlagLayout<vice::VerticalLayoutManager> (nestedDeleted);
    nested->addComponent (new DeletionFlagComponent (deepComponentDeleted));
    layout.addComponent (component);
    layout.addSpacer (3);
    layout.addLayout (nested);
    layout.deleteAll();
    EXPECT_TRUE (componentDeleted);
    EXPECT_TRUE (nestedDeleted);
    EXPECT_TRUE (deepComponentDeleted);
    EXPECT_EQ (layout.getNumItems(), 0);
}

TEST (LayoutManager, RemovalTakesTheFirstMatchAndIndexesOutsideTheListStayInside)
{
    juce::Component a, b;
    vice::HorizontalLayoutManager layout;
    layout.addComponent (&a, 1);
    layout.addComponent (&b, 2);
    layout.addComponent (&a, 3);
    layout.insertSpacer (5, 99, 4);
    layout.insertSpacer (6, -1, 5);
    layout.removeComponent (&a);
    layout.removeSpacer (77);

    ASSERT_EQ (layout.getNumItems(), 4);
    EXPECT_EQ (layout.getComponentItem (&a).size, 3);
    layout.layoutComponents ({0, 0, 100, 10});
    EXPECT_EQ (layout.getItemBounds (3), Rect (9, 0, 5, 10)) << "out-of-range inserts append";
    EXPECT_EQ (layout.getItemBounds (4), Rect());
    EXPECT_EQ (layout.getItemBounds (-1), Rect());
}
