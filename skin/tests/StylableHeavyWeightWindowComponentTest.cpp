// Built outside the unity build: it drags the real mouse through XTest on a connection of its own, since the
// native view's events come through the server.

#include "skin/tests/support/StyledProgramSkin.h"
#include "skin/tree/LayoutComponent.h"
#include "skin/widgets/StylableHeavyWeightWindowComponent.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

// Last: Xlib defines macros that other headers trip over.
#include "skin/tests/support/XTestMouse.h"

#include <memory>
#include <vector>

namespace
{

using maquillage::StylableHeavyWeightWindowComponent;
using maquillage::StylableHeavyWeightWindowComponentWithDraggablePeer;

/** Records, in one shared journal, which listener heard which native view. */
struct Journal
{
    // One notice: the number of the listener that heard it and the view pointer it was given.
    struct Entry
    {
        int listener;
        void* view;
    };
    std::vector<Entry> entries;
};

// Writes its number and the view it was told of into the journal. It keeps a reference, so the
// journal has to outlive it; sharing one journal is what makes the relative order of several
// listeners readable.
struct NamedListener final : maquillage::HandleChangeListener
{
    NamedListener (Journal& j, int n) : journal (j), name (n) {}
    void nativeHandleChanged (void* view) override { journal.entries.push_back ({name, view}); }
    Journal& journal;
    int name;
};

struct CountingLocker final : vice::HeavyWeightWindowComponentResizeLocker
{
    bool isReadyForResize() override { return true; }
    void heavyWeightVisibilityChanged (void*, bool) override { ++visibilityNotices; }
    int visibilityNotices = 0;
};

/** A top-level component at a known place, holding a widget, on the desktop. */
template <typename Top> struct Shown
{
    // The widget is only borrowed: it is added by reference, and the tests declare it first so
    // that this window is destroyed before it. The native view is left for the test to create.
    explicit Shown (juce::Component& widget)
    {
        top.setBounds (200, 150, 300, 200);
        top.addAndMakeVisible (widget);
        widget.setBounds (50, 40, 160, 100);
        top.addToDesktop (0);
        top.setVisible (true);
    }
    Top top;
};

} // namespace

TEST (StylableHeavyWeightWindowComponent, BothTypesAskForANativeProxyAndTakeClicks)
{
    StylableHeavyWeightWindowComponent plain;
    StylableHeavyWeightWindowComponentWithDraggablePeer draggable;
    EXPECT_EQ (plain.getTypeName(), "native");
    EXPECT_EQ (draggable.getTypeName(), "nativeDraggable");
    for (maquillage::ComponentAdditionalBehaviour* widget :
         {static_cast<maquillage::ComponentAdditionalBehaviour*> (&plain),
          static_cast<maquillage::ComponentAdditionalBehaviour*> (&draggable)})
    {
        EXPECT_TRUE (widget->needsNativeProxy());
        EXPECT_TRUE (widget->interceptsMouseClicks());
    }
}

TEST (StylableHeavyWeightWindowComponent, TheViewIsNullBeforeItIsMadeThenTheChildWindow)
{
    StylableHeavyWeightWindowComponent widget;
    Shown<juce::Component> shown (widget);
    EXPECT_EQ (widget.getNativeView(), nullptr);
    widget.createNativeView();
    ASSERT_NE (widget.getNativeView(), nullptr);
    EXPECT_EQ (widget.getNativeView(), widget.vice::HeavyWeightWindowComponent::getNativeView());
}

