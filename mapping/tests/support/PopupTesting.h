#pragma once

#include "mapping/mapped/PopupWindow.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mapping_testing
{

/** Writes its name into a shared log whenever a window tells it of a close. */
struct CloseEar : mapped::PopupWindowListener
{
    CloseEar (std::string earName, std::vector<std::string>* sharedLog)
        : name (std::move (earName)), log (sharedLog)
    {
    }

    void windowCloseRequested (const mapped::PopupWindow*) override { log->push_back (name); }

    std::string name;
    std::vector<std::string>* log;
};

/** Presses the window's close button as the user does and waits until the window is gone. */
inline void pressCloseButton (mapped::PopupWindow* window)
{
    ASSERT_NE (window, nullptr);
    ASSERT_NE (window->getCloseButton(), nullptr);
    juce::Component::SafePointer<mapped::PopupWindow> watched (window);
    window->getCloseButton()->triggerClick();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return watched == nullptr; }));
}

} // namespace mapping_testing
