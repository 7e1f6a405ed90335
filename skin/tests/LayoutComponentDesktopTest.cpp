// Skin nodes leaving the tree: desktop windows, covering a display, other displays than the body's, the
// pop-up menu of screens, the window levels and presentation options, and the focus kept with the focus
// window. The displays are installed over the one wide virtual screen.

#include "skin/tree/DesktopRecords.h"
#include "skin/tree/LayoutComponent.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

using maquillage::LayoutComponent;
using maquillage::LayoutComponentStyle;

namespace layout_desktop_test
{

using Areas = juce::Array<juce::Rectangle<int>>;

/** Installs the display areas, and a body window on the first, while it lives. */
struct ScopedDisplays
{
    // The body spans 100 to 300 on both axes, so in each list used here it sits on the display
    // that contains the origin, wherever that display comes in the list.
    explicit ScopedDisplays (std::initializer_list<juce::Rectangle<int>> list)
    {
        for (auto& area : list)
            areas.add (area);

        maquillage::setDisplayAreasForTesting (areas);
        body.setBounds (100, 100, 200, 200);
        body.addToDesktop (0);
        maquillage::setDesktopReferenceComponent (&body);
    }

    // This runs before the members are destroyed, so the reference to the body is withdrawn while
    // the body still exists. The areas and the options outlive the object, so they are put back
    // here for the next test.
    ~ScopedDisplays()
    {
        maquillage::setDesktopReferenceComponent (nullptr);
        maquillage::setFocusWindow (nullptr);
        maquillage::setDisplayAreasForTesting (std::nullopt);
        maquillage::setPresentationOptions (0, nullptr);
    }

    Areas areas;
    juce::Component body;
};

/** A small window recorded as the focus window while it lives. */
struct FocusWindow
{
    FocusWindow()
    {
        window.setBounds (0, 0, 50, 50);
        window.addToDesktop (0);
        // The window must be on the desktop first: a component with neither a window nor a parent
        // returns a null peer, and null is what clears the focus window.
        maquillage::setFocusWindow (window.getPeer());
    }

    ~FocusWindow() { maquillage::setFocusWindow (nullptr); }

