/*
 * Tests static calls that act on the application's main window, a process-wide pointer which the
 * tests set and clear themselves. A toggle needs a main window that is visible, and the
 * full-screen query also takes a kiosk-mode component into account.
 */
#include "foundation/vice/FullScreenLionUtility.h"
#include "foundation/vice/Window.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

TEST (FullScreenLionUtility, WithoutAVisibleMainWindowNothingChanges)
{
    // The pointer is shared by the whole process, so a test that left it set would make this one
    // stop here.
    ASSERT_EQ (vice::Window::getMainWindow(), nullptr);
    EXPECT_FALSE (vice::FullScreenLionUtility::toggleFullScreen());
    EXPECT_FALSE (vice::FullScreenLionUtility::isFullScreen());

    vice::Window window ("Hidden", juce::Colours::black, 7, true);
    window.setBounds (50, 50, 400, 300);
    vice::Window::setMainWindow (&window);
    EXPECT_FALSE (vice::FullScreenLionUtility::toggleFullScreen());
    EXPECT_FALSE (window.isFullScreen());
    // Cleared while the window still exists, since the pointer would otherwise refer to a
    // destroyed local.
    vice::Window::setMainWindow (nullptr);
}

TEST (FullScreenLionUtility, TogglingAVisibleMainWindowFlipsItsState)
{
    vice::Window window ("Main", juce::Colours::black, 7, true);
    window.setBounds (50, 50, 400, 300);
    window.setVisible (true);
    vice::Window::setMainWindow (&window);

    EXPECT_FALSE (vice::FullScreenLionUtility::isFullScreen());
    EXPECT_TRUE (vice::FullScreenLionUtility::toggleFullScreen());
    EXPECT_TRUE (window.isFullScreen());
    EXPECT_TRUE (vice::FullScreenLionUtility::isFullScreen());
    // Toggling back also returns true: the result reports that a switch happened, not the new
    // state.
    EXPECT_TRUE (vice::FullScreenLionUtility::toggleFullScreen());
    EXPECT_FALSE (window.isFullScreen());
    EXPECT_FALSE (vice::FullScreenLionUtility::isFullScreen());

    vice::Window::setMainWindow (nullptr);
}

TEST (FullScreenLionUtility, AKioskModeComponentCountsAsFullScreen)
{
    juce::Component kiosk;
    kiosk.setBounds (0, 0, 200, 100);
    // JUCE requires a component to be on the desktop before it can enter kiosk mode.
    kiosk.addToDesktop (0);
    juce::Desktop::getInstance().setKioskModeComponent (&kiosk, false);
    EXPECT_TRUE (vice::FullScreenLionUtility::isFullScreen());
    // Kiosk mode is ended before the local component is destroyed, and the query must then drop
    // back to false.
    juce::Desktop::getInstance().setKioskModeComponent (nullptr, false);
    EXPECT_FALSE (vice::FullScreenLionUtility::isFullScreen());
}
