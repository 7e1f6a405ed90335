#pragma once

#include "mapping/presets/CustomSlider.h"
#include "mapping/presets/ParameterEditor.h"

#include <memory>

namespace mapping
{

/** A rotary knob with its text box on the left, editing one number. Its text is the number with at most
    six significant digits and "." as the decimal point. Changes made by the user reach the listeners at
    once; `setValue` and `setValueText` reach them from the message loop, and only when the value changed.
    Message thread only. */
class ParameterSliderBase : public ParameterEditor, private juce::Slider::Listener
{
public:
    /** A knob with the component name; the hexadecimal flag takes effect from the first `setRange`.
        Message thread only. */
    ParameterSliderBase (const juce::String& sliderName, bool hexadecimal);
    ~ParameterSliderBase() override;

    /** Sets the range and interval, bringing the value inside silently, then applies the hexadecimal flag.
        Message thread only. */
    virtual void setRange (double minimum, double maximum, double interval);

    /** Sets the value without notification and makes it the value a double-click returns to. Message
        thread only. */
    void setInitialValue (double value);

    /** The knob's value. Message thread only. */
    double getValue() const;

    /** Sets the value, limited to the range and snapped to the interval; notifies from the message loop
        when it changed. Message thread only. */
    void setValue (double value);

    /** Switches the text box between hexadecimal and decimal at once. Message thread only. */
    void setHexadecimal (bool shouldBeHexadecimal);

    /** The value with at most six significant digits. Message thread only. */
    juce::String getValueText() const override;

    /** Reads the leading decimal number of the text (0 without one) and sets it with `setValue`. Message
        thread only. */
    void setValueText (const juce::String& text) override;

    /** The knob itself. Message thread only. */
    CustomSlider& getSlider() noexcept { return *slider; }
    const CustomSlider& getSlider() const noexcept { return *slider; }

    void resized() override;

private:
    std::unique_ptr<CustomSlider> slider;
    bool hexadecimal;

    void sliderValueChanged (juce::Slider*) override;

    JUCE_LEAK_DETECTOR (ParameterSliderBase)
};

/** A decimal parameter knob. Message thread only. */
class ParameterSlider : public ParameterSliderBase
{
public:
    explicit ParameterSlider (const juce::String& sliderName) : ParameterSliderBase (sliderName, false) {}

private:
    JUCE_LEAK_DETECTOR (ParameterSlider)
};

/** A parameter knob shown in hexadecimal, always on whole numbers. Message thread only. */
class HexaParameterSlider : public ParameterSliderBase
{
public:
    explicit HexaParameterSlider (const juce::String& sliderName) : ParameterSliderBase (sliderName, true) {}

    /** Sets the range with the interval 1, whatever is asked. Message thread only. */
    void setRange (double minimum, double maximum, double interval) override;

private:
    JUCE_LEAK_DETECTOR (HexaParameterSlider)
};

} // namespace mapping
