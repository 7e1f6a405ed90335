#pragma once

#include "skin/touchbar/TouchbarNodeFollower.h"

#include "timeline/StylableAudioTimelineComponent.h"

namespace maquillage
{

class LayoutManager;
class TouchbarWaveform;

/** What keeps a bar's waveform like the audio timeline of a skin node, found by id: its waveform rendered
    at twice the view's size, and its play cursor. It forgets the node or the timeline when either is
    deleted. Message thread. */
class AudioTimelineProxy : public StylableAudioTimelineComponent::Listener,
                           public TouchbarNodeFollower<StylableAudioTimelineComponent>
{
public:
    explicit AudioTimelineProxy (LayoutManager& layoutManager) : layout (layoutManager) {}
    ~AudioTimelineProxy() override { detach(); }

    /** Follows the timeline of the node of the id (none: the view stays empty) for the view, showing its
        waveform and cursor at once. */
    void setComponentImageId (const juce::String& id, TouchbarWaveform* view);

    /** Stops following. */
    void detach();

    /** The cursor moves to the timeline's play position. */
    void playPositionChanged (StylableAudioTimelineComponent*) override;

    /** The waveform is rendered again at twice the view's size; a render that yields no image keeps the
        previous picture. */
    void waveformChanged (StylableAudioTimelineComponent*) override;

    /** The timeline a node shows: its widget, or the one its adapter holds; null for other widgets. */
    static StylableAudioTimelineComponent* timelineOf (LayoutComponent* node);

    const juce::String& getComponentImageId() const noexcept { return componentImageId; }

private:
    LayoutManager& layout;
    juce::String componentImageId;
    TouchbarWaveform* nsView = nullptr;
};

} // namespace maquillage
