#pragma once

// The skin engine's process-wide objects, ended by a test program or benchmark (header only).

#include "skin/layout/DeveloperConsole.h"
#include "skin/layout/LayoutManager.h"
#include "skin/layout/SkinManager.h"
#include "skin/tools/DeveloperComponents.h"
#include "skin/tools/DeveloperWindow.h"

namespace skin_testing
{

/** Deletes the skin engine's process-wide objects that exist, so that none outlives the JUCE that made it:
    the program's layout manager ends them with itself, a test or benchmark ends them before JUCE ends.
    Message thread. */
inline void deleteSkinProcessObjects()
{
    maquillage::LayoutManager::deleteInstance();
    maquillage::SkinManager::deleteInstance();
    maquillage::DeveloperWindow::deleteInstance();
    maquillage::DeveloperComponents::deleteInstance();
    maquillage::DeveloperConsole::deleteInstance();
}

} // namespace skin_testing
