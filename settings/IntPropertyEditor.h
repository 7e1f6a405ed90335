#pragma once

#include "settings/PropertyEditor.h"

namespace settings
{

/** Edits a number with a slider over a whole-number range; a double-click restores the default, and the
    scale converts between the stored number and the shown one. Message thread only. */
class IntPropertyEditor : public PropertyEditor
{
public:
    /** The slider style the prototype uses unless told otherwise: the linear bar. */
    static constexpr int kDefaultSliderStyle = juce::Slider::LinearBar;

    /** A range without a default (the default is set below the range), scale 1 and the linear bar. */
    IntPropertyEditor (int minimum, int maximum);

    /** A range with a default and a scale, and the linear bar. */
    IntPropertyEditor (int minimum, int maximum, int defaultValue, double scale);

    /** A copy with the same parameters. */
    PropertyEditor* clone() const override;

    /** True for ints and doubles. */
    bool canEdit (const PropertyValue& value) const override;

    /** A slider on the value with this range, default and scale. */
    std::unique_ptr<juce::Component> createComponent (PropertyValue& value) const override;

    /** Changes the slider style (a juce::Slider style number) of the components made afterwards. */
    void setSliderStyle (int style) noexcept { sliderStyle = style; }

    /** The smallest number. */
    int getMinimum() const noexcept { return minimum; }
    /** The largest number. */
    int getMaximum() const noexcept { return maximum; }
    /** The number a double-click restores; below the minimum when there is none. */
    int getDefault() const noexcept { return defaultValue; }
    /** True when the default lies inside the range. */
    bool hasDefault() const noexcept { return defaultValue >= minimum && defaultValue <= maximum; }
    /** The factor between the stored number and the shown one. */
    double getScale() const noexcept { return scale; }
    /** The juce::Slider style number. */
    int getSliderStyle() const noexcept { return sliderStyle; }

private:
    int minimum;
    int maximum;
    int defaultValue;
    double scale;
    int sliderStyle = kDefaultSliderStyle;

    JUCE_LEAK_DETECTOR (IntPropertyEditor)
};

} // namespace settings
