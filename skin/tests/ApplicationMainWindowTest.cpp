#include "skin/layout/ApplicationMainWindow.h"

#include <gtest/gtest.h>

namespace
{
void closeTheWindowInsideTheLoop()
{
    maquillage::ApplicationMainWindow window ({}, juce::Colour (0xff000000),
                                              juce::DocumentWindow::allButtons);
    window.setUsingNativeTitleBar (false);
    window.setVisible (true);

    if (!window.isOnDesktop() || window.getCloseButton() == nullptr)
        std::_Exit (2);

    juce::MessageManager::callAsync ([&window] { window.getCloseButton()->triggerClick(); });
    juce::MessageManager::getInstance()->runDispatchLoop();
    std::_Exit (0);
}
} // namespace

// The loop may only end once per process, so the window is closed in a process of its own.
TEST (ApplicationMainWindowDeathTest, TheCloseButtonEndsTheMessageLoop)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (closeTheWindowInsideTheLoop(), testing::ExitedWithCode (0), "");
}
