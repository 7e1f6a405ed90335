// The skin engine's process-wide objects made by the tests go before JUCE shuts down, and the developer
// window that a test's warnings brought up goes off the desktop when the test ends.

#include "skin/tests/support/SkinProcessObjects.h"

#include "skin/tools/DeveloperWindow.h"

#include <gtest/gtest.h>

namespace
{
class SkinTestEnvironment : public testing::Environment
{
public:
    void TearDown() override { skin_testing::deleteSkinProcessObjects(); }
};

/** A warning logged without a layout manager shows the console's window, which then stays up for every
    later test of the program. A window with a native title bar that moves while a pop-up menu is open
    closes the menu (the toolkit takes it for a drag of the title bar), so a later test's pop-up could
    close on its own. Each test ends with the window hidden, as a test in a fresh process finds it. */
class DeveloperWindowHider : public testing::EmptyTestEventListener
{
public:
    void OnTestEnd (const testing::TestInfo&) override
    {
        if (auto* window = maquillage::DeveloperWindow::getInstanceWithoutCreating();
            window != nullptr && window->isOnDesktop())
            window->showTool (false, nullptr);
    }
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment (new SkinTestEnvironment);

[[maybe_unused]] const bool hiderAdded = []
{
    testing::UnitTest::GetInstance()->listeners().Append (new DeveloperWindowHider);
    return true;
}();
} // namespace
