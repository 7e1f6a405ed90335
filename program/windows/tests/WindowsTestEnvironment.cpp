// The skin engine's process-wide objects that the tests make go before JUCE shuts down.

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
    // GoogleTest calls this once, after the tests have run.
    void TearDown() override
    {
        maquillage::LayoutManager::deleteInstance();
        maquillage::SkinManager::deleteInstance();
        maquillage::DeveloperWindow::deleteInstance();
        maquillage::DeveloperComponents::deleteInstance();
        maquillage::DeveloperConsole::deleteInstance();
    }
};

// Initialised before main, so the registration is in place when the tests start. GoogleTest takes
// ownership and deletes the environment, so it has to come from new and must not be deleted here.
[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment (new WindowsTestEnvironment);
} // namespace
