/*
 * Drives the store window through StoreWindowHook, as the program does, and checks its look,
 * lifetime, position, page and focus behaviour. Each test first builds a RegisteredStore, which
 * serves a small catalogue over loopback and registers services that point into the fixture
 * itself. The tests then show the window, reach the panel and its list through it, and hide it or
 * leave that to the fixture's destructor. Hiding deletes the window and its list, so raw pointers
 * to them are good only until the next hide, and tests that look past one hold a SafePointer.
 */
#include "librarywindows/StoreComponent.h"
#include "librarywindows/StoreDialogWindow.h"
#include "librarywindows/StorePackList.h"
#include "librarywindows/StorePackVideoList.h"
#include "librarywindows/StoreRegistration.h"

#include "librarywindows/tests/support/StoreTestSupport.h"

#include "engine/session/StoreWindowHook.h"

#include <gtest/gtest.h>

namespace store_window_test
{

using torvane_engine::StoreComponent;
using torvane_engine::StoreDialogWindow;
using torvane_engine::StoreWindowHook;

const char* const kWindowCatalogue = R"({"inapp": [{"type": "pack", "title": "Alpha", "inapplink": "a"},
    {"type": "pack_video", "title": "Neon", "inapplink": "n"}]})";

/** A store registered with the engine's hooks as the program does at start-up; unregistered at the end. */
struct RegisteredStore
{
    // The lambdas set here must follow the assignment from served.services(), which replaces the
    // whole struct and brings its own videoEdition that answers false.
    explicit RegisteredStore (bool video = false)
    {
        services = served.services (&pad);
        services.videoEdition = [video] { return video; };
        // Reads the member through this at each call, so a test can change active after
        // registration. A copied or moved fixture would leave the lambda pointing at the old
        // object.
        services.applicationActive = [this] { return active; };
        torvane_engine::registerStoreWindow (services);
    }

    ~RegisteredStore()
    {
        // Runs before any member is destroyed, since the registered services hold raw pointers to
        // the store and the pad. It also covers a test that ends, or fails an ASSERT, with the
        // window still open.
        torvane_engine::unregisterStoreWindow();
        // A request set by a test may capture that test's locals by reference, so it must not
        // outlive the test.
        StoreWindowHook::setHideRequest ({});
    }

    static StoreDialogWindow* window()
    {
        // Null both when no window exists and when the hook's window is of another type.
        return dynamic_cast<StoreDialogWindow*> (StoreWindowHook::getWindow());
    }

    // Declared ahead of services so that it is destroyed after them: services.store is a raw
    // pointer into it.
    store_testing::ServedStore served{kWindowCatalogue};
    store_testing::FakePreviewPad pad;
    torvane_engine::StoreServices services;
    bool active = true;
};

TEST (StoreDialogWindow, ShowsOneDarkResizableStoreWindowWithTheSystemsTitleBar)
{
    RegisteredStore r;
    ASSERT_TRUE (StoreWindowHook::show());
    auto* window = RegisteredStore::window();
    ASSERT_NE (window, nullptr);
    testing_support::drainMessages();

    EXPECT_EQ (window->getName(), "Store");
    EXPECT_EQ (window->getBackgroundColour(), juce::Colour (0xff1f1f1f));
    EXPECT_TRUE (window->isUsingNativeTitleBar());
    EXPECT_TRUE (window->isResizable());
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isAlwaysOnTop());
    EXPECT_TRUE (window->isOnDesktop());

    for (int i = 0; i < window->getNumChildComponents(); ++i)
        EXPECT_EQ (dynamic_cast<juce::ResizableCornerComponent*> (window->getChildComponent (i)), nullptr)
            << "no corner resizer";

    // Title bar, resizable border and close button; not the temporary style, which on X11 would make a
    // window without decorations that never takes the keyboard.
    ASSERT_NE (window->getPeer(), nullptr);
    const auto flags = window->getPeer()->getStyleFlags();
    EXPECT_NE (flags & juce::ComponentPeer::windowHasTitleBar, 0);
    EXPECT_NE (flags & juce::ComponentPeer::windowHasCloseButton, 0);
    EXPECT_NE (flags & juce::ComponentPeer::windowIsResizable, 0);
    EXPECT_EQ (flags & juce::ComponentPeer::windowIsTemporary, 0);

    auto* panel = window->getStoreComponent();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getWidth(), 600);
    EXPECT_EQ (panel->getHeight(), 640);
    ASSERT_NE (dynamic_cast<torvane_engine::StorePackList*> (panel->getContent()), nullptr);
    EXPECT_EQ (panel->getContent()->getBounds(), panel->getLocalBounds());

    // Escape does not close it.
    static_cast<juce::Component*> (window)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (window->isVisible());

    // Resizing keeps the list over the whole panel.
    panel->setSize (500, 700);
    // setSize() calls resized() before it returns, so the new bounds can be checked without
    // running the message loop.
    EXPECT_EQ (panel->getContent()->getBounds(), juce::Rectangle<int> (0, 0, 500, 700));
}

