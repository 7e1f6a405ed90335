/*
 * Wraps a rotary slider as a parameter widget, converting between its number and the option's
 * text. Loaded text passes through setValue and so is announced later from the message loop, while
 * setInitialValue stays silent. Both user edits and announced sets end in sliderValueChanged,
 * which forwards them to the widget's listeners.
 */
#include "mapping/presets/ParameterSliderBase.h"

#include "mapping/circuit/NumberText.h"

#include <algorithm>

namespace mapping
{

ParameterSliderBase::ParameterSliderBase (const juce::String& sliderName, bool isHexadecimal)
    : slider (std::make_unique<CustomSlider> (sliderName)), hexadecimal (isHexadecimal)
{
    addAndMakeVisible (*slider);
    slider->addListener (this);
    slider->setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider->setTextBoxStyle (juce::Slider::TextBoxLeft, false, 100, 15);
}

ParameterSliderBase::~ParameterSliderBase()
{
    slider->removeListener (this);
}

void ParameterSliderBase::setRange (double minimum, double maximum, double interval)
{
    slider->setRange (minimum, maximum, interval);
    // The constructor only stores the flag, so this call is what first brings it to the slider.
    slider->setHexadecimal (hexadecimal);
}

void ParameterSliderBase::setInitialValue (double value)
{
    slider->setValue (value, juce::dontSendNotification);
    slider->setDoubleClickReturnValue (true, value);
}

double ParameterSliderBase::getValue() const
{
    return slider->getValue();
}

void ParameterSliderBase::setValue (double value)
{
    slider->setValue (value, juce::sendNotificationAsync);
}

void ParameterSliderBase::setHexadecimal (bool shouldBeHexadecimal)
{
    hexadecimal = shouldBeHexadecimal;
    slider->setHexadecimal (hexadecimal);
}

juce::String ParameterSliderBase::getValueText() const
{
    return NumberText::writeDecimal (slider->getValue());
}

void ParameterSliderBase::setValueText (const juce::String& text)
{
    double value = 0.0;
    // Text that does not read becomes 0, which setValue still fits to the range: with a range of 1
    // to 16 the knob ends at 1.
    if (!NumberText::readDecimal (text.toRawUTF8(), value))
        value = 0.0;
    setValue (value);
}

void ParameterSliderBase::resized()
{
    // At a width of 120 the knob is 90 wide and starts at 15; below 90 it fills the width.
    const auto size = std::min (getWidth(), 90);
    slider->setBounds ((getWidth() - size) / 2, 0, size, getHeight());
}

void ParameterSliderBase::sliderValueChanged (juce::Slider*)
{
    notifyParameterChanged();
}

void HexaParameterSlider::setRange (double minimum, double maximum, double)
{
    ParameterSliderBase::setRange (minimum, maximum, 1.0);
}

} // namespace mapping
