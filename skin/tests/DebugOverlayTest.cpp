#include "skin/tests/support/DebuggedSkins.h"

#include "skin/tools/ComponentTextProperty.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

using maquillage::DebugOverlayComponent;
using maquillage::LayoutManager;
using skin_testing::DebuggedSkin;

namespace debug_overlay_test
{
juce::ApplicationCommandTarget::InvocationInfo command (int id)
{
    return juce::ApplicationCommandTarget::InvocationInfo (id);
}

/** The loaded debugged skin in its host window, tracking on. */
struct TrackedSkin
{
    TrackedSkin()
    {
        EXPECT_EQ (skin.load(), 0);
        EXPECT_TRUE (skin.manager.perform (command (LayoutManager::enableDebugTrackingCommand)));
    }

    DebugOverlayComponent& overlay() { return skin.proxy().getOverlay(); }

    void moveTo (int x, int y)
    {
        overlay().mouseMove (component_test_support::mouseEventOn (overlay(), {(float)x, (float)y}));
    }
    void clickAt (int x, int y)
    {
        overlay().mouseDown (component_test_support::mouseEventOn (overlay(), {(float)x, (float)y}));
    }

    juce::Component& widgetOf (const juce::String& id) { return *skin.node (id)->getComponent(); }

    maquillage::LayoutComponent* picked() { return skin.window().getPropertyPanel().getLayoutComponent(); }

    DebuggedSkin skin{true};
};
} // namespace debug_overlay_test

using debug_overlay_test::TrackedSkin;

TEST (DebugOverlay, TheProxyHoldsTheBodyAndTheOverlayTakesTheMouseOnlyWhileTracking)
{
    DebuggedSkin skin (true);
    ASSERT_EQ (skin.load(), 0);
    auto& proxy = skin.proxy();
    EXPECT_EQ (skin.host.getContentComponent(), &proxy);
    EXPECT_EQ (proxy.getLocalBounds(), juce::Rectangle<int> (0, 0, 400, 300));
    EXPECT_EQ (proxy.getOverlay().getBounds(), proxy.getLocalBounds());
    EXPECT_EQ (skin.manager.getBodyComponent()->getBounds(), proxy.getLocalBounds());
    EXPECT_FALSE (proxy.getOverlay().isVisible());

    // Tracking off: the widget under a point gets the click.
    auto* button = skin.node ("go")->getComponent();
    EXPECT_EQ (proxy.getComponentAt (40, 70), button);

    EXPECT_TRUE (
        skin.manager.perform (debug_overlay_test::command (LayoutManager::enableDebugTrackingCommand)));
    EXPECT_TRUE (proxy.getOverlay().isVisible());
    EXPECT_EQ (proxy.getComponentAt (40, 70), &proxy.getOverlay());

    EXPECT_TRUE (
        skin.manager.perform (debug_overlay_test::command (LayoutManager::disableDebugTrackingCommand)));
    EXPECT_FALSE (proxy.getOverlay().isVisible());
    EXPECT_EQ (proxy.getComponentAt (40, 70), button);

    // Without a proxy tracking changes nothing and is still handled.
    LayoutManager plain;
    EXPECT_TRUE (plain.perform (debug_overlay_test::command (LayoutManager::enableDebugTrackingCommand)));
}

TEST (DebugOverlay, MovingOverAButtonHighlightsExactlyItsAreaAndAClickPicksItsNode)
{
    TrackedSkin tracked;
    auto& overlay = tracked.overlay();
    auto& button = tracked.widgetOf ("go");
    auto& buttonWidget = dynamic_cast<skin_testing::PressCountingWidget&> (button);

    tracked.moveTo (40, 70);
    EXPECT_EQ (overlay.getHighlight(), juce::Rectangle<int> (30, 60, 100, 30));
    EXPECT_EQ (overlay.getHighlightColour(),
               juce::Colour ((juce::uint8)0, (juce::uint8)255, (juce::uint8)0, (juce::uint8)127));

    // Exactly the area is painted, green at half opacity.
    const auto snapshot = overlay.createComponentSnapshot (overlay.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (snapshot.getPixelAt (30, 60).getGreen(), 255);
    EXPECT_NEAR (snapshot.getPixelAt (129, 89).getAlpha(), 127, 1);
    EXPECT_EQ (snapshot.getPixelAt (29, 60).getAlpha(), 0);
    EXPECT_EQ (snapshot.getPixelAt (130, 90).getAlpha(), 0);

    tracked.clickAt (40, 70);
    EXPECT_EQ (tracked.picked(), tracked.skin.node ("go"));
    EXPECT_EQ (buttonWidget.presses, 0);
    EXPECT_EQ (dynamic_cast<maquillage::ComponentTextProperty&> (
                   *tracked.skin.window().getPropertyPanel().findRow ("general", "ID"))
                   .getText(),
               "go");

    // The next load forgets the pick.
    ASSERT_EQ (tracked.skin.manager.reload (false, false, true, -1, true), false);
    EXPECT_EQ (tracked.picked(), nullptr);
}

TEST (DebugOverlay, AGapHighlightsTheNodeAroundItAndAHiddenChildIsNeverFound)
{
    TrackedSkin tracked;
    auto& overlay = tracked.overlay();
    ASSERT_FALSE (tracked.skin.node ("ghost")->isVisible());

    for (auto [x, y, name] :
         {std::tuple{200, 120, "a gap of the panel"}, std::tuple{175, 115, "the hidden child"}})
    {
        SCOPED_TRACE (name);
        tracked.moveTo (x, y);
        EXPECT_EQ (overlay.getHighlight(), juce::Rectangle<int> (20, 50, 200, 100));
        tracked.clickAt (x, y);
        EXPECT_EQ (tracked.picked(), tracked.skin.node ("panel"));
    }

    // Outside the body nothing is found.
    tracked.moveTo (350, 20);
    EXPECT_EQ (overlay.getHighlight(), juce::Rectangle<int> (0, 0, 400, 300));
    EXPECT_EQ (
        DebugOverlayComponent::findDeepestComponentAt (*tracked.skin.manager.getBodyComponent(), {400, 10}),
        nullptr);
}

TEST (DebugOverlay, WithoutABodyTheOverlayNeitherHighlightsNorPicks)
{
    TrackedSkin tracked;
    auto& overlay = tracked.overlay();
    tracked.moveTo (40, 70);
    const auto before = overlay.getHighlight();

    tracked.skin.proxy().setBody (nullptr);
    EXPECT_EQ (overlay.getTarget(), nullptr);
    tracked.moveTo (200, 120);
    tracked.clickAt (200, 120);
    EXPECT_EQ (overlay.getHighlight(), before);
    EXPECT_EQ (tracked.picked(), nullptr);
}
