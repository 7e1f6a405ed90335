#pragma once

#include "settings/PropertyEditor.h"

namespace settings
{

/** Edits a number with a slider over a real range in steps of the interval (0: continuous). The engine's
    picture controls use (0, 0, 0.0, 1.0, 0.0001): a horizontal slider without text box over 0..1.
    Message thread only. */
class DoublePropertyEditor : public PropertyEditor
{
public:
    /** A prototype with the slider style and text-box position (juce::Slider numbers) and the range. */
    DoublePropertyEditor (int sliderStyle, int textBoxPosition, double minimum, double maximum,
                          double interval);

    /** A copy with the same parameters. */
    PropertyEditor* clone() const override;

    /** True for ints and doubles. */
    bool canEdit (const PropertyValue& value) const override;

    /** A slider on the value with these parameters. */
    std::unique_ptr<juce::Component> createComponent (PropertyValue& value) const override;

    /** The juce::Slider style number. */
    int getSliderStyle() const noexcept { return sliderStyle; }
    /** The juce::Slider text-box position number. */
    int getTextBoxPosition() const noexcept { return textBoxPosition; }
    /** The smallest number. */
    double getMinimum() const noexcept { return minimum; }
    /** The largest number. */
    double getMaximum() const noexcept { return maximum; }
    /** The step between numbers; 0 for none. */
    double getInterval() const noexcept { return interval; }

private:
    int sliderStyle;
    int textBoxPosition;
    double minimum;
    double maximum;
    double interval;

    JUCE_LEAK_DETECTOR (DoublePropertyEditor)
};

} // namespace settings