TEST (StylableHeavyWeightWindowComponent, ListenersHearEachNewViewInListOrderOncePerEntry)
{
    StylableHeavyWeightWindowComponent widget;
    Shown<juce::Component> shown (widget);
    Journal journal;
    NamedListener first (journal, 1), second (journal, 2);
    widget.addNativeViewListener (&first);
    widget.addNativeViewListener (&second);
    // The list keeps duplicates, so with the first listener in it twice one new view is heard as
    // 1, 2, 1.
    widget.addNativeViewListener (&first);

    widget.createNativeView();
    auto* view = widget.getNativeView();
    ASSERT_EQ (journal.entries.size(), 3u);
    const int order[] = {1, 2, 1};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (journal.entries[i].listener, order[i]);
        EXPECT_EQ (journal.entries[i].view, view);
    }

    // Each removal takes one entry, the first; removing an absent listener changes nothing.
    for (int expected : {2, 1})
    {
        // The list shrinks from 1, 2, 1 to 2, 1 and then to 2 alone, hence two entries and then
        // one. Clearing comes first, since entries of an earlier view would be counted again:
        // createNativeView tells the listeners anew even when a view already exists.
        journal.entries.clear();
        widget.removeNativeViewListener (&first);
        widget.createNativeView();
        ASSERT_EQ (journal.entries.size(), static_cast<size_t> (expected));
        EXPECT_EQ (journal.entries.front().view, widget.getNativeView());
    }
    EXPECT_EQ (journal.entries.front().listener, 2);

    widget.removeNativeViewListener (&second);
    widget.removeNativeViewListener (&second);
    journal.entries.clear();
    widget.createNativeView();
    EXPECT_TRUE (journal.entries.empty());
}

TEST (StylableHeavyWeightWindowComponent, SetAcceptFileDragTakesOnlyTrueOrEmptyAndOnlyOnceTheViewExists)
{
    StylableHeavyWeightWindowComponent widget;
    Shown<juce::Component> shown (widget);

    // Before the view exists the call is neither applied nor remembered.
    widget.invokeMethod ("setAcceptFileDrag", "true");
    EXPECT_FALSE (widget.getAcceptsFileDrags());
    widget.createNativeView();
    EXPECT_FALSE (widget.getAcceptsFileDrags());

    struct Case
    {
        const char* name;
        const char* argument;
        bool accepts;
    };
    // All rows run on one widget, so each starts from the state the row before it left. The "true"
    // rows switch the flag on again, which makes "TRUE" and "yes" show a real change to false; the
    // lower-case name comes while it is off, so a match that ignored case would show up as true.
    const Case cases[] = {{"setAcceptFileDrag", "", true},
                          {"setAcceptFileDrag", "false", false},
                          {"setAcceptFileDrag", "true", true},
                          {"setAcceptFileDrag", "TRUE", false},
                          {"setAcceptFileDrag", "true", true},
                          {"setAcceptFileDrag", "yes", false},
                          {"setacceptfiledrag", "true", false},
                          {"setAcceptFileDrag", "$(touch x)", false},
                          {"click", "", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + " '" + c.argument + "'");
        const auto before = widget.getAcceptsFileDrags();
        EXPECT_EQ (widget.invokeMethod (c.name, c.argument), "");
        // The accepts column counts only for the exact method name; for other names the flag must
        // keep the value it had before the call.
        EXPECT_EQ (widget.getAcceptsFileDrags(),
                   juce::String (c.name) == "setAcceptFileDrag" ? c.accepts : before);
    }
}

TEST (StylableHeavyWeightWindowComponent, TheVideoOutputFindsTheSkinsNativeNodeAndTakesItsView)
{
    skin_testing::StyledProgramSkin skin ("<out width='160' height='90'/>",
                                          R"(<native id="videoOut" class="out"/>)");
    ASSERT_EQ (skin.loaded, 0);
    auto* node = skin.manager.getComponent ("videoOut", false);
    ASSERT_NE (node, nullptr);
    auto* view = dynamic_cast<vice::HeavyWeightWindowComponent*> (node->getComponent());
    ASSERT_NE (view, nullptr);
    EXPECT_NE (node->getNativeProxy(), nullptr) << "the node keeps its other children above the view";

    juce::Component window;
    window.setBounds (100, 100, 400, 300);
    window.addAndMakeVisible (*node);
    node->setBounds (10, 10, 160, 90);
    window.addToDesktop (0);
    window.setVisible (true);

    CountingLocker locker;
    // Both registrations come before the view is made, so that its creation is what leaves the
    // resize pending.
    view->setResizeLocker (&locker);
    view->addHeavyWeightListener (&locker);
    view->createNativeView();
    EXPECT_NE (view->getNativeView(), nullptr);
    EXPECT_EQ (view->getNativeView(), node->getBehaviour()->getNativeView());
    EXPECT_TRUE (locker.isResizePending()) << "the render side is told to take the new view";
    // The view was given the locker's address in two roles. Both are withdrawn because the locker
    // is declared after the skin and so is destroyed before it.
    view->removeHeavyWeightListener (&locker);
    view->setResizeLocker (nullptr);
    // The window never owned the node, which was reached through the skin's manager, so the node
    // is taken out before either is destroyed.
    window.removeChildComponent (node);
}

