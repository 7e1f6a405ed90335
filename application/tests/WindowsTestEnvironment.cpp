// The process-wide objects that the tests make go before JUCE shuts down.

#include "mapping/keyboard/KeyboardControllerList.h"
#include "skin/layout/DeveloperConsole.h"
#include "skin/layout/LayoutManager.h"
#include "skin/layout/SkinManager.h"
#include "skin/tools/DeveloperComponents.h"
#include "skin/tools/DeveloperWindow.h"

#include <gtest/gtest.h>

namespace
{
class WindowsTestEnvironment : public testing::Environment
{
public:
    void TearDown() override
    {
        maquillage::LayoutManager::deleteInstance();
        maquillage::SkinManager::deleteInstance();
        maquillage::DeveloperWindow::deleteInstance();
        maquillage::DeveloperComponents::deleteInstance();
        maquillage::DeveloperConsole::deleteInstance();
        // A controller set-up without settings (the plug-in's tests) leaves the keyboard's list, whose
        // controllers need the atomic operations that go before JUCE's shut-down.
        control::KeyboardControllerList::deleteInstance();
    }
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment (new WindowsTestEnvironment);
} // namespace
