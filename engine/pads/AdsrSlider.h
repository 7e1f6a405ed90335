#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvane_engine
{

class PadTimeline;

/** One handle of the pad timeline editor: an invisible slider over a strip of the timeline whose value
    (0 to 1) is one point of the pad's envelope. It reacts only within its handle size of its value, and a
    press selects its envelope property on the focused pad; dragging, the double-click value, the range
    and the listeners are the toolkit slider's. It paints nothing. Message thread. */
class AdsrSlider : public juce::Slider, public juce::LookAndFeel_V3
{
public:
    /** Slider styles of the handles. */
    enum HandleStyle
    {
        horizontal = 0,
        vertical = 1
    };

    /** A linear handle (horizontal or vertical) without text box, with a resize cursor, for the owner's
        timeline (not owned, may be null). Message thread. */
    AdsrSlider (int handleStyle, PadTimeline* owner);

    /** Lets go of its own look-and-feel before that base is destroyed. Message thread. */
    ~AdsrSlider() override;

    /** Half width, in pixels, of the band around the value that takes the mouse. Message thread. */
    void setHandleSize (int size) noexcept { handleSize = size; }

    /** The handle size. Message thread. */
    int getHandleSize() const noexcept { return handleSize; }

    /** Selects the handle's envelope property on the owner's focused pad, then starts the drag. */
    void mouseDown (const juce::MouseEvent& event) override;

    /** True only within the handle size of the value along the slider. */
    bool hitTest (int x, int y) override;

    /** Draws nothing. */
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle,
                           juce::Slider&) override;

private:
    int handleSize = 20;
    PadTimeline* owner;

    JUCE_DECLARE_NON_COPYABLE (AdsrSlider)
};

} // namespace torvane_engine
