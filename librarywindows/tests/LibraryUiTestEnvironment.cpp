// The process-wide objects the browser tests make go before JUCE shuts down.

#include "library/Collection.h"

#include "skin/layout/DeveloperConsole.h"
#include "skin/layout/LayoutManager.h"
#include "skin/layout/SkinManager.h"

#include <gtest/gtest.h>

namespace
{
class LibraryUiTestEnvironment : public testing::Environment
{
public:
    void TearDown() override
    {
        samples::Collection::deleteInstance();
        maquillage::LayoutManager::deleteInstance();
        maquillage::SkinManager::deleteInstance();
        maquillage::DeveloperConsole::deleteInstance();
    }
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment (new LibraryUiTestEnvironment);
} // namespace
