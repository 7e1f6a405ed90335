#include "skin/tests/support/MemorySkinSource.h"

#include "skin/layout/LayoutManager.h"
#include "skin/tools/DeveloperComponents.h"
#include "skin/tools/DeveloperWindow.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

using maquillage::ComponentTreeViewItem;
using maquillage::DeveloperComponents;
using maquillage::LayoutManager;

namespace inspector_test
{
/** The program's layout manager with a skin of a few placed blocks, and the inspector over it. */
struct InspectedSkin
{
    InspectedSkin()
    {
        manager = LayoutManager::getInstance();
        reload();
        inspector = DeveloperComponents::getInstance();
    }

    ~InspectedSkin()
    {
        maquillage::DeveloperWindow::deleteInstance();
        manager->clear (true, true, true, true);
        LayoutManager::deleteInstance(); // the next test starts without the program's layout manager
    }

    void reload()
    {
        auto* source = new skin_testing::MemorySkinSource (
            "", {{"manifest.xml", "<application/>"},
                 {"application.xml",
                  R"(<application><head><style><page width="400" height="300"/>
                     <box x="12" y="40" width="200" height="30"/><flat x="0" y="100" width="0" height="10"/>
                     <out x="380" y="100" width="50" height="10"/><ghost visible="false" width="10" height="10"/>
                     </style></head><body class="page"><block id="box" class="box"/><block id="flat" class="flat"/>
                     <block id="out" class="out"/><block id="ghost" class="ghost"/></body></application>)"}});
        EXPECT_EQ (manager->loadSkin (source, -1, true, false, true, nullptr), 0);
    }

    ComponentTreeViewItem* rowOf (const juce::String& id) const
    {
        auto* root = inspector->getRootItem();

        for (int i = 0; root != nullptr && i < root->getNumSubItems(); ++i)
            if (auto* row = dynamic_cast<ComponentTreeViewItem*> (root->getSubItem (i)))
                if (row->getInspectedComponent() != nullptr &&
                    row->getInspectedComponent()->getComponentID() == id)
                    return row;

        return nullptr;
    }

    juce::Component* node (const juce::String& id) const { return manager->getComponent (id, false); }

    juce::Colour paintedBackgroundOf (ComponentTreeViewItem& row) const
    {
        juce::Image image (juce::Image::ARGB, 600, 20, true);
        juce::Graphics g (image);
        row.paintItem (g, 600, 20);
        return image.getPixelAt (599, 10);
    }

    LayoutManager* manager = nullptr;
    DeveloperComponents* inspector = nullptr;
};
} // namespace inspector_test

using inspector_test::InspectedSkin;

TEST (DeveloperComponents, OneRowPerComponentFlaggingEmptyMisplacedAndHiddenOnes)
{
    InspectedSkin skin;
    auto* inspector = skin.inspector;
    ASSERT_NE (inspector, nullptr);
    ASSERT_NE (inspector->getRootItem(), nullptr);
    EXPECT_EQ (inspector->getRootItem()->getInspectedComponent(), skin.manager->getBodyComponent());

    // The developer window shows the inspector on its second tab.
    auto& tabs = maquillage::DeveloperWindow::getInstance()->getTabs();
    EXPECT_EQ (tabs.getTabNames()[1], "Components");
    EXPECT_EQ (tabs.getTabContentComponent (1), inspector);

    auto* box = skin.rowOf ("box");
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (box->getRowText().endsWith ("name=[box][id=box] bounds=12 40 200 30")) << box->getRowText();
    EXPECT_FALSE (box->hadEmptyBounds() || box->wasOutsideParent());
    EXPECT_EQ (skin.paintedBackgroundOf (*box).getAlpha(), 0);

    auto* flat = skin.rowOf ("flat");
    ASSERT_NE (flat, nullptr);
    EXPECT_TRUE (flat->hadEmptyBounds());
    EXPECT_NEAR (skin.paintedBackgroundOf (*flat).getRed(), 255, 3);
    EXPECT_NEAR (skin.paintedBackgroundOf (*flat).getAlpha(), 127, 1);

    auto* out = skin.rowOf ("out");
    ASSERT_NE (out, nullptr);
    EXPECT_TRUE (out->wasOutsideParent());
    EXPECT_NEAR (skin.paintedBackgroundOf (*out).getGreen(), 255, 3);
    EXPECT_NEAR (skin.paintedBackgroundOf (*out).getBlue(), 0, 3);

    auto* ghost = skin.rowOf ("ghost");
    ASSERT_NE (ghost, nullptr);
    EXPECT_FALSE (ghost->wasShown());
    EXPECT_TRUE (box->wasShown());
}

TEST (DeveloperComponents, ASelectedComponentIsFramedAndItsBoundsEditedAndCopied)
{
    InspectedSkin skin;
    auto* inspector = skin.inspector;
    auto* box = skin.rowOf ("box");
    ASSERT_NE (box, nullptr);
    box->setSelected (true, true);

    auto* frame = inspector->getHighlighter();
    ASSERT_NE (frame, nullptr);
    EXPECT_EQ (frame->getParentComponent(), skin.manager->getBodyComponent());
    EXPECT_EQ (frame->getBounds(), juce::Rectangle<int> (12, 40, 200, 30));
    EXPECT_EQ (inspector->getBoundsEditor().getTarget(), skin.node ("box"));

    inspector->getCopyBoundsButton().triggerClick();
    ASSERT_TRUE (testing_support::waitUntil (
        [] { return juce::SystemClipboard::getTextFromClipboard() == "12, 40, 200, 30"; }))
        << juce::SystemClipboard::getTextFromClipboard();

    // Typing 10 into "w" makes the component 10 wide, and the frame follows.
    auto& panel = inspector->getBoundsEditor().getPanel();
    juce::TextPropertyComponent* widthRow = nullptr;
    std::function<void (juce::Component&)> find = [&] (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* row = dynamic_cast<juce::TextPropertyComponent*> (child);
                row != nullptr && row->getName() == "w")
                widthRow = row;

            find (*child);
        }
    };
    find (panel);
    ASSERT_NE (widthRow, nullptr);
    widthRow->setText ("10");
    ASSERT_TRUE (testing_support::waitUntil ([&] { return skin.node ("box")->getWidth() == 10; }));
    ASSERT_TRUE (testing_support::waitUntil (
        [&]
        { return inspector->getHighlighter() != nullptr && inspector->getHighlighter()->getWidth() == 10; }));

