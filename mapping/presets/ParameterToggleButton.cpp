/*
 * Presents a toggle button as a parameter widget whose value is one of two texts. Clicks are
 * forwarded to the listeners, whereas loading a text changes the state without reaching
 * buttonClicked.
 */
#include "mapping/presets/ParameterToggleButton.h"

namespace mapping
{

ParameterToggleButton::ParameterToggleButton (const juce::String& buttonText) : button (buttonText)
{
    addAndMakeVisible (button);
    button.addListener (this);
}

ParameterToggleButton::~ParameterToggleButton()
{
    button.removeListener (this);
}

void ParameterToggleButton::setToggleState (bool on)
{
    button.setToggleState (on, juce::dontSendNotification);
}

juce::String ParameterToggleButton::getValueText() const
{
    return button.getToggleState() ? "on" : "off";
}

void ParameterToggleButton::setValueText (const juce::String& text)
{
    // The comparison is exact and case-sensitive, so "On", "1" and an empty text all switch the
    // button off.
    setToggleState (text == "on");
}

void ParameterToggleButton::resized()
{
    // Centres a fixed 70 px button: a width of 120 puts it at 25.
    button.setBounds ((getWidth() - 70) / 2, 0, 70, getHeight());
}

void ParameterToggleButton::buttonClicked (juce::Button*)
{
    notifyParameterChanged();
}

} // namespace mapping
