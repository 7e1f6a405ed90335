/*
 * Drives the sliding panel component through its public calls and reads back the current index,
 * the bounds of its parts and the log its listeners fill. showPanel changes the index at once
 * while the strip keeps moving through the desktop's shared animator, so the test that checks the
 * strip's final place waits for the animation to end. Clicks made with triggerClick are delivered
 * later by the message loop, so those tests wait until the index has changed. Each style gets its
 * own small layout with sizes chosen so that the expected rectangles can be worked out by hand.
 */
#include "foundation/vice/SlidingPanelComponent.h"

#include "foundation/tests/ComponentTestSupport.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using Rect = juce::Rectangle<int>;
using Style = vice::SlidingPanelComponent::Style;

// Recorders can share one log, so the order of its entries shows the order in which listeners were
// called, and the tag tells them apart. The log is held by reference and must outlive the
// recorder.
struct Recorder final : vice::SlidingPanelComponent::Listener
{
    Recorder (std::vector<std::pair<int, int>>& sharedLog, int tagToUse) : log (sharedLog), tag (tagToUse) {}
    void currentPanelChanged (int index) override { log.push_back ({tag, index}); }
    std::vector<std::pair<int, int>>& log;
    int tag;
};

// The components vector is declared last and so is destroyed first, while sliding still lists its
// panels. That works because a panel's reference to its component turns null when the component
// dies, as the removal test checks.
struct Panels
{
    explicit Panels (Style style, int count = 3, int width = 400, int height = 100) : sliding (style)
    {
        sliding.setSize (width, height);
        for (int i = 0; i < count; ++i)
        {
            components.push_back (std::make_unique<juce::Component>());
            // Titles count from "Panel 0"; the titled layout and removal tests compare against
            // that text. The vector keeps ownership of the component.
            sliding.addPanel ("Panel " + juce::String (i), components.back().get());
        }
    }

    vice::SlidingPanelComponent sliding;
    std::vector<std::unique_ptr<juce::Component>> components;
};

bool animationEnded (const vice::SlidingPanelComponent& sliding)
{
    // The animator's query takes a non-const pointer although it changes nothing, hence the cast.
    return !juce::Desktop::getInstance().getAnimator().isAnimating (
        const_cast<juce::Component*> (&sliding.getStrip()));
}

} // namespace

TEST (SlidingPanelComponent, FirstPanelShowsAtOnceAndShowingAnotherSlidesTheStripAndTellsListeners)
{
    std::vector<std::pair<int, int>> log;
    Recorder early (log, 1), late (log, 2);
    vice::SlidingPanelComponent sliding (Style::plain);
    sliding.setSize (300, 100);
    sliding.addListener (&early);
    // Registering calls the listener straight away, here with -1 because there is no panel yet.
    // The log is cleared afterwards so that the next check sees new entries only.
    EXPECT_EQ (log, (std::vector<std::pair<int, int>>{{1, -1}})) << "a listener hears the index at once";
    log.clear();

    juce::Component first, second, third, other;
    EXPECT_EQ (sliding.addPanel ("A", &first), 0);
    EXPECT_EQ (sliding.getCurrentIndex(), 0);
    // The first panel becomes current without a slide, so nothing is animating even though the
    // index went from -1 to 0.
    EXPECT_TRUE (animationEnded (sliding));
    EXPECT_EQ (log, (std::vector<std::pair<int, int>>{{1, 0}}));
    sliding.addPanel ("B", &second);
    sliding.addPanel ("C", &third);
    // "B" is already taken: the call returns the existing index 1 and leaves the new component
    // without a parent, so the count stays at 3.
    EXPECT_EQ (sliding.addPanel ("B", &other), 1);
    EXPECT_EQ (other.getParentComponent(), nullptr);
    EXPECT_EQ (sliding.getNumPanels(), 3);
    EXPECT_TRUE (first.isEnabled());
    EXPECT_FALSE (second.isEnabled());
    // Panels stand side by side in the strip, each as wide as the component, so panel 2 starts at
    // 2 * 300 = 600.
    EXPECT_EQ (third.getBounds(), Rect (600, 0, 300, 100));

    sliding.addListener (&late);
    // The second registration of the same listener must have no effect on later calls; a duplicate
    // would put {2, 2} in the log twice.
    sliding.addListener (&late);
    log.clear();
    sliding.showPanel (2);
    EXPECT_FALSE (animationEnded (sliding)) << "the strip slides";
    EXPECT_EQ (log, (std::vector<std::pair<int, int>>{{2, 2}, {1, 2}})) << "last registered first";
    ASSERT_TRUE (testing_support::waitUntil ([&] { return animationEnded (sliding); }));
    // The strip is 3 * 300 = 900 wide and moves left by 2 * 300, which brings panel 2 into view.
    // Only the shown panel is enabled, so the first one is now disabled.
    EXPECT_EQ (sliding.getStrip().getBounds(), Rect (-600, 0, 900, 100));
    EXPECT_TRUE (third.isEnabled());
    EXPECT_FALSE (first.isEnabled());

    log.clear();
    // Showing the panel that is already current tells no listener and starts no slide, but it does
    // enable the panel's component again.
    third.setEnabled (false);
    sliding.setPanelTitle (2, "Third");
    sliding.showPanel (2);
    EXPECT_TRUE (log.empty());
    EXPECT_TRUE (animationEnded (sliding));
    EXPECT_TRUE (third.isEnabled()) << "enabled again";
    // Indices past either end leave the current panel alone, and asking for the title of a panel
    // that does not exist gives an empty text.
    sliding.showPanel (7);
    sliding.showPanel (-1);
    EXPECT_EQ (sliding.getCurrentIndex(), 2);
    EXPECT_EQ (sliding.getPanelTitle (2), "Third");
    EXPECT_EQ (sliding.getPanelTitle (3), "");
}

