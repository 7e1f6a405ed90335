#pragma once

#include "skin/tests/support/MemorySkinSource.h"

#include "skin/layout/LayoutManager.h"

namespace skin_testing
{

/** The program's layout manager with a loaded skin of the styles and the body's content (empty unless
    given), for widgets that build parts of their own from skin text; the manager goes with the fixture. */
struct StyledProgramSkin
{
    explicit StyledProgramSkin (const juce::String& styles, const juce::String& body = {})
    {
        // The program's skin manager deletes the source it was last given.
        source = new MemorySkinSource (
            "", {{"manifest.xml", "<application/>"},
                 {"application.xml", "<application><head><style>" + styles + "</style></head><body>" + body +
                                         "</body></application>"}});
        manager.initialise (nullptr, nullptr, -1, -1, false, false);
        loaded = manager.loadSkin (source, -1, true, true, true, nullptr);
    }

    ~StyledProgramSkin()
    {
        manager.clear (true, true, true, false);
        maquillage::LayoutManager::deleteInstance();
    }

    MemorySkinSource* source = nullptr;
    maquillage::LayoutManager& manager = *maquillage::LayoutManager::getInstance();
    int loaded = -1;
};

} // namespace skin_testing