TEST (StylableHeavyWeightWindowComponentWithDraggablePeer, ADragInsideTheViewMovesAMovableTopLevelNode)
{
    skin_testing::XTestMouse mouse;
    ASSERT_NE (mouse.display, nullptr);

    struct Case
    {
        const char* name;
        int mode; // -1: the top level is no skin node
        bool moves;
    };
    // Only modes 0 and 1 let the window follow the drag; 2 and 3 keep it in place, and so does a
    // top level that is no LayoutComponent. The mode is just a style value here: the test puts
    // each top level on the desktop itself.
    const Case cases[] = {{"in the tree", 0, true},
                          {"a floating window", 1, true},
                          {"full screen", 2, false},
                          {"another display", 3, false},
                          {"not a skin node", -1, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StylableHeavyWeightWindowComponentWithDraggablePeer widget;
        std::unique_ptr<juce::Component> top;
        if (c.mode >= 0)
        {
            auto node = std::make_unique<maquillage::LayoutComponent>();
            node->describedStyle.isOnDesktop = c.mode;
            top = std::move (node);
        }
        else
            top = std::make_unique<juce::Component>();

        // The row's index shifts each window 40 pixels to the right: x is 200 for the first case,
        // 240 for the second and 360 for the last.
        top->setBounds (200 + 40 * static_cast<int> (&c - cases), 150, 300, 200);
        top->addAndMakeVisible (widget);
        widget.setBounds (50, 40, 160, 100);
        top->addToDesktop (0);
        top->setVisible (true);
        widget.createNativeView();
        ASSERT_NE (widget.getNativeView(), nullptr);
        ASSERT_TRUE (
            testing_support::waitUntil ([&] { return widget.isShowing() && top->getPeer() != nullptr; }));

        // Both positions are read before the press, since the widget moves along with its window.
        // In the first case the window is at 200, 150 and the widget's centre at 330, 240.
        const auto start = widget.getScreenBounds().getCentre();
        const auto before = top->getScreenPosition();
        // A window just mapped may miss the first press (the server still settles its pointer state).
        bool pressed = false;
        // A press that the widget does not see within a second is released, so that the next
        // attempt is a full new press. After a success the button stays down, because the drag
        // below needs it held.
        for (int attempt = 0; attempt < 3 && !pressed; ++attempt)
        {
            mouse.moveTo (start);
            mouse.left (true);
            pressed = testing_support::waitUntil ([&] { return widget.isMouseButtonDown(); },
                                                  std::chrono::milliseconds (1000));
            if (!pressed)
                mouse.left (false);
        }
        ASSERT_TRUE (pressed);
        // One step: the window then moves after the event, never under an event still on its way.
        const auto end = start + juce::Point<int> (30, 20);
        mouse.dragTo (end);
        // For the cases that must not move, this wait shows that their window stayed although the
        // pointer had arrived, not because the drag was still on its way.
        ASSERT_TRUE (testing_support::waitUntil (
            [&]
            { return juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().toInt() == end; }))
            << "the drag reached the widget";
        const auto expected = c.moves ? before + juce::Point<int> (30, 20) : before;
        // The result is not looked at, since the comparison after the release reports the actual
        // position. With the step of 30, 20 the first window goes from 200, 150 to 230, 170; for a
        // window that must stay the condition holds at once.
        testing_support::waitUntil ([&] { return top->getScreenPosition() == expected; });
        mouse.left (false);
        EXPECT_EQ (top->getScreenPosition(), expected);
        // The widget is a borrowed local and top, declared later, is destroyed first, so the
        // widget is taken out while both still exist.
        top->removeChildComponent (&widget);
    }
}