    inspector->getHideHighlightButton().triggerClick();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return inspector->getHighlighter() == nullptr; }));
}

TEST (DeveloperComponents, AfterAReloadTheOldRowsReadComponentDeletedUntilRefresh)
{
    InspectedSkin skin;
    auto* inspector = skin.inspector;
    auto* oldBox = skin.rowOf ("box");
    ASSERT_NE (oldBox, nullptr);

    skin.manager->clear (true, true, true, false);
    skin.reload();
    auto* root = inspector->getRootItem();
    ASSERT_NE (root, nullptr);
    auto* stale = dynamic_cast<ComponentTreeViewItem*> (root->getSubItem (0));
    ASSERT_NE (stale, nullptr);
    EXPECT_TRUE (stale->getRowText().endsWith ("Component Deleted")) << stale->getRowText();
    stale->setSelected (true, true);
    EXPECT_EQ (inspector->getHighlighter(), nullptr);

    inspector->getRefreshButton().triggerClick();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return skin.rowOf ("box") != nullptr; }));
    EXPECT_EQ (skin.rowOf ("box")->getInspectedComponent(), skin.node ("box"));

    // The developer window's end takes the inspector with it.
    maquillage::DeveloperWindow::deleteInstance();
    EXPECT_EQ (DeveloperComponents::getInstanceWithoutCreating(), nullptr);
}
