/*
 * Checks the life of a PopupWindow: hidden after construction, shown and sized by open, and
 * deleted by its close button. The content's destructor sets a flag, which shows that the window
 * takes its content with it. Listeners write to a shared log, from which the tests read who was
 * told and in what order.
 */
#include "mapping/mapped/PopupWindow.h"
#include "mapping/tests/support/PopupTesting.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace popup_window_test
{

using mapped::PopupWindow;
using mapping_testing::CloseEar;
using mapping_testing::pressCloseButton;

namespace
{

    /** Content that says when it is deleted. */
    struct WatchedContent : juce::Component
    {
        // The flag must outlive the content, because the destructor writes through this pointer.
        // The small size is there to be compared with the window's width.
        explicit WatchedContent (bool* deletedFlag) : deleted (deletedFlag) { setSize (30, 20); }
        ~WatchedContent() override { *deleted = true; }
        bool* deleted;
    };

} // namespace

TEST (PopupWindow, StartsHiddenOnTheDesktopWithOnlyACloseButton)
{
    bool deleted = false;
    auto* content = new WatchedContent (&deleted);
    {
        // The inner block ends the window's life before the flag is checked.
        PopupWindow window ("Oscilloscope", content);
        EXPECT_EQ (window.getName(), "Oscilloscope");
        EXPECT_TRUE (window.isOnDesktop());
        EXPECT_FALSE (window.isVisible());
        EXPECT_EQ (window.getBackgroundColour().getARGB(), 0xffd3d3d3u);
        EXPECT_NE (window.getCloseButton(), nullptr);
        EXPECT_EQ (window.getMinimiseButton(), nullptr);
        EXPECT_EQ (window.getMaximiseButton(), nullptr);
        EXPECT_EQ (window.getContentComponent(), content);
        EXPECT_NE (window.getWidth(), 30 + window.getBorderThickness().getLeftAndRight())
            << "the window is not resized to its content";

        // The size comes from these arguments, not from the 30 by 20 content.
        window.open (400, 80);
        EXPECT_TRUE (window.isVisible());
        EXPECT_TRUE (window.isAlwaysOnTop());
        EXPECT_EQ (window.getWidth(), 400);
        EXPECT_EQ (window.getHeight(), 80);
    }
    EXPECT_TRUE (deleted) << "the content goes with the window";
}

TEST (PopupWindow, TheCloseButtonTellsEveryListenerInOrderThenDeletesTheWindow)
{
    std::vector<std::string> log;
    CloseEar first ("first", &log), second ("second", &log), third ("third", &log);

    // The second leaves during the notification: it is told once, and the third still is.
    struct Leaver : mapped::PopupWindowListener
    {
        PopupWindow* window = nullptr;
        CloseEar* inner = nullptr;
        void windowCloseRequested (const PopupWindow* closing) override
        {
            // Logs through the wrapped ear first and leaves afterwards, so the list shrinks while
            // the window is still walking through it. An index-based walk that ignored this would
            // skip the third listener.
            inner->windowCloseRequested (closing);
            window->removeListener (this);
        }
    } leaver;
    leaver.inner = &second;

    bool deleted = false;
    // Allocated with new because the close button deletes the window; the pointer must not be used
    // after the press.
    auto* window = new PopupWindow ("Command Viewer", new WatchedContent (&deleted));
    leaver.window = window;
    window->addListener (&first);
    window->addListener (&leaver);
    window->addListener (&third);
    window->open (200, 200);

    pressCloseButton (window);
    EXPECT_EQ (log, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_TRUE (deleted);
}

TEST (PopupWindow, DeletingTheWindowTellsNobody)
{
    std::vector<std::string> log;
    CloseEar ear ("ear", &log);
    bool deleted = false;
    {
        PopupWindow window ("MidiIOSelector", new WatchedContent (&deleted));
        // The ear is declared outside the block, so it is still registered and alive when the
        // window is destroyed. Plain destruction is not a close request and leaves the log empty.
        window.addListener (&ear);
        window.open (400, 80);
    }
    EXPECT_TRUE (log.empty());
    EXPECT_TRUE (deleted);
}

} // namespace popup_window_test
