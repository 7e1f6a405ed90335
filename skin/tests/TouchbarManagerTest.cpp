#include "skin/widgets/TouchbarManager.h"

#include "skin/widgets/LayoutComponentFactory.h"
#include "skin/tree/LayoutComponentThatIsDragAndDropContainer.h"

#include <gtest/gtest.h>

TEST (TouchbarManager, DocumentsWaitForAPeerAndActivationGoesByName)
{
    maquillage::TouchbarManager bars;
    bars.loadTouchbar (
        "<touchbars><touchbar name=\"pads\"/><touchbar name=\"mixer\" active=\"1\"/></touchbars>");
    EXPECT_EQ (bars.getNumTouchbars(), 0) << "no peer yet";

    juce::Component window;
    window.setSize (100, 100);
    window.addToDesktop (0);
    bars.setPeer (window.getPeer());
    EXPECT_TRUE (bars.hasPeer());
    EXPECT_EQ (bars.getNumTouchbars(), 2);
    EXPECT_EQ (bars.getActiveTouchbar(), "mixer");

    bars.setActiveTouchbar ("pads");
    EXPECT_EQ (bars.getActiveTouchbar(), "pads");
    bars.clear();
    EXPECT_EQ (bars.getActiveTouchbar(), "");
    bars.setPeer (nullptr);
    window.removeFromDesktop();
}

TEST (LayoutComponentFactory, TheBodyIsADragAndDropContainerAndUnknownTypesMakeNothing)
{
    maquillage::LayoutComponentFactory factory;

    juce::String type ("body");
    auto body = factory.createComponent (type, "body", {}, {}, nullptr, nullptr, nullptr);
    ASSERT_NE (body, nullptr);
    EXPECT_NE (dynamic_cast<maquillage::LayoutComponentThatIsDragAndDropContainer*> (body.get()), nullptr);
    EXPECT_EQ (body->getComponentID(), "body");

    type = "block";
    auto block = factory.createComponent (type, "b", "text", {}, nullptr, nullptr, nullptr);
    ASSERT_NE (block, nullptr);
    EXPECT_EQ (dynamic_cast<maquillage::LayoutComponentThatIsDragAndDropContainer*> (block.get()), nullptr);
    EXPECT_EQ (block->getOwnText(), "text");
    type = "slider";
    EXPECT_EQ (factory.createComponent (type, "s", {}, {}, nullptr, nullptr, nullptr), nullptr);
}
