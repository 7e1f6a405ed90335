/*
 * Passes style, name, bounds and mouse listening from a skin node down to the one timeline shown,
 * and content and repaint notices from it back up. The methods reach the timeline through a safe
 * pointer and skip their work on it when a borrowed one has been deleted. The node is found as the
 * direct parent and looked up again when the parent hierarchy changes.
 */
#include "skin/widgets/StylableAudioTimelineAdapter.h"

#include "skin/style/LayoutComponentStyle.h"
#include "skin/tree/LayoutComponent.h"
#include "skin/widgets/TimedRepainter.h"

namespace maquillage
{

StylableAudioTimelineAdapter::StylableAudioTimelineAdapter()
    : owned (std::make_unique<StylableAudioTimelineComponent>()), timeline (owned.get())
{
    setPaintingIsUnclipped (true);
    addAndMakeVisible (*owned);
}

StylableAudioTimelineAdapter::StylableAudioTimelineAdapter (StylableAudioTimelineComponent& borrowed)
    : timeline (&borrowed)
{
    setPaintingIsUnclipped (true);
    addAndMakeVisible (borrowed);
}

StylableAudioTimelineAdapter::~StylableAudioTimelineAdapter()
{
    // A borrowed timeline may live on after the adapter, so it must lose both the listener and its
    // parent here.
    if (auto* shown = getTimeline())
    {
        if (auto* hearing = node.getComponent())
            shown->removeMouseListener (hearing);

        removeChildComponent (shown);
    }
}

TimelineStyle StylableAudioTimelineAdapter::timelineStyleOf (const LayoutComponentStyle& style)
{
    // An unset colour becomes an empty optional, which stays distinct from a set colour that
    // happens to be transparent.
    const auto valueOf = [] (const LayoutColor& colour)
    { return colour.isSet() ? std::optional<juce::Colour> (colour.getColour()) : std::nullopt; };

    TimelineStyle values;
    values.colour = valueOf (style.color);
    values.colourActive = valueOf (style.colorActive);
    values.backgroundColour = valueOf (style.backgroundColor);
    return values;
}

void StylableAudioTimelineAdapter::initialise (const LayoutComponentStyle& style, const juce::String&,
                                               SkinSource*, GuiActionManager*,
                                               const juce::XmlElement* element)
{
    if (auto* shown = getTimeline())
        shown->initialise (timelineStyleOf (style), element);
}

void StylableAudioTimelineAdapter::applyStyle (const LayoutComponentStyle& style, SkinSource*,
                                               bool repaintNow)
{
    if (auto* shown = getTimeline())
        shown->applyStyle (timelineStyleOf (style), repaintNow);
}

void StylableAudioTimelineAdapter::childContentChanged()
{
    if (auto* parentNode = dynamic_cast<LayoutComponent*> (getParentComponent()))
        parentNode->sendTextChanged();
}

void StylableAudioTimelineAdapter::childRepaintRequested (juce::Component&)
{
    TimedRepainter::repaint (this, false);
}

void StylableAudioTimelineAdapter::setName (const juce::String& newName)
{
    juce::Component::setName (newName);

    if (auto* shown = getTimeline())
        shown->setName (newName);
}

void StylableAudioTimelineAdapter::resized()
{
    if (auto* shown = getTimeline())
        shown->setBounds (getLocalBounds());
}

void StylableAudioTimelineAdapter::parentHierarchyChanged()
{
    followNode();
}

void StylableAudioTimelineAdapter::followNode()
{
    auto* shown = getTimeline();
    auto* parentNode = dynamic_cast<LayoutComponent*> (getParentComponent());

    // The hierarchy also changes when a more distant ancestor moves; the parent is then the same
    // and its listener stays as it is.
    if (shown == nullptr || parentNode == node.getComponent())
        return;

    // The old node stops hearing the timeline before the new one starts, so at most one node hears
    // it through this adapter; a parent that is no layout node leaves none.
    if (auto* previous = node.getComponent())
        shown->removeMouseListener (previous);

    node = parentNode;

    if (parentNode != nullptr)
        shown->addMouseListener (parentNode, false);
}

} // namespace maquillage
