/*
 * Exercises a tabbed component with buttons to add and remove tabs: how tabs are numbered, which
 * notices go out, where the buttons sit and which contents are deleted. A Recording stands between
 * test and component: its prepareNewTab() supplies a counted content for a new tab, and its other
 * hooks log what was added, removed or selected. The tests then compare these logs and the
 * deletion counter with the tabs that remain.
 */
#include "foundation/vice/ExtendableTabbedComponent.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace extendable_tabbed_component_test
{

/** Records what the hooks hear; new tabs by "+" get a content deleted with their tab. */
struct Recording : vice::ExtendableTabbedComponent<juce::Component>
{
    explicit Recording (juce::TabbedButtonBar::Orientation side = juce::TabbedButtonBar::TabsAtTop)
        : ExtendableTabbedComponent (side)
    {
    }

    void prepareNewTab (TabDescription& description) override
    {
        description.content = new Watched (*deleted);
        description.deleteAtTabRemoval = true;
    }
    void tabAdded (juce::Component* content) override { added.push_back (content); }
    void tabRemoved (juce::Component* content) override { removed.push_back (content); }
    void currentTabChanged (int index, const juce::String& name) override
    {
        selections.add (juce::String (index) + ":" + name);
    }

    struct Watched : juce::Component
    {
        explicit Watched (int& counter) : count (counter) {}
        ~Watched() override { ++count; }
        int& count;
    };

    int ownCount = 0;
    // Points at the counter handed to new contents; a test that reads the count after this
    // component is gone redirects it to a variable of its own.
    int* deleted = &ownCount;
    std::vector<juce::Component*> added, removed;
    juce::StringArray selections;
};

juce::StringArray namesOf (Recording& tabs)
{
    return tabs.getTabbedComponent().getTabNames();
}

TEST (ExtendableTabbedComponent, NamesTabsByNumberAndDeletesOnlyTheContentsMarkedForIt)
{
    Recording tabs;
    EXPECT_FALSE (tabs.getAddButton().isVisible());
    EXPECT_FALSE (tabs.getRemoveButton().isVisible());

    juce::Component kept;
    tabs.addTab ({juce::Colours::grey, &kept, false, -1}, false);
    EXPECT_EQ (namesOf (tabs), juce::StringArray ("Tab 1"));
    EXPECT_TRUE (tabs.added.empty()) << "no notice asked";

    tabs.getAddButton().triggerClick();
    tabs.getAddButton().triggerClick();
    // triggerClick() works through the message queue, so the two tabs exist only after messages
    // have run.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return tabs.getTabbedComponent().getNumTabs() == 3; }));
    EXPECT_EQ (namesOf (tabs), juce::StringArray ({"Tab 1", "Tab 2", "Tab 3"}));
    EXPECT_EQ (tabs.added.size(), 2u);
    EXPECT_EQ (tabs.getTabbedComponent().getCurrentTabIndex(), 2) << "the new tab is selected";
    EXPECT_TRUE (tabs.selections.contains ("2:Tab 3"));

    // The first tab goes: its content stays, the others are numbered again.
    tabs.getTabbedComponent().setCurrentTabIndex (0);
    tabs.removeSelectedTab (true);
    EXPECT_EQ (tabs.removed, std::vector<juce::Component*>{&kept});
    EXPECT_EQ (tabs.ownCount, 0);
    EXPECT_EQ (namesOf (tabs), juce::StringArray ({"Tab 1", "Tab 2"}));

    // Nothing selected: the last one goes, its content with it.
    tabs.getTabbedComponent().setCurrentTabIndex (-1);
    // False asks for no notice, so the list of removed contents stays at one while the deletion
    // count rises.
    tabs.removeSelectedTab (false);
    EXPECT_EQ (tabs.ownCount, 1);
    EXPECT_EQ (tabs.removed.size(), 1u);
}

TEST (ExtendableTabbedComponent, TheButtonsSitInTheTabBarsFreeEndOnEverySide)
{
    using O = juce::TabbedButtonBar::Orientation;
    // For 400 by 300 the 20 pixel buttons keep 5 pixels from the edge: along the top, minus starts
    // at 400 - 25 = 375 and plus at 375 - 25 = 350.
    const struct
    {
        O side;
        juce::Point<int> plus, minus;
    } cases[] = {
        {O::TabsAtTop, {350, 5}, {375, 5}},
        {O::TabsAtBottom, {350, 275}, {375, 275}},
        {O::TabsAtLeft, {5, 250}, {5, 275}},
        {O::TabsAtRight, {375, 250}, {375, 275}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (static_cast<int> (c.side));
        Recording tabs (c.side);
        tabs.setSize (400, 300);
        EXPECT_EQ (tabs.getAddButton().getBounds(), juce::Rectangle<int> (c.plus.x, c.plus.y, 20, 20));
        EXPECT_EQ (tabs.getRemoveButton().getBounds(), juce::Rectangle<int> (c.minus.x, c.minus.y, 20, 20));
        EXPECT_EQ (tabs.getTabbedComponent().getBounds(), tabs.getLocalBounds());
        const auto& bar = tabs.getTabbedComponent().getTabbedButtonBar();
        // The bar gives up 50 pixels of its length to the two buttons, leaving 350 of 400 across
        // or 250 of 300 down.
        EXPECT_EQ (bar.isVertical() ? bar.getHeight() : bar.getWidth(), (bar.isVertical() ? 300 : 400) - 50);
    }
}

TEST (ExtendableTabbedComponent, TheContentsMarkedForItGoWithTheComponent)
{
    int gone = 0;
    juce::Component kept;
    {
        Recording tabs;
        // Set before the first tab is made, since a content takes its counter when it is
        // constructed.
        tabs.deleted = &gone;
        tabs.appendNewTab();
        tabs.addTab ({juce::Colours::white, &kept, false, -1}, true);
        tabs.appendNewTab();
    }
    // Two contents came from prepareNewTab(); kept is a local of this test and must not be deleted
    // by the component.
    EXPECT_EQ (gone, 2);
}

} // namespace extendable_tabbed_component_test
