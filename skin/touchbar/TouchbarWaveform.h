#pragma once

#include "skin/touchbar/AudioTimelineProxy.h"
#include "skin/touchbar/TouchbarPictureView.h"

namespace maquillage
{

/** A bar view showing the waveform of a skin node's audio timeline, named by id, with a red play cursor.
    It renders the waveform again whenever its own frame changes. Message thread. */
class TouchbarWaveform : public TouchbarPictureView
{
public:
    explicit TouchbarWaveform (LayoutManager& layout) : componentProxy (layout) {}
    ~TouchbarWaveform() override { componentProxy.detach(); }

    /** Shows the timeline of the node of the id, the cursor starting at 0. */
    void setComponentImageId (const juce::String& id)
    {
        normalPosition = 0.0;
        componentProxy.setComponentImageId (id, this);
    }

    /** Moves the cursor (0 to 1). */
    void setPosition (double position)
    {
        normalPosition = position;
        setNeedsDisplay();
    }

    double getPosition() const noexcept { return normalPosition; }

    /** The waveform, then the cursor: a one-point column at width × position. */
    void draw (juce::Graphics& g) override
    {
        TouchbarPictureView::draw (g);
        g.setColour (headless::Colours::red());
        g.fillRect (
            juce::Rectangle<double> (getFrame().getWidth() * normalPosition, 0.0, 1.0, getFrame().getHeight())
                .toFloat());
    }

    const AudioTimelineProxy& getProxy() const noexcept { return componentProxy; }

    /** The view's frame changed: the waveform is rendered again at its new size. */
    void boundsDidChange() { componentProxy.waveformChanged (componentProxy.getWidget()); }

protected:
    void frameChanged() override { boundsDidChange(); }

private:
    double normalPosition = 0.0;
    AudioTimelineProxy componentProxy;
};

} // namespace maquillage