TEST (StoreDialogWindow, ShowingTwiceGivesOneWindowAndHidingDeletesWindowAndList)
{
    RegisteredStore r;
    ASSERT_TRUE (StoreWindowHook::show());
    juce::Component::SafePointer<StoreDialogWindow> first (RegisteredStore::window());
    juce::Component::SafePointer<juce::Component> firstList (first->getStoreComponent()->getContent());

    ASSERT_TRUE (StoreWindowHook::show());
    EXPECT_EQ (RegisteredStore::window(), first.getComponent());
    // Counts the top-level windows of the whole process, so a window left open by another test
    // would fail this too.
    EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), 1);

    StoreWindowHook::hide();
    // No messages are run in between: the deletion has to happen inside hide() itself.
    EXPECT_EQ (first.getComponent(), nullptr);
    EXPECT_EQ (firstList.getComponent(), nullptr);
    EXPECT_EQ (StoreWindowHook::getWindow(), nullptr);

    ASSERT_TRUE (StoreWindowHook::show());
    ASSERT_NE (RegisteredStore::window(), nullptr);
    EXPECT_NE (RegisteredStore::window()->getStoreComponent()->getContent(), nullptr) << "a new list";

    // Without a factory nothing is shown.
    torvane_engine::unregisterStoreWindow();
    EXPECT_EQ (StoreWindowHook::getWindow(), nullptr);
    EXPECT_FALSE (StoreWindowHook::show());
}

TEST (StoreDialogWindow, TheCloseButtonHidesTheStoreThroughTheSession)
{
    RegisteredStore r;
    int asked = 0;
    StoreWindowHook::setHideRequest (
        [&]
        {
            ++asked;
            StoreWindowHook::hide();
        });
    ASSERT_TRUE (StoreWindowHook::show());
    juce::Component::SafePointer<StoreDialogWindow> window (RegisteredStore::window());

    // The request deletes the window while its own method is still running, so afterwards only the
    // SafePointer may be looked at.
    window->userTriedToCloseWindow();
    EXPECT_EQ (asked, 1);
    EXPECT_EQ (window.getComponent(), nullptr);

    // Without the Session's request the close button hides the window itself.
    StoreWindowHook::setHideRequest ({});
    ASSERT_TRUE (StoreWindowHook::show());
    window = RegisteredStore::window();
    window->closeButtonPressed();
    EXPECT_EQ (window.getComponent(), nullptr);
}

TEST (StoreDialogWindow, IsCentredOnTheProgramsOtherWindow)
{
    RegisteredStore r;
    juce::DocumentWindow main ("Main", juce::Colours::black, juce::DocumentWindow::allButtons);
    main.setUsingNativeTitleBar (true);
    main.setBounds (40, 60, 1000, 800);
    main.setVisible (true);
    testing_support::drainMessages();

    ASSERT_TRUE (StoreWindowHook::show());
    auto* window = RegisteredStore::window();
    const auto centre = window->getScreenBounds().getCentre();
    // Read back rather than taken as (540, 460), the centre of the bounds set above, because the
    // desktop may place the window elsewhere.
    const auto mainCentre = main.getScreenBounds().getCentre();
    EXPECT_NEAR (centre.x, mainCentre.x, 2);
    EXPECT_NEAR (centre.y, mainCentre.y, 2);
    // main is destroyed before r, so the store window is closed here while main still exists.
    StoreWindowHook::hide();
}

TEST (StoreDialogWindow, SetPageOnlyChangesTheIndex)
{
    RegisteredStore r;
    ASSERT_TRUE (StoreWindowHook::show());
    auto* panel = RegisteredStore::window()->getStoreComponent();
    auto* list = panel->getContent();
    EXPECT_EQ (panel->getPage(), 0);

    StoreWindowHook::setPage (2);
    EXPECT_EQ (panel->getPage(), 2);
    // The same list object stays in place, visible and at full size; a page change neither
    // rebuilds nor swaps it.
    EXPECT_EQ (panel->getContent(), list);
    EXPECT_TRUE (list->isVisible());
    EXPECT_EQ (list->getBounds(), panel->getLocalBounds());
}

TEST (StoreDialogWindow, TheVideoEditionShowsTheVideoPackList)
{
    RegisteredStore r (true);
    ASSERT_TRUE (StoreWindowHook::show());
    auto* list = dynamic_cast<torvane_engine_video::StorePackVideoList*> (
        RegisteredStore::window()->getStoreComponent()->getContent());
    ASSERT_NE (list, nullptr);
    // The catalogue has one "pack" and one "pack_video" entry, so a list that took both would have
    // two rows.
    EXPECT_EQ (list->getNumRows(), 1);
    StoreWindowHook::hide();

    // Without the video object's factory no list can be made.
    StoreWindowHook::setPackListFactory ({});
    StoreComponent panel (r.services);
    EXPECT_EQ (panel.getContent(), nullptr);
}

TEST (StoreDialogWindow, LeavingTheApplicationDropsAlwaysOnTopAndComingBackRestoresIt)
{
    RegisteredStore r;
    ASSERT_TRUE (StoreWindowHook::show());
    auto* window = RegisteredStore::window();
    ASSERT_TRUE (window->isAlwaysOnTop());

    r.active = false;
    // Changing the flag alone does nothing; the window asks for it when the focus change is
    // reported, here by a direct call.
    window->globalFocusChanged (nullptr);
    EXPECT_FALSE (window->isAlwaysOnTop());
    EXPECT_TRUE (window->isVisible());

    r.active = true;
    window->globalFocusChanged (nullptr);
    EXPECT_TRUE (window->isAlwaysOnTop());

    // A hidden window is left alone.
    window->setVisible (false);
    r.active = false;
    window->globalFocusChanged (nullptr);
    // Still true from the step before: had the hidden window reacted to active being false, it
    // would have dropped the setting as it did when visible.
    EXPECT_TRUE (window->isAlwaysOnTop());
}

} // namespace store_window_test
