#pragma once

#include "skin/widgets/ComponentAdditionalBehaviour.h"

#include "timeline/ContentChangedReceiver.h"
#include "timeline/StylableAudioTimelineComponent.h"
#include "timeline/TimelineStyle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace maquillage
{

/** The skin's "audioTimeline": what puts a timeline widget, which knows nothing of skins, into a skin node.
    It holds the timeline as its one child filling it (a plain one of its own, or a ready-made one it
    borrows, such as the pad editor's), hands it the node's described style as a TimelineStyle, is its
    ContentChangedReceiver (the node then tells its listeners the text changed, so that mirrors take a new
    snapshot), routes its repaints through the timed repainter, and lets the node hear the timeline's mouse
    events as its own. Message thread. */
class StylableAudioTimelineAdapter : public juce::Component,
                                     public ComponentAdditionalBehaviour,
                                     public ContentChangedReceiver
{
public:
    /** Holds a plain timeline of its own (the "audioTimeline" type). */
    StylableAudioTimelineAdapter();

    /** Holds a timeline that stays its owner's; the adapter lets go of it when either goes first. */
    explicit StylableAudioTimelineAdapter (StylableAudioTimelineComponent& borrowed);

    ~StylableAudioTimelineAdapter() override;

    /** The style values a timeline reads: "color", "color-active" and "background-color" when set. */
    static TimelineStyle timelineStyleOf (const LayoutComponentStyle& style);

    /** The timeline held, null once a borrowed one was deleted. */
    StylableAudioTimelineComponent* getTimeline() const noexcept { return timeline.getComponent(); }

    juce::String getTypeName() const override { return StylableAudioTimelineComponent::kTypeName; }

    /** The timeline reads its parameters from the element and takes the style. */
    void initialise (const LayoutComponentStyle& style, const juce::String&, SkinSource*, GuiActionManager*,
                     const juce::XmlElement* element) override;

    /** The timeline takes the style. */
    void applyStyle (const LayoutComponentStyle& style, SkinSource*, bool repaintNow) override;

    /** The node's listeners hear that the drawn content changed. */
    void childContentChanged() override;

    /** Through the timed repainter. */
    void childRepaintRequested (juce::Component& child) override;

    /** Names the timeline too. */
    void setName (const juce::String& newName) override;

    void resized() override;
    void parentHierarchyChanged() override;

private:
    void followNode();

    std::unique_ptr<StylableAudioTimelineComponent> owned;
    juce::Component::SafePointer<StylableAudioTimelineComponent> timeline;
    juce::Component::SafePointer<juce::Component> node; // hears the timeline's mouse events

    JUCE_DECLARE_NON_COPYABLE (StylableAudioTimelineAdapter)
};

} // namespace maquillage