TEST (SlidingPanelComponent, ArrowsAndTitledLayouts)
{
    Panels arrows (Style::arrows, 2, 400, 100);
    // The arrow buttons take 30 pixels on each side over the full height, leaving 400 - 2 * 30 =
    // 340 for the viewport.
    EXPECT_EQ (arrows.sliding.getViewport().getBounds(), Rect (30, 0, 340, 100));
    EXPECT_EQ (arrows.sliding.getPreviousButton()->getBounds(), Rect (0, 0, 30, 100));
    EXPECT_EQ (arrows.sliding.getNextButton()->getBounds(), Rect (370, 0, 30, 100));
    // At panel 0 there is nothing before it, so only the next button can be used.
    EXPECT_FALSE (arrows.sliding.getPreviousButton()->isEnabled());
    EXPECT_TRUE (arrows.sliding.getNextButton()->isEnabled());
    arrows.sliding.getNextButton()->triggerClick();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return arrows.sliding.getCurrentIndex() == 1; }));

    Panels titled (Style::titled, 2, 400, 100);
    // The header is 30 high: a square button, then the title over the remaining 400 - 30 = 370.
    // The viewport gets the other 100 - 30 = 70 pixels.
    EXPECT_EQ (titled.sliding.getPreviousButton()->getBounds(), Rect (0, 0, 30, 30));
    EXPECT_EQ (titled.sliding.getTitleLabel().getBounds(), Rect (30, 0, 370, 30));
    EXPECT_EQ (titled.sliding.getTitleLabel().getText(), "Panel 0");
    EXPECT_EQ (titled.sliding.getViewport().getBounds(), Rect (0, 30, 400, 70));
    component_test_support::keepSnapshot (component_test_support::snapshotOver (arrows.sliding),
                                          "sliding-arrows");
    component_test_support::keepSnapshot (component_test_support::snapshotOver (titled.sliding),
                                          "sliding-titled");
    // A header component takes a 30 pixel square at the left, so the button moves from 0 to 30 and
    // the title starts at 60 with 340 left.
    titled.sliding.setHeaderComponent (new juce::Component());
    EXPECT_EQ (titled.sliding.getPreviousButton()->getBounds(), Rect (30, 0, 30, 30));
    EXPECT_EQ (titled.sliding.getTitleLabel().getBounds(), Rect (60, 0, 340, 30));

    Panels single (Style::titled, 1, 400, 100);
    EXPECT_EQ (single.sliding.getViewport().getBounds(), Rect (0, 0, 400, 100)) << "no header for one panel";
    single.sliding.setAlwaysShowHeader (true);
    EXPECT_EQ (single.sliding.getViewport().getBounds(), Rect (0, 30, 400, 70));
}

