/*
 * Provides a draggable envelope handle that is its own look-and-feel, so the empty drawing method
 * makes it invisible. The hit test leaves the rest of the strip open to components beneath it.
 */
#include "engine/pads/AdsrSlider.h"

#include "engine/pads/PadTimeline.h"

namespace torvane_engine
{

AdsrSlider::AdsrSlider (int handleStyle, PadTimeline* timeline)
    : juce::Slider (handleStyle == vertical ? juce::Slider::LinearVertical : juce::Slider::LinearHorizontal,
                    juce::Slider::NoTextBox),
      owner (timeline)
{
    setLookAndFeel (this);
    setMouseCursor (handleStyle == vertical ? juce::MouseCursor::UpDownResizeCursor
                                            : juce::MouseCursor::LeftRightResizeCursor);
}

AdsrSlider::~AdsrSlider()
{
    setLookAndFeel (nullptr);
}

void AdsrSlider::mouseDown (const juce::MouseEvent& event)
{
    // The owner hears of the press before the slider starts its drag, so the property is selected
    // before a value changes.
    if (owner != nullptr)
        owner->handlePressed (*this);

    juce::Slider::mouseDown (event);
}

bool AdsrSlider::hitTest (int x, int y)
{
    const auto v = getValue();

    if (isHorizontal())
    {
        // At value 0.5, width 200 and handle size 20, x from 80 to 119 hits.
        const auto p = (int)(v * getWidth());
        return p - handleSize <= x && x < p + handleSize && y >= 0 && y < getHeight();
    }

    // Screen y grows downwards, so value 1 lies at the top.
    const auto p = (int)((1.0 - v) * getHeight());
    return p - handleSize <= y && y < p + handleSize && x >= 0 && x < getWidth();
}

void AdsrSlider::drawLinearSlider (juce::Graphics&, int, int, int, int, float, float, float,
                                   const juce::Slider::SliderStyle, juce::Slider&)
{
}

} // namespace torvane_engine
