/*
 * Mirrors an audio timeline into a touch bar view. setComponentImageId drops the earlier link,
 * looks up the node and pushes waveform and cursor once; after that the listener callbacks repeat
 * those pushes. They ignore their argument and work on the followed widget, doing nothing while
 * widget or view is null.
 */
#include "skin/touchbar/AudioTimelineProxy.h"

#include "skin/touchbar/TouchbarWaveform.h"

#include "skin/layout/LayoutManager.h"
#include "skin/widgets/StylableAudioTimelineAdapter.h"

namespace maquillage
{

StylableAudioTimelineComponent* AudioTimelineProxy::timelineOf (LayoutComponent* node)
{
    // A null node comes out as null, since dynamic_cast of a null pointer gives null.
    auto* shown = node != nullptr ? node->getComponent() : nullptr;

    if (auto* adapter = dynamic_cast<StylableAudioTimelineAdapter*> (shown))
        return adapter->getTimeline();

    return dynamic_cast<StylableAudioTimelineComponent*> (shown);
}

void AudioTimelineProxy::setComponentImageId (const juce::String& id, TouchbarWaveform* view)
{
    detach();
    componentImageId = id;
    auto* node = layout.getComponent (id, false);
    // Set after detach, which clears it, and before the two pushes below, which do nothing without
    // a view.
    nsView = view;

    if (follow (node, timelineOf (node)))
    {
        widget->addListener (this);
        waveformChanged (widget);
        playPositionChanged (widget);
    }
}

void AudioTimelineProxy::detach()
{
    if (widget != nullptr)
        widget->removeListener (this);

    stopFollowing();
    nsView = nullptr;
}

void AudioTimelineProxy::playPositionChanged (StylableAudioTimelineComponent*)
{
    if (widget != nullptr && nsView != nullptr)
        nsView->setPosition (widget->getPlayPosition());
}

void AudioTimelineProxy::waveformChanged (StylableAudioTimelineComponent*)
{
    if (widget == nullptr || nsView == nullptr)
        return;

    // The size is cut to whole numbers before doubling: a view 100.5 wide and 30 high asks for 200
    // by 60.
    const auto width = (int)nsView->getFrame().getWidth();
    const auto height = (int)nsView->getFrame().getHeight();
    const auto image = widget->renderWaveformImage ({0, 0, 2 * width, 2 * height});

    if (image.isValid())
        nsView->setImage ({image, (float)image.getWidth(), (float)image.getHeight()});
}

} // namespace maquillage
