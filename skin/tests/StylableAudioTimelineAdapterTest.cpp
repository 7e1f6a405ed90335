/*
 * Checks the adapter that places an audio timeline inside a layout node, both for a timeline
 * registered with the factory beforehand and for one the adapter makes itself. Style, size and
 * element travel from the node through the adapter to the timeline, while news of changed content
 * goes back to the node's listeners. A registered timeline stays its owner's, so the tests destroy
 * the node first in one case and the timeline first in another.
 */
#include "skin/widgets/StylableAudioTimelineAdapter.h"

#include "skin/style/LayoutComponentStyle.h"
#include "skin/tests/support/WidgetSkins.h"
#include "skin/tree/LayoutComponent.h"
#include "skin/widgets/LayoutComponentFactory.h"
#include "skin/widgets/TimedRepainter.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace stylable_audio_timeline_adapter_test
{

using maquillage::LayoutComponent;
using maquillage::LayoutComponentStyle;
using maquillage::StylableAudioTimelineAdapter;
using maquillage::StylableAudioTimelineComponent;
using maquillage::TimedRepainter;
using maquillage::TimelineStyle;

/** A ready-made timeline (the pad editor's place) that keeps the styles and elements it was given. */
class RecordingTimeline : public StylableAudioTimelineComponent
{
public:
    // Records the style and then passes it on to the base class, so the timeline still draws with
    // it and the pixel check below can see the background.
    void applyStyle (const TimelineStyle& style, bool repaintNow) override
    {
        styles.push_back (style);
        StylableAudioTimelineComponent::applyStyle (style, repaintNow);
    }

    std::vector<TimelineStyle> styles;
    // Borrowed from the test, which keeps the element alive; it is used for comparing addresses.
    const juce::XmlElement* element = nullptr;

protected:
    void applyParameters (const juce::XmlElement* given) override { element = given; }
};

/** Hears a node's text notices, and the order of a timeline's notices. */
struct Heard : LayoutComponent::Listener, StylableAudioTimelineComponent::Listener
{
    void textChanged (LayoutComponent*) override { log.push_back ("text"); }
    void waveformChanged (StylableAudioTimelineComponent*) override { log.push_back ("waveform"); }
    void playPositionChanged (StylableAudioTimelineComponent*) override { log.push_back ("position"); }
    std::vector<juce::String> log;
};

// Properties left out of the list stay unset, so a test can tell a missing colour from a given
// one.
LayoutComponentStyle styleOf (std::initializer_list<std::pair<const char*, const char*>> properties)
{
    LayoutComponentStyle style;
    for (const auto& [name, value] : properties)
        style.setProperty (name, value);
    return style;
}

/** A node of the factory for the tag and id, sized. */
std::unique_ptr<LayoutComponent> makeNode (maquillage::LayoutComponentFactory& factory,
                                           const juce::String& id, const LayoutComponentStyle& style,
                                           const juce::XmlElement* element)
{
    juce::String type ("audioTimeline");
    // The id decides what the node holds: one registered with the factory brings that ready-made
    // timeline, another gets the built-in type. The result may be null, which is left to the
    // caller to check.
    auto node = factory.createComponent (type, id, {}, style, nullptr, nullptr, element);
    if (node != nullptr)
        node->setBounds (0, 0, 120, 40);
    return node;
}

TEST (StylableAudioTimelineAdapter, AReadyMadeTimelineTakesTheNodesStyleAndTellsTheNodeAfterwards)
{
    maquillage::LayoutComponentFactory factory;
    RecordingTimeline timeline;
    // The factory is given a plain pointer to a local object, so registering does not hand over
    // ownership.
    factory.registerComponent (&timeline, "focusedloopPadTimeline");
    const auto element = skin_testing::widgetElement ("audioTimeline", {{"displayAdsrEditor", "false"}});

    auto node = makeNode (
        factory, "focusedloopPadTimeline",
        styleOf ({{"color", "ff00ff00"}, {"color-active", "ffff0000"}, {"background-color", "ff0000ff"}}),
        element.get());
    ASSERT_NE (node, nullptr);
    auto* adapter = dynamic_cast<StylableAudioTimelineAdapter*> (node->getComponent());
    ASSERT_NE (adapter, nullptr);
    EXPECT_EQ (adapter->getTimeline(), &timeline);
    EXPECT_EQ (timeline.getParentComponent(), adapter);
    // The bounds were set on the node; the timeline fills it because the adapter passes the size
    // on.
    EXPECT_EQ (timeline.getBounds(), juce::Rectangle<int> (0, 0, 120, 40));
    EXPECT_EQ (timeline.element, element.get());
    // Building the node applies the style exactly once, which makes the restyle below entry 1.
    ASSERT_EQ (timeline.styles.size(), 1u);
    EXPECT_EQ (timeline.styles[0].colour, juce::Colour (0xff00ff00));
    EXPECT_EQ (timeline.styles[0].colourActive, juce::Colour (0xffff0000));
    EXPECT_EQ (timeline.styles[0].backgroundColour, juce::Colour (0xff0000ff));

    // A restyle reaches the timeline; its repaint comes through the repainter and the node's listeners
    // hear of the new content.
    Heard heard;
    // Added after the node was built, so the log holds just what the restyle causes. The node is
    // reset before this listener goes out of scope.
    node->addListener (&heard);
    std::vector<juce::Component*> repainted;
    // The observer is process-wide and refers to a local vector, so it must be cleared right after
    // the restyle; a later repaint would otherwise write to a vector that is gone.
    TimedRepainter::setRepaintObserver ([&] (juce::Component& c) { repainted.push_back (&c); });
    node->describedStyle = styleOf ({{"background-color", "ff102030"}});
    node->applyStyle (nullptr);
    TimedRepainter::setRepaintObserver ({});

    ASSERT_EQ (timeline.styles.size(), 2u);
    // A restyle replaces the whole style: the green of the first one is not carried over when the
    // new style names no colour.
    EXPECT_FALSE (timeline.styles[1].colour.has_value());
    EXPECT_EQ (timeline.styles[1].backgroundColour, juce::Colour (0xff102030));
    // One repaint is asked for, and of the adapter, not of the timeline inside it.
    EXPECT_EQ (repainted, std::vector<juce::Component*> ({adapter}));
    EXPECT_EQ (heard.log, std::vector<juce::String> ({"text"}));
    // The point is the middle of the 120 by 40 node.
    EXPECT_EQ (skin_testing::pixelOfWidget (*node, 60, 20), juce::Colour (0xff102030));

    // The node lets go of the timeline, which stays its owner's.
    node.reset();
    // The timeline is still alive here and has merely lost its parent, so its owner can go on
    // using it.
    EXPECT_EQ (timeline.getParentComponent(), nullptr);
}

TEST (StylableAudioTimelineAdapter, TheBuiltInTypeHoldsAPlainTimelineOfItsOwn)
{
    maquillage::LayoutComponentFactory factory;
    // Nothing is registered under this id, so the factory falls back to the built-in type, and the
    // id becomes the name of the timeline it makes.
    auto node = makeNode (factory, "timeline", styleOf ({{"background-color", "ff204060"}}), nullptr);
    ASSERT_NE (node, nullptr);
    auto* adapter = dynamic_cast<StylableAudioTimelineAdapter*> (node->getComponent());
    ASSERT_NE (adapter, nullptr);
    ASSERT_NE (adapter->getTimeline(), nullptr);
    EXPECT_EQ (adapter->getTypeName(), "audioTimeline");
    EXPECT_EQ (adapter->getTimeline()->getName(), "timeline");
    EXPECT_EQ (skin_testing::pixelOfWidget (*node, 10, 10), juce::Colour (0xff204060));
}

TEST (StylableAudioTimelineAdapter, ATimelineDeletedByItsOwnerLeavesTheNodeSafe)
{
    maquillage::LayoutComponentFactory factory;
    auto timeline = std::make_unique<RecordingTimeline>();
    factory.registerComponent (timeline.get(), "pad");
    auto node = makeNode (factory, "pad", {}, nullptr);
    ASSERT_NE (node, nullptr);
    auto* adapter = dynamic_cast<StylableAudioTimelineAdapter*> (node->getComponent());
    ASSERT_NE (adapter, nullptr);

    // The owner deletes the timeline while the node still shows it; the adapter must notice this
    // and not keep the old address.
    timeline.reset();
    EXPECT_EQ (adapter->getTimeline(), nullptr);
    // Restyling, resizing and painting each reach the adapter without a timeline. There is no
    // value to compare: the test passes if all three return, which is why the pixel's colour is
    // ignored.
    node->applyStyle (nullptr);
    node->setBounds (0, 0, 60, 20);
    skin_testing::pixelOfWidget (*node, 5, 5);
}

} // namespace stylable_audio_timeline_adapter_test
