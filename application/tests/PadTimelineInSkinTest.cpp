// The engine's pad timeline, handed to the skin as a ready-made widget for its element id, is styled by
// its node as the skin's own timelines are.

#include "engine/tests/support/PadTimelineRig.h"

#include "skin/style/LayoutComponentStyle.h"
#include "skin/tests/support/WidgetSkins.h"
#include "skin/tree/LayoutComponent.h"
#include "skin/widgets/LayoutComponentFactory.h"
#include "skin/widgets/StylableAudioTimelineAdapter.h"

#include <gtest/gtest.h>

namespace pad_timeline_in_skin_test
{

struct TextNotices : maquillage::LayoutComponent::Listener
{
    void textChanged (maquillage::LayoutComponent*) override { ++notices; }
    int notices = 0;
};

bool hasPixelLike (const juce::Image& image, juce::Colour colour)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (skin_testing::coloursAlike (image.getPixelAt (x, y), colour))
                return true;
    return false;
}

TEST (PadTimelineInSkin, TheFocusedPadsTimelineTakesItsNodesColoursAndTellsTheNode)
{
    timeline_rig::TimelineRig rig;
    const auto wav = timeline_rig::writeTimelineWav (rig.folder.file ("skin.wav"), 2.0);
    rig.timeline->setRegion (0.0, 1.0);
    rig.timeline->setSource (wav.getFullPathName(), false, false, false);
    ASSERT_TRUE (rig.waitForFrames (2 * 44100));

    maquillage::LayoutComponentFactory factory;
    factory.registerComponent (rig.timeline.get(), "focusedloopPadTimeline");
    maquillage::LayoutComponentStyle style;
    style.setProperty ("color", "ff3beafc");
    style.setProperty ("color-active", "ffffffff");
    style.setProperty ("background-color", "ff204060");
    juce::String type ("audioTimeline");
    auto node =
        factory.createComponent (type, "focusedloopPadTimeline", {}, style, nullptr, nullptr, nullptr);
    ASSERT_NE (node, nullptr);
    auto* adapter = dynamic_cast<maquillage::StylableAudioTimelineAdapter*> (node->getComponent());
    ASSERT_NE (adapter, nullptr);
    EXPECT_EQ (adapter->getTimeline(), rig.timeline.get());

    node->setBounds (0, 0, 400, 100);
    const auto shown = node->createComponentSnapshot (node->getLocalBounds(), true, 1.0f);
    EXPECT_TRUE (skin_testing::coloursAlike (shown.getPixelAt (1, 1), juce::Colour (0xff204060)));
    EXPECT_TRUE (testing_support::waitUntil (
        [&]
        {
            return hasPixelLike (node->createComponentSnapshot (node->getLocalBounds(), true, 1.0f),
                                 juce::Colour (0xff3beafc));
        }))
        << "the waveform in the node's colour, once the thumbnail has read the source";

    TextNotices notices;
    node->addListener (&notices);
    node->applyStyle (nullptr);
    EXPECT_GE (notices.notices, 1) << "mirrors of the node take a new snapshot";

    node.reset();
    EXPECT_EQ (rig.timeline->getParentComponent(), nullptr) << "the focused pad keeps its timeline";
}

} // namespace pad_timeline_in_skin_test
