/*
 * Loads the built-in skin through the singleton layout and skin managers with a window as host,
 * then through a second, local layout manager that must leave the singletons alone. State passes
 * between the tests through the singletons: the first test ends by deleting the layout manager,
 * the second by deleting the skin manager.
 */
#include "skin/tests/support/SkinWidgets.h"

#include "skin/layout/SkinManager.h"
#include "skin/layout/SkinSourceBinaryData.h"

#include <gtest/gtest.h>

using maquillage::LayoutManager;
using maquillage::SkinManager;

namespace
{
// Keeps the callbacks as words in arrival order, so a single comparison shows that each came once
// and that the announcement came first.
struct OrderListener : maquillage::LayoutManagerListener
{
    void layoutInitializationComplete (LayoutManager*) override { heard.add ("complete"); }
    void layoutWillBeReInitialized (LayoutManager*, maquillage::SkinSource* const&) override
    {
        heard.add ("will");
    }
    juce::StringArray heard;
};
} // namespace

// The program editor's start-up: the layout manager singleton with the main window as host, the built-in
// skin as the skin manager's default, then the current skin loaded with animations off.
TEST (SkinManager, TheProgramsStartUpLoadsTheBuiltInSkinIntoItsWindow)
{
    juce::DocumentWindow window ("main", juce::Colours::black, juce::DocumentWindow::allButtons, true);
    window.setUsingNativeTitleBar (true);

    auto* layout = LayoutManager::getInstance();
    ASSERT_NE (layout, nullptr);
    EXPECT_TRUE (layout->isTheInstance());
    skin_testing::registerTestWidgets (*layout);
    layout->setHostComponent (&window);
    OrderListener listener;
    // Registered before the load, or the announcement would be missed. It is a local object, so it
    // is removed again before the test ends.
    layout->addListener (&listener);

    auto* skins = SkinManager::getInstance();
    skins->setDefaultSkinSource (std::make_unique<maquillage::SkinSourceBinaryData> (""));
    skins->useDefaultSkin();
    EXPECT_TRUE (skins->isBuiltInSkin());

    layout->animationsEnabled = false;
    EXPECT_TRUE (skins->loadCurrentSkin());
    layout->animationsEnabled = true;

    auto* body = layout->getBodyComponent();
    ASSERT_NE (body, nullptr);
    EXPECT_EQ (body->getBounds(), juce::Rectangle<int> (0, 0, 850, 700));
    EXPECT_EQ (window.getContentComponent(), body);
    EXPECT_EQ (skins->getCurrentSkinIndex(), -1);
    EXPECT_EQ (skins->getCurrentSkinSource()->getCurrentSkinIndex(), -1)
        << "its manifest marks no skin default";
    EXPECT_EQ (listener.heard, juce::StringArray ("will", "complete"));

    const auto nodes = layout->getComponents ("rightPanel");
    ASSERT_EQ (nodes.size(), 1);
    // 255 + 595 = 850, so the panel reaches the right edge of the body, while its height of 660
    // leaves 40 of the 700 free.
    EXPECT_EQ (nodes[0]->getBounds(), juce::Rectangle<int> (255, 0, 595, 660));

    // Clearing and deleting come while the window, a local of this test, still exists as the host.
    layout->clear (true, true, true, true);
    EXPECT_EQ (skins->getCurrentSkinSource(), nullptr) << "releasing the skin keeps the default source owned";
    layout->removeListener (&listener);
    LayoutManager::deleteInstance();
}

TEST (SkinManager, AnotherLayoutManagerKeepsItsOwnSource)
{
    auto* skins = SkinManager::getInstance();
    skins->setDefaultSkinSource (std::make_unique<maquillage::SkinSourceBinaryData> (""));
    skins->useDefaultSkin();
    auto* programSource = skins->getCurrentSkinSource();

    {
        LayoutManager debugManager;
        skin_testing::registerTestWidgets (debugManager);
        EXPECT_FALSE (debugManager.isTheInstance());
        maquillage::SkinSourceBinaryData own ("");
        EXPECT_EQ (debugManager.loadSkin (&own, -1, true, false, true, nullptr), 0);
        // The source was declared after the manager and is destroyed before it, so the skin is
        // dropped while its source is still there.
        debugManager.clear (true, true, true, true);
        EXPECT_EQ (skins->getCurrentSkinSource(), programSource);
    }

    EXPECT_EQ (SkinManager::getInstance(), skins) << "its destruction leaves the singletons alone";
    SkinManager::deleteInstance();
}