    juce::Component window;
};

/** A node with a plain widget, in mode 1 at the saved bounds when given. */
std::unique_ptr<LayoutComponent> makeNode (const juce::String& saved = {}, const char* flags = nullptr)
{
    LayoutComponentStyle style;

    // Without flags the property stays unset rather than empty, so the node falls back to its
    // default window flags.
    if (flags != nullptr)
        style.setProperty ("desktopFlags", flags);

    auto node = std::make_unique<LayoutComponent> (new juce::Component(), &style, nullptr, true);
    node->setName ("n");
    // The node's own bounds differ from the saved bounds the tests pass, so the screen position
    // shows which of the two the window took.
    node->setBounds (30, 40, 120, 90);
    node->desktopBounds = saved;
    return node;
}

// The component must have a window, as the peer is used unchecked. The semi-transparent bit is
// masked out because JUCE sets it from the component's opaqueness, not from the flags asked for.
int flagsOf (juce::Component& component)
{
    return component.getPeer()->getStyleFlags() & ~juce::ComponentPeer::windowIsSemiTransparent;
}

TEST (LayoutComponentDesktop, TheSameModeRunsAgainOnlyWhenForcedAndNewFlagsWaitForTheNextWindow)
{
    ScopedDisplays displays{{0, 0, 1920, 1080}};
    auto node = makeNode ("100 100 200 150");
    node->setOnDesktop (1, false);
    ASSERT_TRUE (node->isOnDesktop());
    EXPECT_EQ (flagsOf (*node), 137);
    EXPECT_EQ (node->getScreenBounds(), juce::Rectangle<int> (100, 100, 200, 150));
    auto* window = node->getPeer();

    // An unforced repeat of the current mode leaves the request list at one entry; the forced
    // repeat below adds a second, yet keeps the same peer.
    node->setOnDesktop (1, false);
    EXPECT_EQ (node->getDesktopRequests().size(), 1);
    // The style changes while the window is open. Window flags are fixed when a peer is created,
    // so the value 1 shows only after the node has gone back to mode 0 and out again.
    node->describedStyle.setProperty ("desktopFlags", "1");
    node->setOnDesktop (1, true);
    EXPECT_EQ (node->getDesktopRequests().size(), 2);
    EXPECT_EQ (node->getPeer(), window) << "the window stays";

    node->setOnDesktop (0, false);
    EXPECT_FALSE (node->isOnDesktop());
    node->setOnDesktop (1, false);
    EXPECT_EQ (flagsOf (*node), 1) << "the new flags on the way from the tree";
}

TEST (LayoutComponentDesktop, AWindowNeverGivenBoundsKeepsItsOwn)
{
    ScopedDisplays displays{{0, 0, 1920, 1080}};
    // With no saved bounds there is nothing to move the window to, so it opens at 30 40 120 90 as
    // set in makeNode.
    auto node = makeNode();
    node->setOnDesktop (1, false);
    EXPECT_EQ (node->getScreenBounds(), juce::Rectangle<int> (30, 40, 120, 90));
}

TEST (LayoutComponentDesktop, CoveringTheDisplayOfTheCentreAndComingBack)
{
    ScopedDisplays displays{{0, 0, 960, 1080}, {960, 0, 960, 1080}};
    // The saved bounds have their centre at x = 1000 + 200 / 2 = 1100, which falls in the second
    // display, 960 to 1920.
    auto node = makeNode ("1000 100 200 150");
    node->setOnDesktop (1, false);
    node->setOnDesktop (2, false);
    EXPECT_EQ (node->getScreenBounds(), displays.areas[1]) << "the display of the node's centre";
    // Covering the display must not overwrite the saved bounds, since the return to mode 1 below
    // takes the window's place from them.
    EXPECT_EQ (node->desktopBounds, "1000 100 200 150");
    EXPECT_EQ (node->displayedStyle.x.getValue(), 960);
    EXPECT_EQ (node->displayedStyle.width.getValue(), 960);
    EXPECT_EQ (maquillage::getPresentationOptions(), 0x21) << "not the main display; two displays";

    node->setOnDesktop (1, false);
    EXPECT_EQ (node->getScreenBounds(), juce::Rectangle<int> (1000, 100, 200, 150));
    EXPECT_EQ (maquillage::getPresentationOptions(), 0);
}

TEST (LayoutComponentDesktop, AnyHigherModeCoversTheDisplayOfTheOrigin)
{
    // The display containing 0, 0 is listed second, and the saved bounds lie on the other one.
    // Picking the first entry or the display of the saved bounds would therefore fail.
    ScopedDisplays displays{{960, 0, 960, 1080}, {0, 0, 960, 1080}};
    auto node = makeNode ("1000 100 200 150");
    node->setOnDesktop (5, false);
    EXPECT_EQ (node->getScreenBounds(), displays.areas[1]);
}

TEST (LayoutComponentDesktop, OtherDisplaysThanTheBodys)
{
    struct Case
    {
        const char* name;
        int mode;
        bool twoDisplays;
        int expectedMode;
        juce::Rectangle<int> covered;
        bool keepsFocus;
    };
    // With two displays mode 3 takes the one the body is not on. With a single display there is no
    // other, so it falls back to mode 1 at the saved bounds, while mode 4 covers that display and
    // keeps the focus.
    const Case cases[] = {
        {"mode 3, two displays", 3, true, 3, {960, 0, 960, 1080}, false},
        {"mode 3, one display", 3, false, 1, {1000, 100, 200, 150}, false},
        {"mode 4, one display", 4, false, 4, {0, 0, 1920, 1080}, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each branch constructs the object in place, with no copy or move. That matters because a
        // component cannot be copied and the constructor hands out the address of its body.
        ScopedDisplays displays = c.twoDisplays ? ScopedDisplays{{0, 0, 960, 1080}, {960, 0, 960, 1080}}
                                                : ScopedDisplays{{0, 0, 1920, 1080}};
        const FocusWindow focusWindow;
        auto node = makeNode ("1000 100 200 150");
        node->setOnDesktop (1, false);
        node->setOnDesktop (c.mode, false);
        // The style records the mode that took effect, not the one requested: asking for 3 on one
        // display leaves 1.
        EXPECT_EQ (node->describedStyle.isOnDesktop.getValue(), c.expectedMode);
        EXPECT_EQ (node->getScreenBounds(), c.covered);
        EXPECT_EQ (node->keepsFocusWithFocusWindow(), c.keepsFocus);
        node->setOnDesktop (0, false);
        EXPECT_FALSE (node->keepsFocusWithFocusWindow()) << "every later mode ends it";
    }
}

TEST (LayoutComponentDesktop, WithThreeDisplaysTheMenuOffersTheOthersAndDismissedRestoresTheMode)
{
    ScopedDisplays displays{{0, 0, 640, 1080}, {640, 0, 640, 1080}, {1280, 0, 640, 1080}};
    juce::StringArray offered;
    // The point 200, 200 lies on the first display, 0 to 640, so that display is left out. Item
    // ids are the display's position counted from one, and the heading has id 0.
    const auto menu = LayoutComponent::makeScreenMenu (displays.areas, {200, 200});

    for (juce::PopupMenu::MenuItemIterator item (menu); item.next();)
        offered.add (juce::String (item.getItem().itemID) + " " + item.getItem().text);

    EXPECT_EQ (offered, juce::StringArray ("0 Available Screens", "2 Screen 2", "3 Screen 3"));

    /** Dismisses the menu once it shows. */
    struct Dismisser : juce::Timer
    {
        void timerCallback() override
        {
            // The call returns true only if a menu was open, so the timer keeps trying until there
            // is one to dismiss, then stops.
            if (juce::PopupMenu::dismissAllActiveMenus())
                stopTimer();
        }
    } dismisser;

    auto node = makeNode ("100 100 200 150");
    node->setOnDesktop (1, false);
    // The timer can fire only when messages are handled, so the menu is still up when the call
    // below returns and goes away during the wait.
    dismisser.startTimer (20);
    node->setOnDesktop (3, false);
    EXPECT_NE (juce::Component::getCurrentlyModalComponent(), nullptr) << "the menu is up, unanswered";
    EXPECT_TRUE (
        testing_support::waitUntil ([&node] { return node->describedStyle.isOnDesktop.getValue() == 1; }));
    EXPECT_EQ (node->getScreenBounds(), juce::Rectangle<int> (100, 100, 200, 150));
    // The second menu has to close because its node is deleted, so the timer must not be left
    // running to dismiss it.
    dismisser.stopTimer();

    // A plug-in's host may delete the program while the menu is up: the menu goes with the node.
    node->setOnDesktop (3, false);
    ASSERT_NE (juce::Component::getCurrentlyModalComponent(), nullptr) << "the menu is up, unanswered";
    node.reset();
    auto* modal = juce::ModalComponentManager::getInstance();
    EXPECT_TRUE (testing_support::waitUntil ([modal] { return modal->getNumModalComponents() == 0; }))
        << "the menu went with the node";
    // Anything the menu still had queued is handled now, with the node already gone, so a late
    // callback that touched it would show up in this test.
    testing_support::drainMessages (std::chrono::milliseconds (50));
}

TEST (LayoutComponentDesktop, WindowModesSetTheLevelAndThePresentationOptions)
{
    ScopedDisplays displays{{0, 0, 1920, 1080}};
    const FocusWindow focusWindow;
    auto node = makeNode ("100 100 200 150");
    node->setOnDesktop (1, false);
    // The widget is a child of the node, so its peer is the node's window. The reference is used
    // for each row below, so the node must stay on the desktop throughout the loop.
    auto& window = *node->getComponent()->getPeer();

    struct Case
    {
        const char* name;
        int before;
        bool onDesktop, reset;
        int menuBarMode, after, level;
    };
    // The values 0x21 and 0x25 differ only in 0x4, the auto-hide menu bar bit. Switching off with
    // menu bar 0 clears 0x21 to 0, but with that bit set 0x25 becomes 0x5.
    const Case cases[] = {
        {"on, reset, menu bar 1", 0, true, true, 1, 0x25, 11},
        {"on, kept, menu bar -1", 0x21, true, false, -1, 0x21, 11},
        {"off, reset", 0x25, false, true, -1, 0, 4},
        {"off, menu bar 0 without auto-hide menu bar", 0x21, false, false, 0, 0, 4},
        {"off, menu bar 0 with auto-hide menu bar", 0x25, false, false, 0, 0x5, 4},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each row starts from its own options, but the window level carries over, so the first
        // row that switches off is the one that brings it down from 11 to 4.
        maquillage::setPresentationOptions (c.before, nullptr);
        LayoutComponent::setWindowMode (node.get(), c.onDesktop, c.reset, c.menuBarMode);
        EXPECT_EQ (maquillage::getPresentationOptions(), c.after);
        EXPECT_EQ (maquillage::getWindowLevel (window), c.level);
    }

    LayoutComponent bare (nullptr, nullptr, nullptr, true);
    // The last row leaves 0x5, the very value expected below, so without this reset the check
    // would pass even if the call did nothing.
    maquillage::setPresentationOptions (0, nullptr);
    LayoutComponent::setWindowMode (&bare, true, true, -1);
    EXPECT_EQ (maquillage::getPresentationOptions(), 5) << "no widget, no window: only the options";
}

TEST (LayoutComponentDesktop, AModeFromAWorkerIsPostedAndAppliedOnTheMessageThread)
{
    ScopedDisplays displays{{0, 0, 1920, 1080}};
    auto node = makeNode ("100 100 200 150");
    std::thread worker ([&node] { node->setOnDesktop (1, false); });
    // Joining does not handle messages, so the mode can only be pending at this point; the wait
    // below then lets the message thread apply it.
    worker.join();
    EXPECT_FALSE (node->isOnDesktop()) << "nothing before the message is handled";
    EXPECT_TRUE (testing_support::waitUntil ([&node] { return node->isOnDesktop(); }));
    EXPECT_EQ (node->describedStyle.isOnDesktop.getValue(), 1);
}

} // namespace layout_desktop_test