TEST (SlidingPanelComponent, DotsMarkTheCurrentPanelInACentredRow)
{
    Panels panels (Style::dots, 3, 200, 150);
    // Three dots of 20 take 60 of the 200 pixels, so the centred row starts at (200 - 60) / 2 =
    // 70. Its top at 120 leaves 10 pixels free below.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (panels.sliding.getPanel (i)->dot->getBounds(), Rect (70 + 20 * i, 120, 20, 20)) << i;

    const auto image = component_test_support::snapshotOver (panels.sliding, juce::Colours::black);
    component_test_support::keepSnapshot (image, "sliding-dots");
    // Dot 0 covers x 70 to 90 and y 120 to 140, so (80, 130) is its centre. (100, 130) is the
    // centre of dot 1, and (95, 130) lies five pixels to the left of that, on the ring.
    EXPECT_EQ (image.getPixelAt (80, 130).getRed(), 255) << "the current dot is filled";
    EXPECT_LT (image.getPixelAt (100, 130).getRed(), 40) << "the others are rings";
    EXPECT_GT (image.getPixelAt (95, 130).getRed(), 60);

    panels.sliding.getPanel (2)->dot->triggerClick();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return panels.sliding.getCurrentIndex() == 2; }));
}

TEST (SlidingPanelComponent, BackReturnsToTheFirstPanelFromAnyPanel)
{
    Panels panels (Style::backToFirst, 3, 300, 100);
    auto* extra = panels.sliding.addExtraButton ("Buy", nullptr);
    EXPECT_EQ (extra->getName(), "extraButton");
    // The extra button sits at the right edge: 300 - 60 = 240.
    EXPECT_EQ (extra->getBounds(), Rect (240, 0, 60, 30));
    EXPECT_EQ (panels.sliding.getPreviousButton()->getButtonText(), "BACK");
    EXPECT_EQ (panels.sliding.getPreviousButton()->getBounds(), Rect (0, 0, 60, 30));

    for (int from : {1, 2})
    {
        panels.sliding.showPanel (from);
        // The handler is called directly, so the index can be read without waiting. Starting from
        // 2 tells a jump to the first panel apart from a single step back, which would give 1.
        panels.sliding.buttonClicked (panels.sliding.getPreviousButton());
        EXPECT_EQ (panels.sliding.getCurrentIndex(), 0) << from;
    }
    component_test_support::keepSnapshot (component_test_support::snapshotOver (panels.sliding),
                                          "sliding-back");
}

TEST (SlidingPanelComponent, RemovalInsertionAndPanelsWhoseComponentWentAway)
{
    std::vector<std::pair<int, int>> log;
    Recorder recorder (log, 1);
    Panels panels (Style::dots, 3, 200, 150);
    panels.sliding.showPanel (2);
    panels.sliding.addListener (&recorder);
    // Registration has just logged the current index 2; without this clear the check for an empty
    // log would fail.
    log.clear();

    // Removing the current last panel makes its neighbour current, 2 becoming 1, and listeners are
    // not told.
    panels.sliding.removePanel (2);
    EXPECT_EQ (panels.sliding.getCurrentIndex(), 1);
    EXPECT_TRUE (log.empty());
    panels.sliding.removePanel (9);
    panels.sliding.removePanel ("missing");
    EXPECT_EQ (panels.sliding.getNumPanels(), 2);

    juce::Component inserted;
    EXPECT_EQ (panels.sliding.addPanel ("First", &inserted, false, 0), 0);
    // A panel inserted at 0 pushes the others up, so the same shown panel goes from index 1 to 2.
    // The dots must be renumbered too, because each carries its own index.
    EXPECT_EQ (panels.sliding.getCurrentIndex(), 2) << "the shown panel stays shown";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (panels.sliding.getPanel (i)->dot->getIndex(), i);
    EXPECT_FALSE (inserted.isEnabled());

    // After the insertion this component belongs to panel 1. Its panel keeps its title and its dot
    // and can still be shown, although the component is gone.
    panels.components[0].reset();
    EXPECT_EQ (panels.sliding.getPanel (1)->component.get(), nullptr);
    EXPECT_EQ (panels.sliding.getPanelTitle (1), "Panel 0");
    panels.sliding.showPanel (1);
    EXPECT_EQ (panels.sliding.getCurrentIndex(), 1);
    EXPECT_TRUE (panels.sliding.getPanel (1)->dot->isVisible());
    EXPECT_EQ (panels.sliding.addPanel ("Empty", nullptr), 3);

    panels.sliding.clearPanels();
    EXPECT_EQ (panels.sliding.getCurrentIndex(), -1);
    EXPECT_EQ (panels.sliding.getNumPanels(), 0);
}
