/*
 * Paints a rounded text button whose outline and text colour follow the mouse and the enabled
 * state.
 */
#include "librarywindows/StoreGenericButton.h"

namespace torvane_engine
{

StoreGenericButton::StoreGenericButton (const juce::String& name) : juce::Button (name) {}

void StoreGenericButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const juce::Colour grey (0xff555555);
    const auto width = static_cast<float> (getWidth()), height = static_cast<float> (getHeight());

    g.setColour (grey);
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, 5.0f);
    // While disabled, the outline has the colour of the fill and so disappears, even under the
    // mouse.
    g.setColour ((isMouseOver || isButtonDown) && isEnabled() ? juce::Colours::white : grey);
    // The stroke reaches 0.75 to each side of its path, so the inset of 1 keeps it inside the
    // bounds.
    g.drawRoundedRectangle (1.0f, 1.0f, width - 2.0f, height - 2.0f, 5.0f, 1.5f);
    g.setColour (isEnabled() ? juce::Colours::white : juce::Colours::white.withAlpha (0.6f));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, true);
}

} // namespace torvane_engine
