/*
 * Tests a helper that keeps a full-screen flag for one window and asks the window to switch only
 * when the requested state differs from that flag. A subclass counts those requests and can refuse
 * them, which separates what the helper decides from what the window does. The flag follows a
 * switch only if it succeeds.
 */
#include "foundation/vice/FullScreenHelper.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{

/** Counts the requests that reach the window, and can make them fail. */
struct CountingFullScreenHelper final : vice::FullScreenHelper
{
    using vice::FullScreenHelper::FullScreenHelper;

    bool switchWindowFullScreen (bool on) override
    {
        ++switches;
        // The count goes up before this, so refused requests are counted too, and a refusal never
        // touches the window.
        return failing ? false : vice::FullScreenHelper::switchWindowFullScreen (on);
    }

    int switches = 0;
    bool failing = false;
};

} // namespace

TEST (FullScreenHelper, TheStateItAlreadyHasDoesNotReachTheWindow)
{
    juce::DocumentWindow window ("Full", juce::Colours::black, 7, true);
    window.setBounds (50, 50, 400, 300);
    window.setVisible (true);
    CountingFullScreenHelper helper (window);

    EXPECT_FALSE (helper.isFullScreen());
    // The return value tells whether a switch took place, so asking for the current state gives
    // false without being an error.
    EXPECT_FALSE (helper.setFullScreen (false));
    EXPECT_EQ (helper.switches, 0);

    EXPECT_TRUE (helper.setFullScreen (true));
    EXPECT_TRUE (helper.isFullScreen());
    EXPECT_TRUE (window.isFullScreen());
    EXPECT_FALSE (helper.setFullScreen (true));
    EXPECT_EQ (helper.switches, 1);

    EXPECT_TRUE (helper.toggleFullScreen());
    EXPECT_FALSE (helper.isFullScreen());
    EXPECT_FALSE (window.isFullScreen());
    EXPECT_EQ (helper.switches, 2);
}

TEST (FullScreenHelper, AFailedSwitchLeavesTheFlagAndTheFlagCanBeSetDirectly)
{
    // The last argument keeps the window off the desktop, so it has no native window to switch.
    juce::DocumentWindow offDesktop ("Off", juce::Colours::black, 7, false);
    vice::FullScreenHelper plain (offDesktop);
    EXPECT_FALSE (plain.setFullScreen (true)) << "a window that is not on the desktop cannot switch";
    EXPECT_FALSE (plain.isFullScreen());

    CountingFullScreenHelper helper (offDesktop);
    helper.failing = true;
    EXPECT_FALSE (helper.toggleFullScreen());
    EXPECT_FALSE (helper.isFullScreen());

    // Sets only the flag: the window was never switched, and the failing request below must leave
    // the flag true.
    helper.setFullScreenFlag (true);
    EXPECT_TRUE (helper.isFullScreen());
    helper.failing = true;
    EXPECT_FALSE (helper.setFullScreen (false));
    EXPECT_TRUE (helper.isFullScreen());

    helper.setSavedWindowState ("1 2 3 4");
    EXPECT_EQ (helper.getSavedWindowState(), "1 2 3 4");
}
